/*
 * Runs a list state machine whose effects are server calls: effectHandler starts a fetch or an
 * update, and the answer returns to the machine as feedback. One signal connection turns each
 * state into viewState; reset ends it and mapStateToViewState makes it again. Each call remembers
 * the generation it started in, and reset raises that number so that late answers are dropped.
 */
#include "app/preferences/PushNotificationService.h"

#include "app/account/KairuTokenServicable.h"
#include "platform/time/WhenFinished.h"

#include <algorithm>

namespace kairu {

QList<UserDeviceToken> sortedDeviceTokens(QList<UserDeviceToken> devices)
{
    // The token breaks ties, so devices sharing a name keep their places between fetches even if
    // the server lists them differently: Desk/b, Lap/c, Desk/a becomes Desk/a, Desk/b, Lap/c.
    std::stable_sort(devices.begin(), devices.end(), [](const UserDeviceToken& a, const UserDeviceToken& b) {
        if (a.deviceName != b.deviceName)
            return a.deviceName < b.deviceName;
        return a.token < b.token;
    });
    return devices;
}

template <typename T, typename Handler>
QFuture<void> PushNotificationService::whenAnswered(QFuture<T> call, Handler handle)
{
    // Through a watcher this service owns: the page that owns it may go while a reply is on its way.
    return kairu::whenAnswered(std::move(call), this,
                               [this, generation = m_generation, handle = std::move(handle)](const T& reply) {
                                   // A call started in generation 3 is ignored once a reset has
                                   // made it 4.
                                   if (generation == m_generation)
                                       handle(reply);
                               });
}

PushNotificationService::PushNotificationService(std::shared_ptr<KairuTokenServicable> service,
                                                 QObject* parent)
    : StateMachineService<PushNotificationMachine>(PushNotificationMachine::idle(), parent),
      m_service(std::move(service))
{
    mapStateToViewState();
}

void PushNotificationService::setViewState(PushNotificationViewState viewState)
{
    m_viewState = std::move(viewState);
    Q_EMIT viewStateChanged();
}

void PushNotificationService::mapStateToViewState()
{
    // A second connection would write viewState twice for each state.
    if (m_viewStateMapping)
        return;
    const auto map = [this] { setViewState(PushNotificationViewState::fromState(state())); };
    m_viewStateMapping = connect(this, &StateMachineServiceBase::stateChanged, this, map);
    cancellables().append(m_viewStateMapping);
    // The connection reports only later changes, so the current state is mapped by hand.
    map();
}

void PushNotificationService::reset()
{
    // Raised before the calls are cancelled, so an answer arriving during the cancelling is
    // already out of date.
    ++m_generation;
    StateMachineServiceBase::reset();
    // Every subscription is ended now.
    cancellables().clear();
    // Emptied so that mapStateToViewState can connect again. Until then the failure sent below
    // moves only the machine and is not shown in viewState.
    m_viewStateMapping = {};
    // Left in loading, the list would refuse every later request of a page that shows it again.
    if (state().currentCase() == PushNotificationMachine::Case::loading)
        send(Command::feedback(PushNotificationMachine::Feedback::FETCH_REQUEST_FAILURE(
            RequestError::unknown.localizedDescription())));
}

// Answers reach the machine only through send; the returned future carries no result. An
// UpdateData effect must hold its payload in effect.update.
QFuture<void> PushNotificationService::effectHandler(const PushNotificationMachine::Effect& effect)
{
    using Feedback = PushNotificationMachine::Feedback;
    switch (effect.kind) {
    case PushNotificationMachine::Effect::Kind::FetchData:
        return whenAnswered(
            m_service->getUserDeviceTokens(),
            [this](const tl::expected<QList<UserDeviceToken>, RequestError>& reply) {
                send(Command::feedback(
                    reply ? Feedback::FETCH_REQUEST_SUCCESS(sortedDeviceTokens(*reply))
                          : Feedback::FETCH_REQUEST_FAILURE(reply.error().localizedDescription())));
            });
    case PushNotificationMachine::Effect::Kind::UpdateData:
        // The reply's body says nothing the refetch that follows does not.
        return whenAnswered(m_service->updateDeviceToken(*effect.update),
                            [this](const tl::expected<QByteArray, RequestError>& reply) {
                                send(Command::feedback(reply ? Feedback::UPDATE_REQUEST_SUCCESS()
                                                             : Feedback::UPDATE_REQUEST_FAILURE(
                                                                   reply.error().localizedDescription())));
                            });
    case PushNotificationMachine::Effect::Kind::DeleteData:
        // A device is never removed from here.
        break;
    }
    // DeleteData ends here with a finished future and sends no feedback.
    return QtFuture::makeReadyFuture();
}

} // namespace kairu
