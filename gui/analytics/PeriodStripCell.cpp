/*
 * Draws one period's two text lines inside a clickable button. The label follows from kind, date
 * and compactness, the styling from the selection, and each setter rebuilds just what its flag
 * governs before asking for a repaint. Line styles are not stored: painting and the cut test both
 * derive them from the current width, so they agree after a resize.
 */
#include "gui/analytics/PeriodStripCell.h"

#include "gui/analytics/ShrinkToFit.h"
#include "platform/ui/Focus.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

// The base is constructed before m_styling exists, so its shape comes from a styling call of its
// own; both calls pass false to match m_selected's initial value.
PeriodStripCell::PeriodStripCell(ui::Animator& animator, const AnalyticsDateRange& kind,
                                 const QDateTime& date, bool compact, std::function<void()> action,
                                 QWidget* parent)
    : Actionable(animator, std::move(action), generateAnalyticsItemStyling(false).backgroundShapeParams,
                 Variant::Button, nullptr, parent),
      m_kind(kind), m_date(date), m_compact(compact), m_label(periodCellLabel(kind, date, compact)),
      m_styling(generateAnalyticsItemStyling(false))
{
    ui::newFocusable(this, false);
    setMinimumWidth(cellMinimumWidth);
    setMaximumWidth(cellMaximumWidth);
    setFixedHeight(cellHeight);
}

void PeriodStripCell::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_styling = generateAnalyticsItemStyling(selected);
    setParams(m_styling.backgroundShapeParams);
    update();
}

void PeriodStripCell::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_label = periodCellLabel(m_kind, m_date, compact);
    updateGeometry();
    update();
}

QSize PeriodStripCell::sizeHint() const
{
    return {cellMaximumWidth, cellHeight};
}

qreal PeriodStripCell::textWidth() const
{
    // At a width of 50 this leaves 18 with the normal padding and 34 with the compact one; the
    // floor of 0 keeps narrower widths from going negative.
    return std::max<qreal>(0, width() - 2 * padding(m_compact));
}

ui::TextStyle PeriodStripCell::lineStyle(const QString& text, qreal size, const ui::NamedColor& color) const
{
    ui::TextStyle style;
    style.size = size;
    style.color = color;
    // Such a label keeps its full size and gets no line limit here; shrinkToFit is what sets the
    // limit of one line.
    if (!m_label.shrinks)
        return style;
    return shrinkToFit(text, style, textWidth(), minimumScale);
}

ui::TextStyle PeriodStripCell::upperStyle() const
{
    return lineStyle(m_label.upper, m_label.upperSize, m_styling.secondaryTextColor);
}

ui::TextStyle PeriodStripCell::lowerStyle() const
{
    return lineStyle(m_label.lower, m_label.lowerSize, m_styling.primaryTextColor);
}

bool PeriodStripCell::isUpperCut() const
{
    return ui::TextLayout(m_label.upper, upperStyle(), textWidth()).isTruncated();
}

void PeriodStripCell::paintContent(QPainter& painter)
{
    const ui::TextStyle upperStyle = this->upperStyle();
    const ui::TextStyle lowerStyle = this->lowerStyle();
    const ui::TextLayout upper(m_label.upper, upperStyle, textWidth());
    const ui::TextLayout lower(m_label.lower, lowerStyle, textWidth());
    const qreal top = (cellHeight - upper.height() - lower.height()) / 2;
    const qreal left = padding(m_compact);
    upper.draw(painter, {left, top}, ui::color(upperStyle.color, this));
    lower.draw(painter, {left, top + upper.height()}, ui::color(lowerStyle.color, this));
}

} // namespace kairu
