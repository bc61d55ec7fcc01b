/*
 * Carries out the newsletter machine's effects as server calls and feeds the answers back to it as
 * commands. effectHandler() starts the call and whenAnswered() attaches the handler that sends the
 * feedback. The two share a generation number with reset(), which raises it so that answers to
 * earlier calls no longer reach the machine.
 */
#include "app/account/NewsletterMachineService.h"

#include "app/account/KairuNewsletterRepositable.h"
#include "platform/time/WhenFinished.h"

namespace kairu {

// The number is copied when the call is made: a request sent at generation 3 and answered after a
// reset finds 4 and is ignored. The call itself is not cancelled, so a switch already sent may
// still take effect on the server.
template <typename T, typename Handler>
QFuture<void> NewsletterMachineService::whenAnswered(QFuture<T> call, Handler handle)
{
    // Through a watcher this service owns: the screen that owns it may go while a reply is on its way. A
    // reply to a request made before a reset is dropped.
    return kairu::whenAnswered(std::move(call), this,
                               [this, generation = m_generation, handle = std::move(handle)](const T& reply) {
                                   if (generation == m_generation)
                                       handle(reply);
                               });
}

NewsletterMachineService::NewsletterMachineService(KairuNewsletterRepositable& newsletterService,
                                                   QObject* parent)
    : StateMachineService<NewsletterMachine>(NewsletterMachine::idle(), parent),
      m_newsletterService(newsletterService)
{
}

void NewsletterMachineService::reset()
{
    // Raised before the base class resets, so a call started during that reset already carries the
    // new number.
    ++m_generation;
    StateMachineServiceBase::reset();
}

QFuture<void> NewsletterMachineService::effectHandler(const NewsletterMachine::Effect& effect)
{
    using Command = NewsletterMachine::Command;
    using Feedback = NewsletterMachine::Feedback;
    switch (effect.kind) {
    case NewsletterMachine::Effect::Kind::FetchData:
        return whenAnswered(m_newsletterService.getNewsletter(),
                            [this](const tl::expected<QList<Newsletter>, RequestError>& reply) {
                                send(Command::feedback(reply ? Feedback::FETCH_REQUEST_SUCCESS(*reply)
                                                             : Feedback::FETCH_REQUEST_FAILURE(
                                                                   reply.error().localizedDescription())));
                            });
    case NewsletterMachine::Effect::Kind::UpdateData: {
        // An UpdateData effect must carry its argument; it is read here without a check. The
        // reference is used only before returning, never in the handler.
        const UpdateSubscriptionArgument& argument = *effect.update;
        auto call = argument.subscribed ? m_newsletterService.subscribeNewsletter(argument.token)
                                        : m_newsletterService.unsubscribeNewsletter(argument.token);
        return whenAnswered(std::move(call), [this](const tl::expected<QByteArray, RequestError>& reply) {
            // The feedback names no newsletter and drops the reply body, so the machine has to
            // know which switch it asked for.
            send(Command::feedback(
                reply ? Feedback::UPDATE_REQUEST_SUCCESS()
                      : Feedback::UPDATE_REQUEST_FAILURE(reply.error().localizedDescription())));
        });
    }
    case NewsletterMachine::Effect::Kind::DeleteData:
        // A newsletter cannot be removed; nothing sends this.
        break;
    }
    return QtFuture::makeReadyFuture();
}

} // namespace kairu
