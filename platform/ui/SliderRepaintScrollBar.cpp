#include "platform/ui/SliderRepaintScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace kairu::ui {

namespace {

// Styles draw a slider's border and shade a little past its rectangle.
constexpr int sliderReach = 6;

} // namespace

SliderRepaintScrollBar::SliderRepaintScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

QRect SliderRepaintScrollBar::subControl(int control) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SubControl(control), this);
}

void SliderRepaintScrollBar::sliderChange(SliderChange change)
{
    // Bars that fade in and out on scrolling (a style hint) show themselves through the base class; a bar
    // that starts or stops scrolling anything may look different all over.
    const bool moved = change == SliderValueChange || change == SliderRangeChange;
    if (!moved || !m_shownSlider.isValid() || (minimum() < maximum()) != m_shownScrolls ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::sliderChange(change);
        return;
    }
    const QMargins reach(sliderReach, sliderReach, sliderReach, sliderReach);
    QRegion changed = QRegion(m_shownSlider.marginsAdded(reach)) |
                      subControl(QStyle::SC_ScrollBarSlider).marginsAdded(reach);
    if ((value() == minimum()) != m_shownAtStart || (value() == maximum()) != m_shownAtEnd)
        changed |= QRegion(subControl(QStyle::SC_ScrollBarSubLine)) | subControl(QStyle::SC_ScrollBarAddLine);
    update(changed);
}

void SliderRepaintScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_shownSlider = subControl(QStyle::SC_ScrollBarSlider);
    m_shownAtStart = value() == minimum();
    m_shownAtEnd = value() == maximum();
    m_shownScrolls = minimum() < maximum();
}

} // namespace kairu::ui
