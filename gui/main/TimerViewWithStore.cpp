/*
 * Feeds a countdown into a dial and a remaining-time text: each change signal makes refresh() read
 * the countdown and set both children, while a debug flag shows or hides them together.
 */
#include "gui/main/TimerViewWithStore.h"

#include "app/engine/CountdownTimer.h"
#include "app/growth/DebugFlagManager.h"
#include "app/main/TimerDial.h"
#include "gui/main/RemainingTimeView.h"
#include "gui/main/TimerView.h"

#include <QVBoxLayout>

namespace kairu {

TimerViewWithStore::TimerViewWithStore(const AppTheme& theme, const CountdownTimer& countdownTimer,
                                       DebugFlagManager& flags, QWidget* parent)
    : QWidget(parent), m_countdownTimer(countdownTimer), m_flags(flags), m_content(new QWidget(this)),
      m_timerView(new TimerView(theme, {}, m_content)),
      m_remaining(new RemainingTimeView({.description = QStringLiteral("$time_remaining")}, m_content))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_timerView, 0, Qt::AlignHCenter);
    layout->addWidget(m_remaining);
    connect(&countdownTimer, &CountdownTimer::changed, this, &TimerViewWithStore::refresh);
    connect(&flags, &DebugFlagManager::stateChanged, this, &TimerViewWithStore::followFlag);
    // The signals report later changes only, so both slots run once here to set the starting
    // state.
    refresh();
    followFlag();
}

void TimerViewWithStore::refresh()
{
    // The dial and the text take different readings of the countdown, secondRemaining() and
    // secondRemainingDisplay().
    m_timerView->setFace(dial::runningFace(m_countdownTimer.secondRemaining()));
    m_remaining->setInterval(m_countdownTimer.secondRemainingDisplay());
}

void TimerViewWithStore::followFlag()
{
    // Hides the inner widget and not the view itself, so the owner's own show and hide calls stay
    // independent of the flag.
    m_content->setVisible(m_flags.isOn(DebugFlagManager::Variant::showTimer));
}

} // namespace kairu
