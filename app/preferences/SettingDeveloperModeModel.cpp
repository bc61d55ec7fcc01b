/*
 * Carries out the developer page's actions by passing them to the services and turns their
 * outcomes into alerts, toasts, navigation or signals. Rebuilding and erasing finish later, so
 * their continuations are tied to the app state and capture nothing of the model. The model itself
 * keeps just the tap counter and the last known visibility of the erase row; whether a rebuild
 * runs is read from the app state each time.
 */
#include "app/preferences/SettingDeveloperModeModel.h"

#include "app/account/AuthMachineService.h"
#include "app/design/ErrorReporting.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/notify/types/AppNotification.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/AppDataResettable.h"
#include "app/store/MigrationOperations.h"

namespace kairu {

SettingDeveloperModeModel::SettingDeveloperModeModel(const Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_counter(services.clock),
      m_eraseShown(!services.authMachineService.isLoggedIn())
{
    // stateChanged may also report changes that leave the signed-in answer alone. Comparing with
    // the remembered value lets eraseShownChanged go out only when the row really appears or
    // disappears.
    connect(&m_services.authMachineService, &AuthMachineService::stateChanged, this, [this] {
        const bool shown = isEraseShown();
        if (shown == m_eraseShown)
            return;
        m_eraseShown = shown;
        Q_EMIT eraseShownChanged(shown);
    });
    connect(&m_services.appState, &AppState::rebuildingDataChanged, this,
            &SettingDeveloperModeModel::rebuildingChanged);
}

void SettingDeveloperModeModel::clearStuckNotifications()
{
    // The message comes at once; the clearing follows on its own.
    m_services.appNotification.clearTimerNotifications();
    m_services.appState.displayAlert(
        AlertType::genericMessage(QStringLiteral("All stuck notifications are cleared")));
}

void SettingDeveloperModeModel::resetOnboarding()
{
    m_services.sessionMachine.event(SessionEvent(SessionEventKind::resetOnboarding));
    m_services.appState.navigateToActiveMenu(MainMenuSelector::Main());
}

bool SettingDeveloperModeModel::isRebuilding() const
{
    return m_services.appState.rebuildingData();
}

void SettingDeveloperModeModel::rebuildData()
{
    // The flag belongs to the app state, not to this model, so a rebuild begun before the page was
    // reopened still blocks a second one.
    if (isRebuilding())
        return;
    AppState& appState = m_services.appState;
    // The app state outlives the page, which may be gone when the rebuild ends.
    m_services.localDataRebuilder.rebuildAllData().then(&appState, [&appState](MaintenanceOutcome outcome) {
        if (outcome)
            appState.displayAlert(AlertType::genericMessage(QStringLiteral("$success")));
        else
            handleErrorToAlert(errorReport(outcome.error()), appState);
    });
}

// Nothing is erased here; the erase starts when the alert's action runs.
void SettingDeveloperModeModel::requestEraseAllData()
{
    // The alert may outlive the page: its action holds only what outlives both.
    AppState& appState = m_services.appState;
    AppDataResettable& resetter = m_services.appDataResetter;
    appState.displayAlert(AlertType::genericDestructiveErrorWithAction(
        QStringLiteral("$are_you_sure_you_want_to_delete_all_data"), std::nullopt,
        [&appState, &resetter] { eraseAllData(appState, resetter); }));
}

// Static because the confirmed alert calls it when the model may no longer exist. The main page is
// opened only on success; after a failure the user stays where they are and sees the alert.
void SettingDeveloperModeModel::eraseAllData(AppState& appState, AppDataResettable& resetter)
{
    resetter.resetAppData().then(&appState, [&appState](MaintenanceOutcome outcome) {
        if (outcome)
            appState.navigateToActiveMenu(MainMenuSelector::Main());
        else
            handleErrorToAlert(errorReport(outcome.error()), appState);
    });
}

bool SettingDeveloperModeModel::isEraseShown() const
{
    return !m_services.authMachineService.isLoggedIn();
}

void SettingDeveloperModeModel::tapDataGroup()
{
    // A tap that the counter does not answer with true ends here, without toast or signal. On
    // true, the counter already holds its new state, which the message and the signal below both
    // read.
    if (!m_counter.tap())
        return;
    m_services.toastQueue.add(ToastMessage{std::nullopt, m_counter.toastMessage(), {}});
    Q_EMIT featureFlagManagerShownChanged(m_counter.isFeatureFlagManagerShown());
}

} // namespace kairu
