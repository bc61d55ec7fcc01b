#pragma once

#include "app/account/AuthManager.h"
#include "app/automation/SlackCallbackCompletable.h"
#include "app/automation/URLSchemeHandlers.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/NavigationManagable.h"
#include "app/shell/types/MockWindowManager.h"

#include <QDesktopServices>
#include <QObject>
#include <QPromise>

namespace kairu::test {

// The timer's commands as names, in order; refuses every command while `refusing` is set. A pause flips
// the state the handler reads afterwards.
class RecordingTimerService final : public SessionTimerServicable
{
public:
    using SessionTimerServicable::startBreak;
    using SessionTimerServicable::stopWorking;

    explicit RecordingTimerService(MockSessionProvider& store) : m_store(store) {}

    // The parameters are kept before the refusal is decided, so `lastStart` is set even when the
    // command fails.
    SessionCommandResult startSession(const StartSessionParams& params) override
    {
        lastStart = params;
        return record(QStringLiteral("startSession"));
    }
    SessionCommandResult startPreviousSession() override
    {
        return record(QStringLiteral("startPreviousSession"));
    }
    // Overriding one overload hides others of the same name in the base class, which the using
    // declarations above make callable again. startBreak needs the same.
    SessionCommandResult stopWorking(const StopWorkingParams& payload) override
    {
        return record(payload.skipReflection ? QStringLiteral("stopWorking(skip)")
                                             : QStringLiteral("stopWorking"));
    }
    SessionCommandResult abandonSession() override { return record(QStringLiteral("abandonSession")); }
    SessionCommandResult incrementBy5() override { return record(QStringLiteral("incrementBy5")); }
    SessionCommandResult decrementBy5() override { return record(QStringLiteral("decrementBy5")); }
    SessionCommandResult repeatSession() override { return record(QStringLiteral("repeatSession")); }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override
    {
        return record(QStringLiteral("updateActiveSession"));
    }
    SessionCommandResult skipBreathe() override { return record(QStringLiteral("skipBreathe")); }
    SessionCommandResult startBreak(const TakeRestParams& payload) override
    {
        return record(payload.title || payload.totalSecond ? QStringLiteral("startBreak(payload)")
                                                           : QStringLiteral("startBreak"));
    }
    SessionCommandResult togglePause() override
    {
        auto result = record(QStringLiteral("togglePause"));
        // A refused toggle leaves the state alone. Otherwise a paused session resumes, and
        // whatever other state the store holds becomes paused.
        if (result)
            m_store.setState(m_store.state() == SessionState::session_paused ? SessionState::session
                                                                             : SessionState::session_paused);
        return result;
    }

    QStringList commands;
    std::optional<StartSessionParams> lastStart;
    bool refusing = false;

private:
    SessionCommandResult record(const QString& command)
    {
        // The name is logged before the refusal, so `commands` lists attempts and not just
        // successes.
        commands.append(command);
        if (refusing)
            return tl::unexpected(
                SessionTransitionError::message({QStringLiteral("$invalid_action_current_status"), {}}));
        return {};
    }

    // Not owned: the provider must outlive this service.
    MockSessionProvider& m_store;
};

class RecordingAuthManager final : public AuthManager
{
public:
    bool isLoggedIn() const override { return loggedIn; }
    quint64 signInGeneration() const override { return 0; }
    // Only notes the password; `loggedIn` changes when the test sets it.
    void requestLogin(const QString& password) override { passwords.append(password); }

    bool loggedIn = false;
    QStringList passwords;
};

class RecordingNavigation final : public NavigationManagable, public AlertSummonable
{
public:
    void navigateToActiveMenu(const MainMenuSelector& menu) override { destinations.append(menu); }
    void displayAlert(const std::optional<AlertType>& alert) override
    {
        // A call without an alert adds an empty string, so the list length still equals the number
        // of calls.
        alerts.append(alert ? alert->title().source() : QString());
    }

    QList<MainMenuSelector> destinations;
    QStringList alerts;
};

// A registration the test opens; the server answers at once, with a refusal while `fails` is set.
class RecordingSlack final : public SlackCallbackCompletable
{
public:
    // Taking the registration also closes it: a second call returns false until the test sets
    // `open` again.
    bool takeOpenRegistration() override { return std::exchange(open, false); }
    QFuture<tl::expected<void, QString>> registerSlackToken(const QString& query) override
    {
        queries.append(query);
        // The future is already finished when it is returned, so no event loop is needed to get
        // the answer. Both branches name the full type because the conditional operator needs a
        // common one.
        return QtFuture::makeReadyFuture(
            fails ? tl::expected<void, QString>(tl::unexpected(QStringLiteral("refused")))
                  : tl::expected<void, QString>());
    }
    void teamsChanged() override { ++loads; }

    bool open = false;
    bool fails = false;
    QStringList queries;
    int loads = 0;
};

// Stands in for the desktop's handlers: what the link opener would have opened.
class OpenedLinks : public QObject
{
    Q_OBJECT

public:
    OpenedLinks()
    {
        // URL handlers are registered for the whole process and called by name, so `open` must
        // remain a slot taking a QUrl. The destructor walks the same list to give the schemes
        // back.
        for (const auto& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedLinks() override
    {
        for (const auto& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

private:
    static QStringList schemes()
    {
        // The list goes beyond the callback schemes of the fixture, so an unexpected link such as
        // a mailto one is recorded too. A scheme left out here would go to the real desktop.
        return {QStringLiteral("http"),   QStringLiteral("https"),  QStringLiteral("shortcuts"),
                QStringLiteral("kairu"),  QStringLiteral("mailto"), QStringLiteral("javascript"),
                QStringLiteral("raycast")};
    }
};

// The handler over recording services, with "shortcuts" as the build's extra callback scheme.
struct URLSchemeFixture
{
    // Declared before `timer`, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    MockSessionProvider store{SessionState::session};
    RecordingTimerService timer{store};
    RecordingAuthManager auth;
    RecordingNavigation navigation;
    RecordingToastManager toasts;
    RecordingInstrumentation instr;
    RecordingSlack slack;
    std::shared_ptr<MockWindowManager> window = std::make_shared<MockWindowManager>();
    // Declared last because its initializer uses the members above. `navigation` is passed twice
    // since it implements both the navigation and the alert interface.
    URLSchemeHandlers handlers{{slack, auth, navigation, navigation, toasts, instr, timer, store},
                               window,
                               {QStringLiteral("kairu"), {QStringLiteral("shortcuts")}}};
};

} // namespace kairu::test
