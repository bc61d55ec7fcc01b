#pragma once

#include "app/calendar/ProjectedTimerBlock.h"
#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QWidget>

namespace kairu {

class ViewContext;

// The running session's or break's block, or the one a session started now would fill, drawn striped over
// the day's session column (its top is midnight). Its clock `now` is renewed every 15 seconds while it is
// shown; it repaints then and when the timer, the idle dial, the accent or the zoom change, never on the
// countdown's seconds. Takes no pointer events, so clicks reach the day beneath.
class ProjectedTimerCalendar : public QWidget
{
    Q_OBJECT

public:
    static constexpr Scheduler::Duration REFRESH_INTERVAL{15'000};

    // The context's services outlive the view.
    explicit ProjectedTimerCalendar(const ViewContext& context, QWidget* parent = nullptr);
    ~ProjectedTimerCalendar() override;

    const QDateTime& now() const { return m_now; }
    bool isTicking() const { return m_timer.isActive(); }
    ProjectedTimerBlock block() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    // Repaints where the block was and where it is now.
    void invalidate();

    const ViewContext& m_context;
    QDateTime m_now;
    QRectF m_painted;
    Cancellable m_timer;
};

} // namespace kairu
