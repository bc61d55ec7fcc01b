#pragma once

#include <QObject>

namespace kairu {

// The day calendar's vertical scroll position, carried from the scrolling calendar to the minimap, which sit
// in different branches of the day view. The app makes one and hands it to its views. GUI thread only.
class ScrollOffsetCalendarViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double scrollOffset READ scrollOffset WRITE setScrollOffset NOTIFY scrollOffsetChanged)

public:
    explicit ScrollOffsetCalendarViewModel(QObject* parent = nullptr);

    // Points from the top of the scroll area to the top of the content: 0 at the top, −d scrolled down by d.
    // Kept as reported, unclamped, and not reset when the calendar goes or another day is shown.
    double scrollOffset() const { return m_scrollOffset; }
    // Announces every report, the same value too.
    void setScrollOffset(double scrollOffset);

Q_SIGNALS:
    void scrollOffsetChanged(double scrollOffset);

private:
    double m_scrollOffset = 0;
};

} // namespace kairu
