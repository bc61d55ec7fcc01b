/*
 * Turns SVG files into pixmaps and paints them. Symbol names are resolved to bundled files, and
 * both symbols and other files then go through Icons::pixmap, which looks in a shared cache before
 * it renders. The paint functions take the pixel ratio from the painter's device, so each screen
 * scale gets its own picture. Failures come back as null pixmaps, which the paint functions skip.
 */
#include "platform/ui/Icons.h"

#include "platform/ui/FreedMemory.h"
#include "platform/ui/KitResources.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

namespace kairu::ui {

namespace {
Q_LOGGING_CATEGORY(lcIcons, "kairu.ui.icons")

const QString symbolFolder = QStringLiteral(":/kairu/symbols");
constexpr int cacheKilobytes = 16 * 1024;

// Costs are counted in kilobytes, so the limit is 16 MB of pixels.
QCache<QString, QPixmap>& pictureCache()
{
    static QCache<QString, QPixmap> cache(cacheKilobytes);
    return cache;
}

void warnOnce(const QString& what)
{
    // Kept for the whole run, as a broken picture would otherwise be logged at every repaint.
    static QSet<QString> warned;
    if (!warned.contains(what)) {
        warned.insert(what);
        qCWarning(lcIcons).noquote() << what;
    }
}

QByteArray svgSource(const QString& file, bool filled)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = source.readAll();
    // The bundled icons are outlines (fill="none"); a filled symbol fills them in the stroke's colour.
    if (filled)
        svg.replace("fill=\"none\"", "fill=\"currentColor\"");
    return svg;
}

// The largest rectangle of the picture's proportions centred in `box`.
QRectF fitted(const QSizeF& picture, const QRectF& box)
{
    if (picture.isEmpty())
        return box;
    // A 24x12 picture in a 48x48 box becomes 48x24, placed 12 below the top.
    const QSizeF size = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QPixmap render(const QString& file, const QSize& pixels, qreal pixelRatio, const std::optional<QColor>& tint,
               bool filled)
{
    QSvgRenderer renderer(svgSource(file, filled));
    if (!renderer.isValid()) {
        warnOnce(QStringLiteral("No picture can be drawn from %1; it is left out").arg(file));
        return {};
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is moved into the pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, fitted(renderer.viewBoxF().size(), QRectF(QPointF(0, 0), QSizeF(pixels))));
        if (tint) {
            // SourceIn replaces the colour but scales it by the alpha already drawn, so smooth
            // edges survive.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), *tint);
        }
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

} // namespace

void releaseDrawnIcons()
{
    pictureCache().clear();
}

QStringList Icons::symbolNames()
{
    initKitResources();
    QStringList names;
    const QStringList files = QDir(symbolFolder).entryList(QDir::Files, QDir::Name);
    // Drops the four characters of ".svg".
    for (const QString& file : files)
        names.append(file.chopped(4));
    return names;
}

QString Icons::symbolFile(const QString& name)
{
    initKitResources();
    const QString file = symbolFolder + u'/' + name + u".svg";
    return QFile::exists(file) ? file : QString();
}

QPixmap Icons::pixmap(const QString& file, const QSizeF& size, qreal pixelRatio,
                      const std::optional<QColor>& tint, bool filled)
{
    const QSize pixels = (size * pixelRatio).toSize();
    if (file.isEmpty() || pixels.isEmpty())
        return {};
    // The ratio is part of the key because the pixmap carries it: 16 at ratio 2 and 32 at ratio 1
    // are both 32x32 pixels, yet differ in logical size.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|%6")
                            .arg(file)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(pixelRatio)
                            .arg(tint ? tint->name(QColor::HexArgb) : QStringLiteral("-"))
                            .arg(filled);
    if (const QPixmap* cached = pictureCache().object(key))
        return *cached;
    QPixmap drawn = render(file, pixels, pixelRatio, tint, filled);
    // At 4 bytes a pixel, 32x32 costs 4; 8x8 would round down to 0 and is counted as 1. QCache
    // deletes at once an object that costs more than the whole limit, so the local pixmap is
    // returned and not the cached one. Failed drawings are not kept, so the file is tried again
    // next time.
    if (!drawn.isNull())
        pictureCache().insert(key, new QPixmap(drawn), qMax(1, pixels.width() * pixels.height() * 4 / 1024));
    return drawn;
}

QPixmap Icons::symbol(const QString& name, qreal side, qreal pixelRatio, const QColor& tint)
{
    const QString file = symbolFile(name);
    if (file.isEmpty()) {
        warnOnce(QStringLiteral("No symbol named \"%1\"; it is left out").arg(name));
        return {};
    }
    return pixmap(file, QSizeF(side, side), pixelRatio, tint, name.endsWith(u".fill"));
}

void Icons::paint(QPainter& painter, const QRectF& box, const QString& file,
                  const std::optional<QColor>& tint, bool filled)
{
    const QPixmap picture = pixmap(file, box.size(), painter.device()->devicePixelRatioF(), tint, filled);
    if (!picture.isNull())
        painter.drawPixmap(box.topLeft(), picture);
}

void Icons::paintSymbol(QPainter& painter, const QRectF& box, const QString& name, const QColor& tint)
{
    const QPixmap picture =
        symbol(name, qMin(box.width(), box.height()), painter.device()->devicePixelRatioF(), tint);
    // The symbol is a square on the box's shorter side, centred: in a 40x20 box it is 20 wide and
    // starts 10 from the left.
    if (!picture.isNull())
        painter.drawPixmap(fitted(QSizeF(1, 1), box).topLeft(), picture);
}

} // namespace kairu::ui
