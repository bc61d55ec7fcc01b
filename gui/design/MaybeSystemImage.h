#pragma once

#include "platform/ui/Symbol.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace kairu {

// Draws the interface symbol `systemImage` in `box` in `tint`; a name the symbol table lacks draws
// `fallback` instead.
void paintMaybeSystemImage(QPainter& painter, const QRectF& box, const QString& systemImage,
                           const QColor& tint, const std::function<void(QPainter&, const QRectF&)>& fallback);

// A symbol of the kit's table, sized and tinted by the text style around it; a name the table lacks draws
// nothing. Every supported desktop has the symbols, so there is no fallback view.
class MaybeSystemImage : public ui::Symbol
{
    Q_OBJECT

public:
    explicit MaybeSystemImage(const QString& systemImage, const ui::TextStyle& style = {},
                              QWidget* parent = nullptr);

    const QString& systemImage() const { return name(); }
    void setSystemImage(const QString& systemImage) { setName(systemImage); }
};

// The square a symbol takes beside text of `fontSize`, centred in `frame`.
QRectF symbolBox(const QRectF& frame, qreal fontSize);
// Paints the symbol `name` as it would stand in text of `fontSize`, centred in `frame`; a name the table
// lacks paints nothing.
void paintSystemImage(QPainter& painter, const QRectF& frame, const QString& name, qreal fontSize,
                      const QColor& color);

} // namespace kairu
