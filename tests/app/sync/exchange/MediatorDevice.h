#pragma once

#include "CommitFixture.h"
#include "app/account/AuthManager.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/TokenStore.h"
#include "app/account/types/StoredAccount.h"
#include "app/engine/OverflowTimer.h"
#include "app/engine/SettingModelContainerOverflowSettings.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/sync/EventControllerAndSessionMediator.h"
#include "app/sync/KairuSync.h"
#include "engine/FakeSessionMachine.h"
#include "platform/secrets/SecretStore.h"

namespace kairu::test {

// An account signed in for good: the sync on demand never stops for a sign-out.
class SignedIn final : public AuthManager
{
public:
    bool isLoggedIn() const override { return true; }
    quint64 signInGeneration() const override { return 0; }
    void requestLogin(const QString&) override {}
};

// One device's store and sync mediator as the app wires them, with no sync channel: the test decides which
// request reaches the server and which reply is applied. The mediator calls `carrier`, else the HTTP service.
// Two devices of one account need actor ids of their own.
struct MediatorDevice
{
    explicit MediatorDevice(quint16 httpPort, KairuSyncServicable* carrier = nullptr,
                            const QString& actorId = QStringLiteral("ME"))
        : commit(QString(), false, actorId),
          client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(httpPort)), scheduler), service(client),
          mediator(machine, machine, commit.repository, *commit.settingModelContainer,
                   carrier ? *carrier : service,
                   {overflowTimer, pushTokens, updateTokens, startTokens, commit.defaults})
    {
    }

    // Signed in: the HTTP service sends `accessToken`.
    void signIn(const QString& accessToken)
    {
        setAccountSecretStore(SecretStore::inMemory());
        accessTokenRepository()->save(accessToken);
        client.setIsLoggedIn(true);
    }

    CommitFixture commit;
    ManualScheduler& scheduler = commit.appStateFixture.scheduler;
    FakeSessionMachine machine{commit.appStateFixture.clock, scheduler};
    KairuNetworkManager client;
    KairuSyncService service;
    SettingModelContainerOverflowSettings overflowSettings{*commit.settingModelContainer};
    NullAppNotification notification;
    NullSoundPlayer sound;
    OverflowTimer overflowTimer{overflowSettings, notification, sound, scheduler};
    PushTokenStore pushTokens{client, commit.defaults};
    LiveActivityUpdateTokenStore updateTokens{client, commit.defaults};
    LiveActivityStartTokenStore startTokens{client, commit.defaults};
    EventControllerAndSessionMediator mediator;
};

} // namespace kairu::test
