#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace kairu::ui {

// SVG pictures drawn alike on every machine: the symbols the interface names, mapped in one table to bundled
// SVGs, and any other SVG file (the asset catalogue's). Drawn pictures are cached by file, size, pixel ratio
// and colour. A picture that is missing draws nothing and is logged once.
class Icons
{
public:
    // A symbol fills a square this many pixels wide beside text of `fontSize`.
    static qreal boxSide(qreal fontSize) { return fontSize * 1.2; }

    static QStringList symbolNames();
    // The bundled SVG of a symbol; empty when the table has no such symbol.
    static QString symbolFile(const QString& name);

    // Draws an SVG file into a picture of `size` logical pixels at `pixelRatio`, keeping its proportions. A
    // tint makes it a template image: every drawn pixel takes the tint, keeping its coverage. `filled` also
    // fills the outlines. Null when the file cannot be drawn.
    static QPixmap pixmap(const QString& file, const QSizeF& size, qreal pixelRatio,
                          const std::optional<QColor>& tint, bool filled = false);
    // A symbol tinted like text; names ending in ".fill" are drawn filled.
    static QPixmap symbol(const QString& name, qreal side, qreal pixelRatio, const QColor& tint);

    static void paint(QPainter& painter, const QRectF& box, const QString& file,
                      const std::optional<QColor>& tint, bool filled = false);
    static void paintSymbol(QPainter& painter, const QRectF& box, const QString& name, const QColor& tint);
};

} // namespace kairu::ui
