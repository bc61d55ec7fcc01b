#include "platform/ui/PathPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace kairu::ui {

namespace {

// Larger pictures are not worth their memory: such a path is drawn as usual.
constexpr qint64 maxPixels = qint64(1) << 22;

bool isWhole(qreal value)
{
    return value == std::round(value);
}

// Whether the device blends in 8-bit channels, as the kept pixels do.
bool hasEightBitChannels(const QPaintDevice& device)
{
    if (device.devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage&>(device).format();
        return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
    }
    return device.depth() == 32 || device.depth() == 24;
}

} // namespace

PathPicture PathPicture::stroked(const QPainterPath& path, const QPen& pen, double opacity)
{
    return of(path, pen, QColor(), opacity);
}

PathPicture PathPicture::filled(const QPainterPath& path, const QColor& color, double opacity)
{
    return of(path, Qt::NoPen, color, opacity);
}

PathPicture PathPicture::of(const QPainterPath& path, const QPen& pen, const QColor& fill, double opacity)
{
    // A stroke reaches past the path by half its width, more at a mitred corner; a pixel more all round
    // takes the antialiased edge.
    const bool stroke = pen.style() != Qt::NoPen;
    const qreal reach = stroke ? pen.widthF() * std::max<qreal>(1, pen.miterLimit()) : 0;
    const QRect box =
        path.controlPointRect().adjusted(-reach, -reach, reach, reach).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (path.isEmpty() || box.isEmpty() || qint64(box.width()) * box.height() > maxPixels)
        return {};
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity);
        painter.translate(-box.topLeft());
        if (stroke)
            painter.strokePath(path, pen);
        else
            painter.fillPath(path, fill);
    }

    // Runs of rows that hold something, each cut to the columns that do.
    PathPicture picture;
    int runTop = -1;
    int left = image.width();
    int right = -1;
    const auto endRun = [&](int bottom) {
        if (runTop < 0)
            return;
        const QRect part(left, runTop, right - left + 1, bottom - runTop);
        picture.m_strips.push_back(Strip{box.topLeft() + part.topLeft(), image.copy(part)});
        picture.m_bounds |= part.translated(box.topLeft());
        runTop = -1;
        left = image.width();
        right = -1;
    };
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && row[first] == 0)
            ++first;
        if (first == image.width()) {
            endRun(y);
            continue;
        }
        int last = image.width() - 1;
        while (row[last] == 0)
            --last;
        if (runTop < 0)
            runTop = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    endRun(image.height());
    return picture;
}

bool PathPicture::fits(const QPainter& painter)
{
    if (!painter.isActive() || !painter.device() || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    if (!painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1 ||
        painter.hasClipping())
        return false;
    // The device's own scale (a high-density screen) is in this transform too.
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate && isWhole(transform.dx()) &&
           isWhole(transform.dy()) && hasEightBitChannels(*painter.device());
}

void PathPicture::draw(QPainter& painter, const QPoint& offset, const QRect& exposed) const
{
    for (const Strip& strip : m_strips) {
        const QRect place(strip.at + offset, strip.image.size());
        if (place.intersects(exposed))
            painter.drawImage(place.topLeft(), strip.image);
    }
}

} // namespace kairu::ui
