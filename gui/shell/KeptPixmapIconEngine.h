#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QPixmap>

namespace kairu {

// An icon of pixmaps drawn once and handed out as they are. Qt's own pixmap icon keeps every pixmap it hands
// out in the shared pixmap cache, whose flush timer then runs for as long as new icons come: the tray's icon
// changes every second, and would wake the app every thirty for nothing. Other modes than the normal one
// (disabled, selected) are Qt's, made from the same pixmaps.
class KeptPixmapIconEngine final : public QIconEngine
{
public:
    explicit KeptPixmapIconEngine(QList<QPixmap> pixmaps);

    // An icon of `pixmaps`, one per pixel ratio.
    static QIcon icon(QList<QPixmap> pixmaps);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return m_pixmaps.isEmpty(); }

private:
    // The pixmap to hand out for `size` device pixels at pixel ratio `scale`; none if there are none.
    const QPixmap* bestMatch(const QSize& size, qreal scale) const;
    // `pixmap`'s size shrunk to fit `size`, keeping its aspect.
    static QSize fit(QSize pixmap, const QSize& size);

    QList<QPixmap> m_pixmaps;
    // Qt's icon of the same pixmaps, for the modes it derives.
    QIcon m_derived;
};

} // namespace kairu
