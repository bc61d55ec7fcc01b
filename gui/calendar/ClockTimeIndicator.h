#pragma once

#include "platform/time/Scheduler.h"

#include <QString>
#include <QWidget>

namespace kairu {

class Clock;

// The red line at the current time across the day calendar's grid: a 7-point dot at its left end, the short
// time in capitals above it. Laid over the whole grid, it takes no pointer events. It places itself when
// shown and every 15 seconds while shown, moving in whole minutes; the hour height is fixed for its life, so
// a zoom makes a new one.
class ClockTimeIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal dotSize = 7;
    static constexpr qreal textOffsetX = 6;
    static constexpr qreal textOffsetY = -12;
    static constexpr std::chrono::seconds interval{15};

    // The clock and the scheduler outlive the indicator.
    ClockTimeIndicator(const Clock& clock, Scheduler& scheduler, double calendarHeight, double topOffset = 0,
                       QString text = {}, QWidget* parent = nullptr);

    double calendarHeight() const { return m_calendarHeight; }
    // Room above the grid's top inside the indicator, which the time's text may rise into: the grid's top,
    // and so the line, lies that much below the indicator's own top.
    void setRoomAbove(qreal room);
    qreal roomAbove() const { return m_roomAbove; }
    double topOffset() const { return m_topOffset; }
    QString text() const { return m_text; }
    // Where the line, the dot and the text go in a grid `width` wide. The text rises above the line; where
    // too little room is left above it (just after midnight) it hangs below, so it is always whole.
    QRectF lineRect(qreal width) const;
    QRectF dotRect() const;
    QRectF textRect() const;
    // The text with the dot and the line beneath it, as far right as the text reaches: what an hour label
    // there would be drawn under.
    QRectF labelArea() const;

    // Reads the clock: the line at the hour and minute of now, the text its short time.
    void updateHeight();

Q_SIGNALS:
    void updated();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The band the line, the dot and the text cover.
    QRect band() const;

    const Clock& m_clock;
    Scheduler& m_scheduler;
    double m_calendarHeight;
    double m_topOffset;
    qreal m_roomAbove = 0;
    QString m_text;
    Cancellable m_timer;
};

} // namespace kairu
