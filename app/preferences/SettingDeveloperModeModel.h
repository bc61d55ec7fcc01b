#pragma once

#include "app/growth/FeatureFlagRevealCounter.h"

#include <QObject>

namespace kairu {

class AppDataResettable;
class AppNotification;
class AppState;
class AuthMachineService;
class Clock;
class LocalDataRebuildable;
class SessionMachineService;
class ToastQueue;

// The developer page's state and actions: clearing stuck notifications, restarting the onboarding,
// rebuilding the data from the event log, erasing all data while signed out, and the hidden flag editor
// that five quick taps on the data group reveal. Lives as long as the page; the tap count with it.
class SettingDeveloperModeModel final : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        AppState& appState;
        SessionMachineService& sessionMachine;
        AuthMachineService& authMachineService;
        AppNotification& appNotification;
        ToastQueue& toastQueue;
        LocalDataRebuildable& localDataRebuilder;
        AppDataResettable& appDataResetter;
        const Clock& clock;
    };

    // Everything given outlives the model.
    explicit SettingDeveloperModeModel(const Services& services, QObject* parent = nullptr);

    void clearStuckNotifications();
    void resetOnboarding();
    // Ignored while a rebuild runs.
    void rebuildData();
    bool isRebuilding() const;
    // Asks first; a confirmed erase runs eraseAllData().
    void requestEraseAllData();
    // Erases everything, then shows the main page; a failure is told in an alert instead.
    static void eraseAllData(AppState& appState, AppDataResettable& resetter);
    // The erase is offered only while nobody is signed in.
    bool isEraseShown() const;

    // A click on the data group.
    void tapDataGroup();
    bool isFeatureFlagManagerShown() const { return m_counter.isFeatureFlagManagerShown(); }

Q_SIGNALS:
    void featureFlagManagerShownChanged(bool shown);
    void eraseShownChanged(bool shown);
    void rebuildingChanged(bool rebuilding);

private:
    Services m_services;
    FeatureFlagRevealCounter m_counter;
    bool m_eraseShown;
};

} // namespace kairu
