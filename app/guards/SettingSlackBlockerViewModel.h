#pragma once

#include "app/account/types/RequestError.h"
#include "app/guards/types/SlackSchema.h"
#include "app/guards/types/UpdateSlackArguments.h"
#include "app/model/statemachine/FetchArrayViewState.h"
#include "app/model/statemachine/FetcherArrayMachine.h"
#include "app/model/statemachine/StateMachineService.h"

#include <tl/expected.hpp>

namespace kairu {

class KairuSlackServicable;
class Reachable;
class StreamAndYieldable;
class ToastManagable;

using SlackMachine = FetcherArrayMachine<SlackSchema, UpdateSlackArguments, QString>;
using SlackViewState = FetchArrayViewState<SlackSchema, UpdateSlackArguments, QString>;

// The Slack page's state: the teams connected to the account as a list machine whose effects go to the
// server. Loads again by itself when a Slack authorisation completes (the load stream) and whenever the
// network comes back. Only a failed fetch is told to the user, in a toast with the server's text as it
// stands; an update or removal is always followed by a fresh fetch. GUI thread only.
class SettingSlackBlockerViewModel final : public StateMachineService<SlackMachine>
{
    Q_OBJECT
    Q_PROPERTY(kairu::SlackViewState viewState READ viewState WRITE setViewState NOTIFY viewStateChanged)

public:
    struct Services
    {
        KairuSlackServicable& slackService;
        Reachable& reachable;
        StreamAndYieldable& slackLoadListener;
        // The main window's toast queue.
        ToastManagable& toasts;
    };

    explicit SettingSlackBlockerViewModel(Services services, QObject* parent = nullptr);

    const SlackViewState& viewState() const { return m_viewState; }
    // Announces every assignment.
    void setViewState(const SlackViewState& viewState);
    Reachable& reachable() const { return *m_reachable; }

    void load();
    void updateSlack(const UpdateSlackArguments& arguments);
    void deleteSlack(const QString& teamId);
    // Hands the authorisation's query to the server; leaves the list alone.
    QFuture<tl::expected<void, RequestError>> registerSlackToken(const QString& token);
    // Takes each signal of `slackStream` as a request to load; ends with `reset()`.
    void listenToSlackLoadStream(StreamAndYieldable& slackStream);

    // Cancels the running effects and the stream listener and stops following the state; a reply that
    // arrives afterwards is dropped.
    void reset();
    void onDisappear() { reset(); }

Q_SIGNALS:
    void viewStateChanged(const kairu::SlackViewState& viewState);

protected:
    QFuture<void> effectHandler(const SlackMachine::Effect& effect) override;

private:
    template <typename T, typename Handler> QFuture<void> whenAnswered(QFuture<T> call, Handler handle);
    void onOnlineStatus(const QString& status);

    KairuSlackServicable& m_slackService;
    ToastManagable& m_toasts;
    SlackViewState m_viewState;
    Reachable* m_reachable;
    quint64 m_generation = 0;
};

} // namespace kairu

Q_DECLARE_METATYPE(kairu::SlackViewState)
