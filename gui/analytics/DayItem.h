#pragma once

#include "gui/analytics/AnalyticsItemStyling.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

namespace kairu {

namespace ui {
class Animator;
class Text;
} // namespace ui

class Actionable;

// One day of the day strip: a 40-point square button with the upper-cased short weekday over the two-digit
// day, and 3 points below it a 6-point dot that marks today. The dot keeps its place on other days, so every
// item is 49 points high.
class DayItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 40;
    static constexpr int dotSide = 6;
    static constexpr int dotSpacing = 3;
    static constexpr int textSpacing = 8; // the toolkit's default between stacked views

    DayItem(ui::Animator& animator, const QDateTime& day, std::function<void()> action,
            QWidget* parent = nullptr);

    const QDateTime& day() const { return m_day; }
    // Selected days take the active styling; today shows the dot in `dotColor`.
    void setState(bool isSelected, bool isToday, const ui::NamedColor& dotColor);
    bool isSelected() const { return m_isSelected; }
    bool isToday() const { return m_isToday; }
    const AnalyticsItemStyling& styling() const { return m_styling; }

    Actionable* button() const { return m_button; }
    ui::Text* weekday() const { return m_weekday; }
    ui::Text* dayNumber() const { return m_dayNumber; }
    QRect dotRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDateTime m_day;
    bool m_isSelected = false;
    bool m_isToday = false;
    ui::NamedColor m_dotColor;
    AnalyticsItemStyling m_styling;
    ui::Text* m_weekday;
    ui::Text* m_dayNumber;
    Actionable* m_button;
};

} // namespace kairu
