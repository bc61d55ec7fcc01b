// The app-wide maintenance: the reset after a logout and the rebuilds from the event log.
#include "app/account/AuthMachineService.h"
#include "app/design/AppTheme.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/settings/DefaultPreferences.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/AppGroup.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/Reachable.h"
#include "gui/kairu/App.h"
#include "platform/time/WhenFinished.h"

#include <QLoggingCategory>
#include <QPromise>

Q_LOGGING_CATEGORY(lcApp, "kairu.app")

namespace kairu {

namespace {

using Done = std::shared_ptr<QPromise<void>>;

// Shared because QPromise can only be moved, while several callbacks hold the same one. If the
// last holder goes without calling `finish()`, QPromise cancels the future, and a waiter sees it
// end without a result.
Done startedPromise()
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    return done;
}

} // namespace

void App::resetUserPreferences(const Clock& clock)
{
    DefaultPreferences::resetUserPreferences(*Defaults::standard(), clock, getCurrentVersion());
}

// Empties the store first and resets the services in the callback, so the returned future finishes
// only after every step below has been called. A store failure arrives as the outcome's error
// text, not as a cancelled future.
QFuture<MaintenanceOutcome> App::resetAppData()
{
    auto done = std::make_shared<QPromise<MaintenanceOutcome>>();
    done->start();
    whenFinished(m_dataController->resetAllEntity(), m_context.get(),
                 [this, done](const QFuture<tl::expected<void, StoreError>>& emptied) {
                     // The rest of the reset runs whatever became of the store; the caller hears of it.
                     MaintenanceOutcome outcome;
                     // The empty future is tested first, since `result()` needs a result to read.
                     // An outcome left untouched by both branches means success.
                     if (emptied.resultCount() == 0)
                         outcome = tl::unexpected(QStringLiteral("The stored data could not be erased."));
                     else if (!emptied.result())
                         outcome = tl::unexpected(emptied.result().error().localizedDescription());
                     if (!outcome)
                         qCWarning(lcApp) << "The store could not be emptied; the reset goes on";
                     m_authMachineService->reset();
                     resetUserPreferences(m_clock);
                     // Needs the reset just above: the defaults are filled in on the emptied
                     // preferences, and if that counts as a first launch, the app state reloads
                     // them.
                     maybeInitializeDefaultPreferences();
                     m_projectService->reset();
                     m_eventController->reset();
                     m_settingModelContainer->reset();
                     AppGroup::resetAll();
                     m_reachable->reset();
                     m_appTheme->reset();
                     m_appState->navigateToActiveMenu(MainMenuSelector::Main());
                     // Sent after the settings were reset: should the machine turn idle on it, the
                     // handler from `subscribeToSessionState` reads the session length from
                     // `m_settingModelContainer` for the idle dial.
                     m_sessionMachine->event(SessionEvent(SessionEventKind::resetOnboarding));
                     done->addResult(outcome);
                     done->finish();
                 });
    return done->future();
}

// Empties the base entities, reads the event log and commits its events again, each step starting
// when the one before has finished. The rebuilding flag is up for the whole chain, so every way
// out has to go through `finish`.
QFuture<MaintenanceOutcome> App::rebuildAllData()
{
    m_appState->setRebuildingData(true);
    m_projectService->reset();
    m_settingModelContainer->reset();
    auto done = std::make_shared<QPromise<MaintenanceOutcome>>();
    done->start();
    // Lowers the flag before the future finishes, so whoever waits on it already finds the app
    // state out of rebuilding. Each nested callback holds a copy, which keeps the promise alive.
    const auto finish = [this, done](const MaintenanceOutcome& outcome) {
        m_appState->setRebuildingData(false);
        done->addResult(outcome);
        done->finish();
    };
    QObject* context = m_context.get();
    whenFinished(m_dataController->resetBaseEntity(), context, [this, context, finish] {
        whenFinished(m_eventControllerRepository->getEventSources(QString()), context,
                     [this, context, finish](const QFuture<EventControllerRepository::EventLogRead>& read) {
                         // Two kinds of failure: the future ended without a result, or its result
                         // carries an error. Only the second has a text of its own to pass on,
                         // hence the choice of message below.
                         if (read.resultCount() == 0 || !read.result()) {
                             qCWarning(lcApp) << "The event log could not be read; nothing was rebuilt";
                             finish(tl::unexpected(
                                 read.resultCount() == 0
                                     ? QStringLiteral("The event log could not be read; nothing was rebuilt.")
                                     : read.result().error()));
                             return;
                         }
                         // The success outcome is sent from the callback, not right after the
                         // call, so the flag stays up until the commit has finished.
                         whenFinished(m_eventControllerRepository->commitEvents(*read.result(), true),
                                      context, [finish] { finish(MaintenanceOutcome()); });
                     });
    });
    return done->future();
}

// The narrower rebuild: it replays only the events of "PROJECT" objects, empties no entities in
// the data controller and leaves the rebuilding flag alone. The future carries no outcome, so a
// caller cannot tell an unreadable log from a finished rebuild.
QFuture<void> App::rebuildProject()
{
    m_projectService->reset();
    const Done done = startedPromise();
    QObject* context = m_context.get();
    whenFinished(m_eventControllerRepository->getEventSourcesOfObject(QStringLiteral("PROJECT")), context,
                 [this, context, done](const QFuture<EventControllerRepository::EventLogRead>& read) {
                     // A log that cannot be read leaves the categories as the reset made them.
                     if (read.resultCount() == 0 || !read.result()) {
                         // Finished here too, or the caller would see a cancelled future once the
                         // promise is dropped.
                         done->finish();
                         return;
                     }
                     whenFinished(m_eventControllerRepository->commitEvents(*read.result(), true), context,
                                  [done] { done->finish(); });
                 });
    return done->future();
}

} // namespace kairu
