#include "app/account/NewsletterMachineService.h"

#include "app/account/KairuNewsletterRepositable.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>
#include <memory>

namespace kairu {

template <typename T, typename Handler>
QFuture<void> NewsletterMachineService::whenAnswered(QFuture<T> call, Handler handle)
{
    // A watcher rather than a continuation with this as context: the screen that owns this service may go
    // while a reply is on its way, and Qt's continuation asserts when its context dies first. The returned
    // future is cancelled with the service.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> answered = promise->future();
    whenFinished(
        call, this,
        [this, promise, generation = m_generation, handle = std::move(handle)](const QFuture<T>& reply) {
            if (generation == m_generation && reply.resultCount() > 0)
                handle(reply.result());
            promise->finish();
        });
    return answered;
}

NewsletterMachineService::NewsletterMachineService(KairuNewsletterRepositable& newsletterService,
                                                   QObject* parent)
    : StateMachineService<NewsletterMachine>(NewsletterMachine::idle(), parent),
      m_newsletterService(newsletterService)
{
}

void NewsletterMachineService::reset()
{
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
        const UpdateSubscriptionArgument& argument = *effect.update;
        auto call = argument.subscribed ? m_newsletterService.subscribeNewsletter(argument.token)
                                        : m_newsletterService.unsubscribeNewsletter(argument.token);
        return whenAnswered(std::move(call), [this](const tl::expected<QByteArray, RequestError>& reply) {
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
