#pragma once

#include "app/engine/SessionState.h"
#include "platform/color/NamedColor.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QWidget>
#include <memory>

class QPainter;

namespace kairu {

class AppTheme;
class Clock;
class Context;
class SessionMachineService;
class SessionTaskFetchRequestProvider;
struct SessionTaskStruct;

// A dot of the day's row: still to come, the session under way, or recorded.
enum class IndicatorType { base, working, done };

// The dots for a daily target of `target` sessions of which `totalSession` are recorded today: recorded
// ones done, the next working while a focus runs, pauses or has just ended, the rest base. More sessions
// than the target fill every dot and add none; a target of 0 or less gives none.
QList<IndicatorType> indicatorTypes(qint64 target, qint64 totalSession, SessionState state);

// How many of the day's records count toward the target: every one but breaks.
qint64 countedSessions(const QList<SessionTaskStruct>& records);

// `Indicator`: one 8-point dot of `type` in `color`.
void paintIndicator(QPainter& painter, const QRectF& dot, IndicatorType type, const QColor& color, bool dark);

// The row of dots toward the daily target, 4 points apart, in the accent colour.
class SessionIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal dotSide = 8;
    static constexpr qreal spacing = 4;

    explicit SessionIndicator(QWidget* parent = nullptr);

    void setRow(const QList<IndicatorType>& types, const ui::NamedColor& color);
    const QList<IndicatorType>& types() const { return m_types; }
    // Where dot `index` is drawn.
    QRectF dotRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintShadows(QPainter& painter) const;

    QList<IndicatorType> m_types;
    ui::NamedColor m_color;
};

// Counts today's records in the store and shows the row: it follows every save that changes them, the
// session state, the target, the accent colour, and moves its window at each midnight.
class SessionIndicatorContainer : public QWidget
{
    Q_OBJECT

public:
    // Everything passed outlives the view.
    SessionIndicatorContainer(Context& context, const Clock& clock, Scheduler& scheduler,
                              SessionMachineService& machine, const AppTheme& theme,
                              QWidget* parent = nullptr);
    ~SessionIndicatorContainer() override;

    SessionIndicator* indicator() const { return m_indicator; }
    qint64 totalSession() const;

private:
    void watchDay();
    void refresh();

    Context& m_context;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    SessionMachineService& m_machine;
    const AppTheme& m_theme;
    SessionIndicator* m_indicator;
    std::unique_ptr<SessionTaskFetchRequestProvider> m_provider;
    Cancellable m_nextDay;
};

} // namespace kairu
