/*
 * Draws a warning banner whose layout comes from one free function. warningMessageGeometry
 * measures the text and places box, symbol and text; sizeHint, heightForWidth and paintEvent each
 * call it afresh, so the room asked for and the drawing follow the same arithmetic. Nothing is
 * cached between calls. A change to margins, fonts or wrapping therefore belongs in that function
 * and in textStyle, not in the painting code.
 */
#include "gui/design/WarningMessage.h"

#include "app/design/Constant.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal symbolFontSize = CONSTANT::FONT_SIZE::XXXL;
constexpr qreal horizontalPadding = 12;
constexpr qreal verticalPadding = 16;
constexpr qreal spacing = 12;

const ui::TextStyle& textStyle()
{
    static const ui::TextStyle style = [] {
        ui::TextStyle s;
        s.size = CONSTANT::FONT_SIZE::SM;
        s.weight = ui::FontWeight::bold;
        s.fixedSizeVertical = true;
        return s;
    }();
    return style;
}

} // namespace

const ui::NamedColor& warningYellow()
{
    static const ui::NamedColor yellow{QColor(0xFF, 0xCC, 0x00), QColor(0xFF, 0xD6, 0x0A)};
    return yellow;
}

// Works from the inside out: text width first, then the wrapped height, then box and outer size.
// With a symbol side of 20 and a width of 200, the fixed parts take 16 + 24 + 20 + 12 = 72,
// leaving at most 128 for text; the box is then at most 184 wide.
WarningMessageGeometry warningMessageGeometry(const QString& text, std::optional<qreal> width)
{
    const qreal symbolSide = ui::Icons::boxSide(symbolFontSize);
    const qreal chrome = 2 * WarningMessage::outerMargin + 2 * horizontalPadding + symbolSide + spacing;
    // Rounded up so that a fractional line width does not force a wrap.
    const qreal natural = std::ceil(ui::TextLayout(text, textStyle()).size().width());
    // The smallest of three limits wins: the unwrapped line, the room in the widest box, and the
    // room in the given width. The floor of 0 covers widths smaller than the fixed parts.
    const qreal textWidth = std::max<qreal>(
        0, std::min({natural, WarningMessage::maxBoxWidth - 2 * horizontalPadding - symbolSide - spacing,
                     width ? *width - chrome : natural}));
    const QSizeF textSize(textWidth, ui::TextLayout(text, textStyle(), textWidth).size().height());
    const qreal rowHeight = std::max(textSize.height(), symbolSide);

    WarningMessageGeometry g;
    const QSizeF box(2 * horizontalPadding + symbolSide + spacing + textWidth,
                     2 * verticalPadding + rowHeight);
    // Never narrower than box plus margins, so a too small width yields a larger size than asked.
    // Spare width goes to both sides: at 500, a 320 box starts at x = 90.
    const qreal outerWidth = width ? std::max(*width, box.width() + 2 * WarningMessage::outerMargin)
                                   : box.width() + 2 * WarningMessage::outerMargin;
    g.size = QSizeF(outerWidth, box.height() + 2 * WarningMessage::outerMargin);
    g.box = QRectF(QPointF((outerWidth - box.width()) / 2, WarningMessage::outerMargin), box);
    const qreal rowTop = g.box.top() + verticalPadding;
    // Symbol and text are each centred in the row, whose height is that of the taller one.
    g.symbol = QRectF(g.box.left() + horizontalPadding, rowTop + (rowHeight - symbolSide) / 2, symbolSide,
                      symbolSide);
    g.text =
        QRectF(QPointF(g.symbol.right() + spacing, rowTop + (rowHeight - textSize.height()) / 2), textSize);
    return g;
}

WarningMessage::WarningMessage(DisplayText title, QWidget* parent)
    : QWidget(parent), m_title(std::move(title))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QColor WarningMessage::foreground() const
{
    const QColor yellow = ui::color(warningYellow(), this);
    return ui::Theme::appearanceOf(this) == ui::Appearance::light
               ? ui::addingBrightness(yellow, lightBrightness)
               : yellow;
}

QSize WarningMessage::sizeHint() const
{
    return warningMessageGeometry(m_title.text()).size.toSize();
}

int WarningMessage::heightForWidth(int width) const
{
    return int(std::ceil(warningMessageGeometry(m_title.text(), width).size.height()));
}

void WarningMessage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WarningMessageGeometry g = warningMessageGeometry(m_title.text(), width());
    QColor fill = ui::color(warningYellow(), this);
    fill.setAlphaF(float(fillOpacity));
    ui::fillRoundedRect(painter, g.box, cornerRadius, fill);
    // The stroke is centred on the box edge, so half of its width of 2 falls outside the box,
    // within the outer margin.
    QPen pen(ui::color(warningYellow(), this), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    ui::strokeRoundedRect(painter, g.box, cornerRadius, pen, ui::StrokeAlignment::Centred);

    const QColor foreground = this->foreground();
    paintSystemImage(painter, g.symbol, symbolName, symbolFontSize, foreground);
    // Laid out at the measured width, so lines break where the geometry assumed.
    ui::TextLayout(m_title.text(), textStyle(), g.text.width()).draw(painter, g.text.topLeft(), foreground);
}

} // namespace kairu
