#include "gui/shell/KeptPixmapIconEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace kairu {

KeptPixmapIconEngine::KeptPixmapIconEngine(QList<QPixmap> pixmaps)
{
    for (QPixmap& pixmap : pixmaps) {
        if (pixmap.isNull())
            continue;
        m_derived.addPixmap(pixmap);
        m_pixmaps.append(std::move(pixmap));
    }
}

QIcon KeptPixmapIconEngine::icon(QList<QPixmap> pixmaps)
{
    return QIcon(new KeptPixmapIconEngine(std::move(pixmaps)));
}

const QPixmap* KeptPixmapIconEngine::bestMatch(const QSize& size, qreal scale) const
{
    // As Qt's pixmap icon picks: the pixmap drawn for the pixel ratio, else the one for the highest; among
    // those the smaller where both have at least the size's area, else the larger.
    const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
    const qint64 wanted = area(size);
    const auto better = [&](const QPixmap& a, const QPixmap& b) {
        const qreal aScale = a.devicePixelRatio();
        const qreal bScale = b.devicePixelRatio();
        if (!qFuzzyCompare(aScale, bScale)) {
            if (qFuzzyCompare(aScale, scale))
                return true;
            if (qFuzzyCompare(bScale, scale))
                return false;
            return aScale > bScale;
        }
        return std::min(area(a.size()), area(b.size())) >= wanted ? area(a.size()) < area(b.size())
                                                                  : area(a.size()) > area(b.size());
    };
    const QPixmap* best = nullptr;
    for (const QPixmap& pixmap : m_pixmaps) {
        if (!best || better(pixmap, *best))
            best = &pixmap;
    }
    return best;
}

QPixmap KeptPixmapIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap KeptPixmapIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                           qreal scale)
{
    // `size` counts device pixels: the caller sets the pixel ratio on what it gets.
    if (mode != QIcon::Normal)
        return m_derived.pixmap(size / scale, scale, mode, state);
    const QPixmap* best = bestMatch(size, scale);
    if (!best)
        return {};
    const QSize fitting = fit(best->size(), size);
    // Only a size the icon was not drawn at makes a new pixmap; the kept one goes out as it is.
    if (best->size() == fitting)
        return *best;
    return best->scaled(fitting, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void KeptPixmapIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
}

QSize KeptPixmapIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const QPixmap* best = bestMatch(size, 1.0);
    return best ? fit(best->size(), size) : QSize();
}

QSize KeptPixmapIconEngine::fit(QSize pixmap, const QSize& size)
{
    // Shrunk to fit, never grown.
    if (pixmap.width() > size.width() || pixmap.height() > size.height())
        pixmap.scale(size, Qt::KeepAspectRatio);
    return pixmap;
}

QList<QSize> KeptPixmapIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const QPixmap& pixmap : m_pixmaps)
        sizes.append(pixmap.size());
    return sizes;
}

QIconEngine* KeptPixmapIconEngine::clone() const
{
    return new KeptPixmapIconEngine(m_pixmaps);
}

QString KeptPixmapIconEngine::key() const
{
    return QStringLiteral("KeptPixmapIconEngine");
}

} // namespace kairu
