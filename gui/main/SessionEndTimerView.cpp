#include "gui/main/SessionEndTimerView.h"

#include "app/engine/CountdownTimer.h"
#include "app/main/TimerDial.h"
#include "app/model/date/DurationText.h"
#include "gui/main/RemainingTimeView.h"
#include "gui/main/TimerView.h"

#include <QVBoxLayout>

namespace kairu {

SessionEndTimerView::SessionEndTimerView(const AppTheme& theme, const CountdownTimer& countdownTimer,
                                         QWidget* parent)
    : QWidget(parent), m_countdownTimer(countdownTimer),
      m_timerView(new TimerView(theme, {.isWhite = true}, this)),
      m_remaining(new RemainingTimeView(
          {.isRedBackground = true, .description = QStringLiteral("$has_elapsed")}, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_timerView, 0, Qt::AlignHCenter);
    column->addWidget(m_remaining);
    connect(&countdownTimer, &CountdownTimer::changed, this, &SessionEndTimerView::refresh);
    refresh();
}

void SessionEndTimerView::refresh()
{
    const double elapsed = m_countdownTimer.relativeSecondElapsed();
    m_timerView->setFace({elapsed / dial::SECONDS_PER_TURN, std::nullopt, BaseType::session});
    m_remaining->setInterval(clockString(qint64(elapsed)));
}

} // namespace kairu
