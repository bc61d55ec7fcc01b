/*
 * Turns page actions, network reports and authorisation signals into inputs for a list state
 * machine, and answers the machine's effects with calls to the Slack service. Requests go in
 * through send(); effectHandler() makes the matching call, and its reply goes back in as feedback.
 * Each state change is then copied into the view state the page reads. Calls made for effects
 * carry the generation they began in, which reset() raises to make late replies harmless.
 * Registering a token goes around the machine.
 */
#include "app/guards/SettingSlackBlockerViewModel.h"

#include "app/design/types/ToastManagable.h"
#include "app/guards/KairuSlackServicable.h"
#include "app/guards/types/StreamAndYieldable.h"
#include "app/sync/Reachable.h"
#include "platform/time/WhenFinished.h"

namespace kairu {

namespace {
using Command = SlackMachine::Command;
using Feedback = SlackMachine::Feedback;
using Input = SlackMachine::Input;
} // namespace

template <typename T, typename Handler>
QFuture<void> SettingSlackBlockerViewModel::whenAnswered(QFuture<T> call, Handler handle)
{
    // A reply to a request made before a reset is dropped: the page that asked is gone.
    return kairu::whenAnswered(std::move(call), this,
                               [this, generation = m_generation, handle = std::move(handle)](const T& reply) {
                                   // The number was copied when the call was made: a call from
                                   // generation 0 answered after one reset() compares 0 with 1, so
                                   // its handler is skipped and sends neither feedback nor a
                                   // toast.
                                   if (generation == m_generation)
                                       handle(reply);
                               });
}

SettingSlackBlockerViewModel::SettingSlackBlockerViewModel(Services services, QObject* parent)
    : StateMachineService<SlackMachine>(SlackMachine::idle(), parent), m_slackService(services.slackService),
      m_toasts(services.toasts), m_reachable(&services.reachable)
{
    // Bound to this model, not kept with the cancellables: it outlives onDisappear() and ends with the
    // model. The value of the moment comes too, on the next turn, so a model made online loads by itself.
    connect(m_reachable, &Reachable::onlineStatusChanged, this, &SettingSlackBlockerViewModel::onOnlineStatus,
            Qt::QueuedConnection);
    // The status is read now but handled once the event loop runs, after the constructor has
    // finished.
    QMetaObject::invokeMethod(
        this, [this, status = m_reachable->onlineStatus()] { onOnlineStatus(status); }, Qt::QueuedConnection);

    // Kept with the cancellables, so it ends at reset(); the view state then keeps its last value.
    cancellables().append(connect(this, &StateMachineServiceBase::stateChanged, this,
                                  [this] { setViewState(SlackViewState::fromState(state())); }));
    listenToSlackLoadStream(services.slackLoadListener);
}

void SettingSlackBlockerViewModel::setViewState(const SlackViewState& viewState)
{
    // Stored before the signal, so a slot that calls viewState() already reads the new value.
    m_viewState = viewState;
    Q_EMIT viewStateChanged(m_viewState);
}

void SettingSlackBlockerViewModel::onOnlineStatus(const QString& status)
{
    // Going offline sends nothing, so the list on show stays as it is.
    if (status == u"online")
        load();
}

void SettingSlackBlockerViewModel::load()
{
    send(Command::input(Input::FETCH_REQUEST()));
}

void SettingSlackBlockerViewModel::updateSlack(const UpdateSlackArguments& arguments)
{
    send(Command::input(Input::UPDATE_REQUEST(arguments)));
}

void SettingSlackBlockerViewModel::deleteSlack(const QString& teamId)
{
    send(Command::input(Input::DELETE_REQUEST(teamId)));
}

QFuture<tl::expected<void, RequestError>>
SettingSlackBlockerViewModel::registerSlackToken(const QString& token)
{
    // The continuation touches no member, so it does not depend on this model or its generation: a
    // reset() does not drop the answer.
    return m_slackService.registerSlackToken(token).then(
        [](const tl::expected<QByteArray, RequestError>& reply) -> tl::expected<void, RequestError> {
            if (!reply)
                return tl::unexpected(reply.error());
            return {};
        });
}

void SettingSlackBlockerViewModel::listenToSlackLoadStream(StreamAndYieldable& slackStream)
{
    // A task like the effects, so reset() ends it with them.
    startEffect([this, stream = &slackStream] { return stream->listen(this, [this] { load(); }); });
}

void SettingSlackBlockerViewModel::reset()
{
    // Raised first, so a reply that comes in while the base class cancels the effects already
    // counts as old.
    ++m_generation;
    StateMachineServiceBase::reset();
}

// Each case starts one service call and reports its outcome with send(), as success or failure;
// without that feedback the machine would not learn that the request has ended.
QFuture<void> SettingSlackBlockerViewModel::effectHandler(const SlackMachine::Effect& effect)
{
    switch (effect.kind) {
    case SlackMachine::Effect::Kind::FetchData:
        return whenAnswered(
            m_slackService.getSlack(), [this](const tl::expected<QList<SlackSchema>, RequestError>& reply) {
                if (reply) {
                    send(Command::feedback(Feedback::FETCH_REQUEST_SUCCESS(*reply)));
                    return;
                }
                // The server's own words: shown as they stand, never looked up.
                const QString description = reply.error().localizedDescription();
                m_toasts.add(ToastMessage{std::nullopt, DisplayText::verbatim(description), {}});
                send(Command::feedback(Feedback::FETCH_REQUEST_FAILURE(description)));
            });
    case SlackMachine::Effect::Kind::UpdateData: {
        // An UpdateData effect must carry its arguments, as a DeleteData effect must carry its
        // team id. The reference is used only before this method returns, while `effect` still
        // exists; the reply handler captures just `this`.
        const UpdateSlackArguments& arguments = *effect.update;
        return whenAnswered(
            m_slackService.updateSlack(arguments.teamId, UpdateSlackPayload{arguments.isEnabled}),
            [this](const tl::expected<QByteArray, RequestError>& reply) {
                send(Command::feedback(
                    reply ? Feedback::UPDATE_REQUEST_SUCCESS()
                          : Feedback::UPDATE_REQUEST_FAILURE(reply.error().localizedDescription())));
            });
    }
    case SlackMachine::Effect::Kind::DeleteData:
        return whenAnswered(m_slackService.deleteSlack(*effect.deletion),
                            [this](const tl::expected<QByteArray, RequestError>& reply) {
                                send(Command::feedback(reply ? Feedback::DELETE_REQUEST_SUCCESS()
                                                             : Feedback::DELETE_REQUEST_FAILURE(
                                                                   reply.error().localizedDescription())));
                            });
    }
    // Reached only for a kind that no case names; the finished future leaves nothing to wait for.
    return QtFuture::makeReadyFuture();
}

} // namespace kairu
