/*
 * Shows one day as a square button with the weekday over the day number, and paints the dot for
 * today beneath it. An item starts unselected and without a dot; its owner then passes the current
 * state to `setState`, which compares it with what is remembered and touches only the part that
 * differs. The button and its labels are child widgets, while the dot is drawn by the item itself.
 */
#include "gui/analytics/DayItem.h"

#include "app/design/Constant.h"
#include "app/model/date/DateFormatter.h"
#include "gui/design/Actionable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

ui::TextStyle labelStyle(qreal size, const ui::NamedColor& color)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = ui::FontWeight::medium;
    style.color = color;
    style.lineLimit = 1;
    style.alignment = ui::TextAlignment::center;
    return style;
}

} // namespace

// The labels take their colours from `m_styling`, so that member must stay declared before them:
// members are initialised in the order of their declaration.
DayItem::DayItem(ui::Animator& animator, const QDateTime& day, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_day(day), m_styling(generateAnalyticsItemStyling(false)),
      m_weekday(new ui::Text(DateFormatter::toEEE().string(day).toUpper(),
                             labelStyle(CONSTANT::FONT_SIZE::XXS, m_styling.secondaryTextColor))),
      m_dayNumber(new ui::Text(DateFormatter::todd().string(day),
                               labelStyle(CONSTANT::FONT_SIZE::LG, m_styling.primaryTextColor)))
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(textSpacing);
    // This stretch and the one after the labels share the spare height, which keeps the two labels
    // centred in the square.
    stack->addStretch();
    stack->addWidget(m_weekday, 0, Qt::AlignHCenter);
    stack->addWidget(m_dayNumber, 0, Qt::AlignHCenter);
    stack->addStretch();
    m_button = new Actionable(animator, std::move(action), m_styling.backgroundShapeParams,
                              Actionable::Variant::Button, content, this);
    // The item has no layout of its own, so the button is placed by hand in the top square,
    // leaving the strip below it for the dot.
    m_button->setGeometry(0, 0, side, side);
    setFixedSize(sizeHint());
}

QSize DayItem::sizeHint() const
{
    // That is 40 wide and 40 + 3 + 6 = 49 high.
    return {side, side + dotSpacing + dotSide};
}

QRect DayItem::dotRect() const
{
    // Centred under the button: (40 - 6) / 2 = 17 from the left and 40 + 3 = 43 from the top.
    return {(side - dotSide) / 2, side + dotSpacing, dotSide, dotSide};
}

void DayItem::setState(bool isSelected, bool isToday, const ui::NamedColor& dotColor)
{
    // The styling is generated afresh and compared too, so a changed styling reaches the button
    // and labels even when the selection stays the same.
    if (isSelected != m_isSelected || m_styling != generateAnalyticsItemStyling(isSelected)) {
        m_isSelected = isSelected;
        m_styling = generateAnalyticsItemStyling(isSelected);
        m_button->setParams(m_styling.backgroundShapeParams);
        m_weekday->setTextStyle(labelStyle(CONSTANT::FONT_SIZE::XXS, m_styling.secondaryTextColor));
        m_dayNumber->setTextStyle(labelStyle(CONSTANT::FONT_SIZE::LG, m_styling.primaryTextColor));
    }
    // The dot is checked apart from the selection, and only its own rectangle is repainted. Both
    // values must be stored before the repaint, as painting reads them.
    if (isToday != m_isToday || dotColor != m_dotColor) {
        m_isToday = isToday;
        m_dotColor = dotColor;
        update(dotRect());
    }
}

void DayItem::paintEvent(QPaintEvent*)
{
    // Transparent on other days: the dot's place stays, so rows of any week line up.
    if (!m_isToday)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(m_dotColor, this));
    painter.drawEllipse(dotRect());
}

} // namespace kairu
