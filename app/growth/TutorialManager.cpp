/*
 * Gates an action behind a first-use tip: a finished tip lets the action run, a pending one is put
 * in the app state and counted instead.
 */
#include "app/growth/TutorialManager.h"

#include "app/growth/types/Instrumentable.h"
#include "app/settings/appstate/AppState.h"

namespace kairu {

TutorialManager::TutorialManager(Instrumentable& instr, AppState& appState, QObject* parent)
    : QObject(parent), m_instr(instr), m_appState(appState)
{
}

bool TutorialManager::checkIfTutorialKeyIsFinished(TutorialItemKey key) const
{
    // A key with no entry counts as pending.
    return m_appState.tutorialItem().value(key, false);
}

void TutorialManager::maybeShowTutorialPopup(TutorialItemKey key, const std::function<void()>& action)
{
    if (checkIfTutorialKeyIsFinished(key)) {
        if (action)
            action();
        return;
    }
    // Nothing here marks the tip finished, so it is shown and counted again until the stored
    // progress changes.
    m_appState.setShownTutorialItem(key);
    m_instr.track(UsageInstrumentation::EventName::InAppOnboarding,
                  {{QStringLiteral("variant"), toString(key)}});
}

} // namespace kairu
