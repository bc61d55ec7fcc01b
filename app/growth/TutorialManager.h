#pragma once

#include "app/growth/types/TutorialItemKey.h"

#include <QObject>
#include <functional>

namespace kairu {

class AppState;
class Instrumentable;

// Decides whether a first-use tip is still pending and shows it. The tips' progress lives in the app state
// ("workingViewTutorial"); the popup is the root view's, opened through `AppState.shownTutorialItem`.
class TutorialManager : public QObject
{
    Q_OBJECT

public:
    TutorialManager(Instrumentable& instr, AppState& appState, QObject* parent = nullptr);

    Instrumentable& instr() const { return m_instr; }
    AppState& appState() const { return m_appState; }

    // Read afresh on every call; an entry set to false is still pending.
    bool checkIfTutorialKeyIsFinished(TutorialItemKey key) const;
    // Runs `action` at once when the tip is finished; otherwise shows the tip instead, counts the showing and
    // leaves `action` alone: the user repeats the click after reading it.
    void maybeShowTutorialPopup(TutorialItemKey key, const std::function<void()>& action);

private:
    Instrumentable& m_instr;
    AppState& m_appState;
};

} // namespace kairu
