#pragma once

#include "app/account/Newsletter.h"
#include "app/model/statemachine/FetchArrayViewState.h"
#include "app/model/statemachine/FetcherArrayMachine.h"
#include "app/model/statemachine/StateMachineService.h"

namespace kairu {

class KairuNewsletterRepositable;

using NewsletterMachine = FetcherArrayMachine<Newsletter, UpdateSubscriptionArgument, QString>;
using NewsletterViewState = FetchArrayViewState<Newsletter, UpdateSubscriptionArgument, QString>;

// The newsletters offered to the signed-in user, as a list machine whose effects go to the server. The list
// changes only by a fetch: after a switch, whatever its outcome, the list is fetched again, so a refused
// switch shows its old value again with no message. GUI thread only.
class NewsletterMachineService final : public StateMachineService<NewsletterMachine>
{
    Q_OBJECT

public:
    // Starts idle with an empty list.
    explicit NewsletterMachineService(KairuNewsletterRepositable& newsletterService,
                                      QObject* parent = nullptr);

    // Cancels the running effects: a reply that arrives afterwards is dropped.
    void reset();
    void onDisappear() { reset(); }

protected:
    QFuture<void> effectHandler(const NewsletterMachine::Effect& effect) override;

private:
    // `handle` runs on this thread with the reply, unless a reset came in between.
    template <typename T, typename Handler> QFuture<void> whenAnswered(QFuture<T> call, Handler handle);

    KairuNewsletterRepositable& m_newsletterService;
    quint64 m_generation = 0;
};

} // namespace kairu
