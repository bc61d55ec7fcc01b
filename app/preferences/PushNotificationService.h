#pragma once

#include "app/account/RequestPayloads.h"
#include "app/model/statemachine/FetchArrayViewState.h"
#include "app/model/statemachine/FetcherArrayMachine.h"
#include "app/model/statemachine/StateMachineService.h"

#include <QList>
#include <memory>

namespace kairu {

class KairuTokenServicable;

using PushNotificationMachine = FetcherArrayMachine<UserDeviceToken, UpdateTokenPayload, QString>;
using PushNotificationViewState = FetchArrayViewState<UserDeviceToken, UpdateTokenPayload, QString>;

// The user's devices that the server may notify, each switched on or off there, as a list machine whose
// effects go to the server. The list changes only by a fetch: after a switch, whatever its outcome, the list
// is fetched again. GUI thread only.
class PushNotificationService final : public StateMachineService<PushNotificationMachine>
{
    Q_OBJECT

public:
    // Starts idle with an empty list; every state from now on is shown in `viewState`.
    explicit PushNotificationService(std::shared_ptr<KairuTokenServicable> service,
                                     QObject* parent = nullptr);

    const PushNotificationViewState& viewState() const { return m_viewState; }
    void setViewState(PushNotificationViewState viewState);

    // Shows the states in `viewState` again after a `reset()` ended that, starting with the current one;
    // nothing while they are shown.
    void mapStateToViewState();
    // Cancels the running calls, whose answers are then dropped, and ends the state's mapping to `viewState`.
    // A cancelled call ends as a failed fetch, so the list takes requests again.
    void reset();
    void onDisappear() { reset(); }

Q_SIGNALS:
    // Emitted on every write of `viewState`.
    void viewStateChanged();

protected:
    QFuture<void> effectHandler(const PushNotificationMachine::Effect& effect) override;

private:
    // `handle` runs on this thread with the reply, unless a reset came in between.
    template <typename T, typename Handler> QFuture<void> whenAnswered(QFuture<T> call, Handler handle);

    std::shared_ptr<KairuTokenServicable> m_service;
    PushNotificationViewState m_viewState;
    // The state's mapping to `viewState`; empty while `reset()` has ended it.
    QMetaObject::Connection m_viewStateMapping;
    quint64 m_generation = 0;
};

// The devices ascending by name and, for equal names, by token; devices equal in both keep their order.
QList<UserDeviceToken> sortedDeviceTokens(QList<UserDeviceToken> devices);

} // namespace kairu
