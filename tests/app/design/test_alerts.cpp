/*
 * Checks alerts from their identity to the effect of pressing their buttons. An AlertType is the
 * description of an alert; render() turns it into an Alert with texts and buttons, using the
 * services it is given. The Services struct supplies fakes that record calls, so a test renders an
 * alert, presses a button by its role and reads what the fakes received. Table tests hold
 * factories that build the alert inside the test and compare a short text form of the result. Some
 * effects arrive a turn of the event loop later, so those tests poll first and then check that
 * nothing more follows.
 */
#include "app/account/types/AuthMachineCommand.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/AlertRender.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/notify/types/NotificationProvider.h"
#include "app/settings/AppStateFixture.h"
#include "platform/defaults/InMemoryRepository.h"

#include <QDesktopServices>
#include <QPromise>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace kairu;
using Make = std::function<AlertType()>;
using K = AlertType::Kind;

// QFETCH and addColumn need these types known to the meta-type system. Rows store a factory and
// not a finished alert, so AlertType itself needs no such declaration.
Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Keeps commands in the order they were sent and acts on none of them.
struct RecordingAccount final : AuthMachineSendable
{
    void send(const AuthMachineCommand& command) override { commands.append(command); }
    QList<AuthMachineCommand> commands;
};

// Deletions are answered when the test says so, as the store answers after its worker wrote.
struct RecordingCalendar final : NullCalendarManager
{
    QFuture<tl::expected<void, CalendarStoreError>> deleteUserCalendarEvent(const CalendarEvent& event,
                                                                            CalendarSpan span) override
    {
        // Recorded before any answer exists, so a test can see the request while the deletion is
        // still pending.
        deleted.append({event, span});
        // Each call makes a new promise that replaces the previous one, so answerDeletion()
        // answers the latest deletion. The future is started but unfinished when the caller gets
        // it.
        answer = std::make_shared<QPromise<tl::expected<void, CalendarStoreError>>>();
        answer->start();
        return answer->future();
    }
    // Needs a preceding deleteUserCalendarEvent(), because answer is null until then. Call it once
    // per deletion, since it finishes the promise.
    void answerDeletion()
    {
        if (refusal)
            answer->addResult(tl::unexpected(CalendarStoreError{*refusal}));
        else
            answer->addResult(tl::expected<void, CalendarStoreError>());
        answer->finish();
    }
    void openOSSettingCalendarPage() override { ++settingsOpened; }

    // Read when the answer is given, not when the deletion is asked for. Without a value the
    // deletion succeeds; with one, its text becomes the error.
    std::optional<QString> refusal;
    std::shared_ptr<QPromise<tl::expected<void, CalendarStoreError>>> answer;
    QList<QPair<CalendarEvent, CalendarSpan>> deleted;
    int settingsOpened = 0;
};

// An event of the store with an identifier (empty before its first save) and a title.
CalendarEvent calendarEvent(const QString& eventIdentifier, const QString& title = {})
{
    CalendarEvent event;
    event.eventIdentifier = eventIdentifier;
    event.title = title;
    return event;
}

// Answers with futures that are already finished, so any delay a test sees comes from how the
// caller continues and not from this fake.
struct FakeNotifications final : NotificationProvider
{
    QFuture<void> reinvalidate() override { return QtFuture::makeReadyFuture(); }
    QFuture<bool> requestNotificationAuthorization() override
    {
        ++requests;
        return QtFuture::makeReadyFuture(granted);
    }
    QFuture<void> registerForRemoteNotification() override
    {
        ++registrations;
        return QtFuture::makeReadyFuture();
    }
    // Refusal is the default; a test that wants permission has to set this before pressing the
    // button.
    bool granted = false;
    int requests = 0;
    int registrations = 0;
};

// Opens no browser: the links the alerts open land here.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Must be a slot, because QDesktopServices calls its URL handler by method name.
    void open(const QUrl& url) { opened.append(url); }
};

// Every test starts from a first launch.
AppState& freshAppState(test::AppStateFixture& state)
{
    // The stored defaults are cleared before the state is built, so that nothing an earlier test
    // saved can be read into it.
    test::AppStateFixture::clearDefaults();
    return state.make();
}

// Everything needed to render an alert, built anew by each test that presses or renders. The order
// of the members matters: appState is made from state, and services refers to the fakes, so both
// must come after what they use. The update callback captures this, so an object must stay where
// it was created and not be copied or moved.
struct Services
{
    test::AppStateFixture state;
    AppState& appState = freshAppState(state);
    RecordingInstrumentation instr;
    RecordingAccount account;
    RecordingCalendar calendar;
    FakeNotifications notifications;
    RecordingToastManager toasts;
    InMemoryRepository<double> lastChecked{0, 0};
    int updateClicks = 0;
    AlertServices services{
        instr,       account,    calendar, appState, notifications, toasts, [this] { ++updateClicks; },
        lastChecked, state.clock};

    Alert render(const AlertType& alert, int itemsToSync = 0) const
    {
        // The namespace is spelled out because the member function of the same name would
        // otherwise hide the free one.
        return kairu::render(alert, services, itemsToSync);
    }
};

// A text as the table writes it: a key as itself, its arguments in brackets, text shown as written in quotes.
QString describe(const DisplayText& text)
{
    // The quotes keep text shown as written apart from a key with the same characters: a verbatim
    // $OK gives "$OK" in quotes, the key gives $OK.
    if (text.isVerbatim())
        return u'"' + text.source() + u'"';
    // Shows the key before translation, so the tables do not depend on the wording. Deleting an
    // item named Read gives $are_you_sure_you_want_to_delete %@ [Read].
    return text.arguments().isEmpty() ? text.source()
                                      : text.source() + u" [" + text.arguments().join(u", ") + u']';
}

// "role label", the label "-" when the desktop gives it, "bold" after a bold one.
QStringList describe(const QList<AlertButton>& buttons)
{
    // Keeps the order of the buttons, so the tables check order as well as role and label. For
    // example, a cancel button without a label becomes "cancel -", and a bold default button
    // "default $next bold".
    QStringList out;
    for (const AlertButton& button : buttons) {
        const char* role = button.role == AlertButton::Role::cancel        ? "cancel"
                           : button.role == AlertButton::Role::destructive ? "destructive"
                                                                           : "default";
        out << QString::fromLatin1(role) + u' ' +
                   (button.label ? describe(*button.label) : QStringLiteral("-")) +
                   (button.bold ? QStringLiteral(" bold") : QString());
    }
    return out;
}

// Picks a button: runs its action, if it has one.
void press(const AlertButton& button)
{
    // A button without an action is valid: pressing it does nothing here, which is how a plain
    // cancel passes.
    if (button.action)
        button.action();
}

// Returns the first button with the role. The reference points into the alert, so the alert must
// outlive it; callers therefore keep the rendered alert in a variable.
const AlertButton& buttonWithRole(const Alert& alert, AlertButton::Role role)
{
    for (const AlertButton& button : alert.buttons)
        if (button.role == role)
            return button;
    // Static, so that the reference returned after a failed search stays valid. qFail records the
    // failure but does not leave the test, so the caller goes on with this empty button.
    static const AlertButton none;
    QTest::qFail("no button with that role", __FILE__, __LINE__);
    return none;
}

} // namespace

class TestAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ids_data();
    void ids();
    void equalityIsByIdOnly();
    void render_data();
    void render();
    void namesAndCountsAreFilledInOnce_data();
    void namesAndCountsAreFilledInOnce();
    void deletingACalendarEvent_data();
    void deletingACalendarEvent();
    void logoutSendsLogout();
    void updatePrompt();
    void notificationPermission_data();
    void notificationPermission();
    void calendarSettingsAreOpenedOneTurnLater();
    void calendarButtons();
    void deleteItemCancelClearsTheAlert();
    void builtConfirmationsRunTheirActions();
};

void TestAlerts::initTestCase()
{
    // Translations are needed by the test that compares finished English titles. The other tables
    // compare keys and do not depend on them.
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestAlerts::ids_data()
{
    // The expected ids are written out in full, since equality of alerts rests on them: a change
    // in how an id is put together changes which alerts count as the same.
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("id");
    QTest::newRow("message") << Make([] { return AlertType::genericMessage(QStringLiteral("$t")); })
                             << "genericError_$t";
    // The id is made of the title and the action label. The subtitle $s does not appear in it.
    QTest::newRow("message with action") << Make([] {
        return AlertType::genericMessageWithAction(QStringLiteral("$t"), QStringLiteral("$s"),
                                                   QStringLiteral("$go"), {});
    }) << "genericError_$t_$go";
    // Gives the same id as the row before: the cancel label $no has no part in it, so these two
    // alerts would compare equal.
    QTest::newRow("message with action and cancel") << Make([] {
        return AlertType::genericMessageWithActionAndCancel(QStringLiteral("$t"), QStringLiteral("$go"), {},
                                                            QStringLiteral("$no"), {});
    }) << "genericError_$t_$go";
    QTest::newRow("error with description") << Make([] {
        return AlertType::genericError(QStringLiteral("$t"), DisplayText(QStringLiteral("$d")));
    }) << "genericError_$t_$d";
    // The separator stays when the description is missing, so the id ends in an underscore and
    // differs from the one with a description.
    QTest::newRow("error without description")
        << Make([] { return AlertType::genericError(QStringLiteral("$t")); }) << "genericError_$t_";
    // Here no underscore stands between the prefix and the title, and the description is wrapped
    // as Optional("...") or written as nil when absent.
    QTest::newRow("destructive error with description") << Make([] {
        return AlertType::genericDestructiveErrorWithAction(QStringLiteral("$t"),
                                                            DisplayText(QStringLiteral("$d")), {});
    }) << "genericDestructiveErrorWithAction$t_Optional(\"$d\")";
    QTest::newRow("destructive error without description") << Make([] {
        return AlertType::genericDestructiveErrorWithAction(QStringLiteral("$t"), std::nullopt, {});
    }) << "genericDestructiveErrorWithAction$t_nil";
    QTest::newRow("discard changes") << Make([] { return AlertType::confirmCancelChanges({}); })
                                     << "confirmCancelChanges";
    QTest::newRow("delete item, whatever its name")
        << Make([] { return AlertType::deleteItem(QStringLiteral("Read"), {}); }) << "deleteSession";
    // The id is built from the event's identifier and not from its title, so two events with the
    // same title remain distinct.
    QTest::newRow("delete calendar event") << Make([] {
        return AlertType::deleteCalendarEvent(calendarEvent(QStringLiteral("E-1"), QStringLiteral("Standup")),
                                              {});
    }) << "deleteCalEventOptional(\"E-1\")";
    // An empty identifier is written as nil, so unsaved events share one id whatever their titles.
    QTest::newRow("delete unsaved calendar event") << Make([] {
        return AlertType::deleteCalendarEvent(calendarEvent(QString(), QStringLiteral("Standup")), {});
    }) << "deleteCalEventnil";
    // For these kinds the id is the bare name, which also serves as the row's tag.
    for (const auto& [kind, name] :
         {std::pair{K::logout, "logout"},
          {K::newUpdate, "newUpdate"},
          {K::showNotificationInitialAlert, "showNotificationInitialAlert"},
          {K::appleCalendarPromptToDelete, "appleCalendarPromptToDelete"},
          {K::appleCalendarNeedAtLeastOneICloud, "appleCalendarNeedAtLeastOneICloud"},
          {K::appleCalendarSyncing, "appleCalendarSyncing"},
          {K::appleCalendarSyncSuccess, "appleCalendarSyncSuccess"},
          {K::giveKairuPermissionToAccessCalendar, "giveKairuPermissionToAccessCalendar"},
          {K::giveFullAccessToCalendar, "giveFullAccessToCalendar"}})
        QTest::newRow(name) << Make([kind = kind] { return AlertType::plain(kind); })
                            << QString::fromLatin1(name);
}

void TestAlerts::ids()
{
    QFETCH(Make, make);
    QFETCH(QString, id);
    QCOMPARE(make().id(), id);
}

void TestAlerts::equalityIsByIdOnly()
{
    // Counts runs of the callbacks given to the alerts. Staying at 0 shows that building and
    // comparing alerts runs none of them.
    int ran = 0;
    // Different names and different actions still compare equal, because both ids are
    // deleteSession.
    QVERIFY(AlertType::deleteItem(QStringLiteral("Read"), [&] { ++ran; }) ==
            AlertType::deleteItem(QStringLiteral("Write"), {}));
    // Subtitle and action differ while title and label agree, so both ids are genericError_$t_$go.
    QVERIFY(AlertType::genericMessageWithAction(QStringLiteral("$t"), QStringLiteral("$a"),
                                                QStringLiteral("$go"), {}) ==
            AlertType::genericMessageWithAction(QStringLiteral("$t"), std::nullopt, QStringLiteral("$go"),
                                                [&] { ++ran; }));
    // The ids are genericError_$t_$d and genericError_$t_, so a missing description makes a
    // different alert.
    QVERIFY(!(AlertType::genericError(QStringLiteral("$t"), DisplayText(QStringLiteral("$d"))) ==
              AlertType::genericError(QStringLiteral("$t"))));
    QVERIFY(!(AlertType::logout() == AlertType::newUpdate()));
    QVERIFY(!(AlertType::deleteCalendarEvent(calendarEvent(QStringLiteral("A")), {}) ==
              AlertType::deleteCalendarEvent(calendarEvent(QStringLiteral("B")), {})));
    QCOMPARE(ran, 0);
}

void TestAlerts::render_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("title");
    // Null and empty mean different things in this column: QString() expects no message at all,
    // while "" expects a message that is present but empty.
    QTest::addColumn<QString>("message"); // a null string: no message line
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("message") << Make([] { return AlertType::genericMessage(QStringLiteral("$t")); }) << "$t"
                             << QString() << QStringList{"cancel $OK"};
    QTest::newRow("message with action") << Make([] {
        return AlertType::genericMessageWithAction(QStringLiteral("$t"), QStringLiteral("$s"),
                                                   QStringLiteral("$go"), {});
    }) << "$t"
                                         << "$s" << QStringList{"default $go"};
    QTest::newRow("message with action, no subtitle") << Make([] {
        return AlertType::genericMessageWithAction(QStringLiteral("$t"), std::nullopt, QStringLiteral("$go"),
                                                   {});
    }) << "$t" << QString() << QStringList{"default $go"};
    QTest::newRow("message with action and cancel") << Make([] {
        return AlertType::genericMessageWithActionAndCancel(QStringLiteral("$t"), QStringLiteral("$go"), {},
                                                            QStringLiteral("$no"), {});
    }) << "$t" << QString() << QStringList{"default $go", "cancel $no"};
    QTest::newRow("error with description: one OK") << Make([] {
        return AlertType::genericError(QStringLiteral("$t"), DisplayText(QStringLiteral("$d")));
    }) << "$t"
                                                    << "$d" << QStringList{"cancel $OK"};
    // An empty list is the expected result here: render() adds no button of its own, unlike the
    // row above, which has an explicit $OK.
    QTest::newRow("error without description: the desktop's OK")
        << Make([] { return AlertType::genericError(QStringLiteral("$t")); }) << "$t" << QString()
        << QStringList{};
    // The absent description becomes an empty message and not a missing one, hence "" where the
    // other rows without a message have QString().
    QTest::newRow("destructive error without description: empty message")
        << Make([] {
               return AlertType::genericDestructiveErrorWithAction(QStringLiteral("$t"), std::nullopt, {});
           })
        << "$t"
        << "" << QStringList{"destructive $remove", "cancel -"};
    QTest::newRow("discard changes") << Make([] { return AlertType::confirmCancelChanges({}); })
                                     << "$change_leave_title"
                                     << "$change_leave_subtitle"
                                     << QStringList{"cancel $cancel",
                                                    "destructive $change_leave_primary_action"};
    QTest::newRow("delete item") << Make([] { return AlertType::deleteItem(QStringLiteral("Read"), {}); })
                                 << "$are_you_sure_you_want_to_delete %@ [Read]" << QString()
                                 << QStringList{"destructive $yes_delete_it", "cancel -"};
    QTest::newRow("delete calendar event") << Make([] {
        return AlertType::deleteCalendarEvent(calendarEvent(QStringLiteral("E"), QStringLiteral("Standup")),
                                              {});
    }) << "$are_you_sure_you_want_to_delete %@ [Standup]"
                                           << QString()
                                           << QStringList{"destructive $yes_delete_it", "cancel -"};
    // render() in the test passes no count, so the default of 0 is used and shows up as the
    // argument [0].
    QTest::newRow("logout with nothing unsynced still counts")
        << Make(AlertType::logout) << "$items_are_unsynced %lld [0]"
        << "$are_you_sure_logout_details" << QStringList{"destructive $yes_logout", "cancel $cancel_logout"};
    QTest::newRow("update") << Make(AlertType::newUpdate) << "$new_update_is_available"
                            << "$new_update_is_available_details"
                            << QStringList{"default $update", "cancel $later"};
    QTest::newRow("notifications") << Make(AlertType::showNotificationInitialAlert) << "$let_kairu_notify_you"
                                   << "$let_kairu_notify_you_details" << QStringList{"default $next bold"};
    QTest::newRow("calendar: delete it yourself")
        << Make(AlertType::appleCalendarPromptToDelete) << "$apple_calendar_prompt_to_delete"
        << "$apple_calendar_prompt_to_delete_details" << QStringList{};
    QTest::newRow("calendar: no cloud calendar")
        << Make(AlertType::appleCalendarNeedAtLeastOneICloud) << "$apple_calendar_icloud_not_found"
        << "$apple_calendar_icloud_not_found_details" << QStringList{"default $OK"};
    QTest::newRow("calendar: syncing") << Make(AlertType::appleCalendarSyncing) << "$apple_calendar_syncing"
                                       << "$apple_calendar_syncing_details" << QStringList{"default $OK"};
    QTest::newRow("calendar: synced")
        << Make(AlertType::appleCalendarSyncSuccess) << "$apple_one_way_calendar_succeed"
        << "$apple_one_way_calendar_succeed_details" << QStringList{};
    QTest::newRow("calendar: permission")
        << Make(AlertType::giveKairuPermissionToAccessCalendar) << "$give_kairu_permission_to_access_calendar"
        << "$you_can_change_the_permission_on_settings_page"
        << QStringList{"default $open_preference", "cancel $OK"};
    // The expected label is OK without the dollar sign, a different key from the $OK used by the
    // other alerts.
    QTest::newRow("calendar: full access uses the bare OK key")
        << Make(AlertType::giveFullAccessToCalendar) << "$give_kairu_permission_to_access_calendar"
        << QString() << QStringList{"default OK", "cancel -"};
}

void TestAlerts::render()
{
    QFETCH(Make, make);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QStringList, buttons);
    Services s;
    const Alert alert = s.render(make());
    QCOMPARE(describe(alert.title), title);
    // Presence is compared on its own first. Comparing texts alone would treat an absent message
    // and an empty one alike, since a null QString equals an empty one.
    QCOMPARE(alert.message.has_value(), !message.isNull());
    if (alert.message)
        QCOMPARE(describe(*alert.message), message);
    QCOMPARE(describe(alert.buttons), buttons);
}

// What a user or the server wrote reaches the screen as written, even when it looks like a key, a format or
// markup; the count is filled in the same way.
void TestAlerts::namesAndCountsAreFilledInOnce_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<int>("itemsToSync");
    QTest::addColumn<QString>("shown");
    // The %1 inside the name would be taken for a placeholder if the finished text were filled in
    // a second time, and the tags would vanish if it were read as markup.
    QTest::newRow("a name holding a placeholder")
        << Make([] { return AlertType::deleteItem(QStringLiteral("50%1 <b>off</b>"), {}); }) << 0
        << "Are you sure you want to delete 50%1 <b>off</b>?";
    // A title that looks like a key must not be translated, so $remove has to appear unchanged.
    QTest::newRow("an event named like a key") << Make([] {
        return AlertType::deleteCalendarEvent(calendarEvent(QStringLiteral("E"), QStringLiteral("$remove")),
                                              {});
    }) << 0 << "Are you sure you want to delete $remove?";
    // Logout takes its number from the count passed to render(): 12 becomes the start of the
    // title.
    QTest::newRow("the unsynced count") << Make(AlertType::logout) << 12 << "12 items are not synced yet";
    QTest::newRow("a server message shown as written")
        << Make([] { return AlertType::genericError(DisplayText::verbatim(QStringLiteral("$OK"))); }) << 0
        << "$OK";
}

void TestAlerts::namesAndCountsAreFilledInOnce()
{
    QFETCH(Make, make);
    QFETCH(int, itemsToSync);
    QFETCH(QString, shown);
    Services s;
    // text() gives the final wording after translation and filling in, where the render() table
    // looks at the key and its arguments.
    QCOMPARE(s.render(make(), itemsToSync).title.text(), shown);
}

void TestAlerts::deletingACalendarEvent_data()
{
    QTest::addColumn<std::optional<QString>>("refusal");
    // An empty optional makes the fake store accept the deletion; a value makes it refuse with
    // that text.
    QTest::newRow("deleted") << std::optional<QString>();
    QTest::newRow("the store refuses") << std::optional<QString>(QStringLiteral("The calendar is read-only"));
}

// The usage event is sent and the alert closes at once, before the store answers; a refusal arriving later
// is reported as a toast, not swallowed.
void TestAlerts::deletingACalendarEvent()
{
    QFETCH(std::optional<QString>, refusal);
    Services s;
    s.calendar.refusal = refusal;
    int dismissed = 0;
    const CalendarEvent event = calendarEvent(QStringLiteral("E-1"), QStringLiteral("Standup"));
    // The callback passed here closes the alert. Counting its calls shows when and how often that
    // happens.
    const Alert alert = s.render(AlertType::deleteCalendarEvent(event, [&] { ++dismissed; }));

    press(buttonWithRole(alert, AlertButton::Role::destructive));
    QCOMPARE(s.instr.events.size(), 1);
    QVERIFY(s.instr.events[0].first == UsageInstrumentation::EventName::DeleteCalendar);
    QCOMPARE(s.calendar.deleted.size(), 1);
    QCOMPARE(s.calendar.deleted[0].first, event);
    QVERIFY(s.calendar.deleted[0].second == CalendarSpan::thisEvent);
    // The fake store has not answered yet, so a count of 1 shows that closing does not wait for
    // the deletion to finish.
    QCOMPARE(dismissed, 1);
    QVERIFY(s.toasts.messages().isEmpty());
    // From here on the result is known to the store, and a refusal can reach the toasts through
    // the future returned earlier.
    s.calendar.answerDeletion();
    QTRY_COMPARE(s.toasts.messages().size(), refusal ? 1 : 0);
    // With an expected count of 0 the polling check above passes at once. Handling the pending
    // events and comparing again catches a toast that arrives late, or a second one after a
    // refusal.
    QCoreApplication::processEvents();
    QCOMPARE(s.toasts.messages().size(), refusal ? 1 : 0);
    if (refusal) {
        QCOMPARE(s.toasts.messages()[0].title->source(), QStringLiteral("Something went wrong"));
        // The store's own text is the message, below a general title, so the user sees the reason.
        QCOMPARE(s.toasts.messages()[0].message.text(), *refusal);
    }

    // The same rendered alert is used again to test cancel. It closes the alert a second time,
    // making the count 2, and leaves the number of deletions at 1.
    press(buttonWithRole(alert, AlertButton::Role::cancel));
    QCOMPARE(dismissed, 2);
    QCOMPARE(s.calendar.deleted.size(), 1);
}

void TestAlerts::logoutSendsLogout()
{
    Services s;
    const Alert alert = s.render(AlertType::logout(), 3);
    // Cancel is pressed first, while the list is empty, so a logout sent by the wrong button would
    // be noticed.
    press(buttonWithRole(alert, AlertButton::Role::cancel));
    QVERIFY(s.account.commands.isEmpty());
    press(buttonWithRole(alert, AlertButton::Role::destructive));
    // Comparing the whole list also proves that the command is sent once.
    QCOMPARE(s.account.commands, QList{AuthMachineCommand::input(AuthMachineCommand::Input::LOGOUT)});
}

void TestAlerts::updatePrompt()
{
    Services s;
    // The time has a half second on purpose: 1,700,000,123,500 ms must be stored as
    // 1,700,000,123.5 seconds, so both a missing division and a rounded value would fail.
    s.state.clock.set(QDateTime::fromMSecsSinceEpoch(1'700'000'123'500, Qt::UTC));
    const Alert alert = s.render(AlertType::newUpdate());
    // Choosing later stores the current time as the last check and does not start an update.
    press(buttonWithRole(alert, AlertButton::Role::cancel));
    QCOMPARE(s.lastChecked.value, 1'700'000'123.5);
    QCOMPARE(s.updateClicks, 0);
    press(buttonWithRole(alert, AlertButton::Role::default_));
    QCOMPARE(s.updateClicks, 1);
}

void TestAlerts::notificationPermission_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted: registers") << true;
    QTest::newRow("refused: nothing more") << false;
}

void TestAlerts::notificationPermission()
{
    QFETCH(bool, granted);
    Services s;
    s.notifications.granted = granted;
    // This alert has a single button, so the index is enough. The press goes through to the
    // permission request, which the fake answers with granted.
    press(s.render(AlertType::showNotificationInitialAlert()).buttons[0]);
    QCOMPARE(s.notifications.requests, 1);
    QTRY_COMPARE(s.notifications.registrations, granted ? 1 : 0);
    // Needed for the refused row, where the poll for 0 succeeds immediately: a registration still
    // queued would run here and be caught by the comparison below.
    QCoreApplication::processEvents();
    QCOMPARE(s.notifications.registrations, granted ? 1 : 0);
}

void TestAlerts::calendarSettingsAreOpenedOneTurnLater()
{
    Services s;
    const Alert alert = s.render(AlertType::giveKairuPermissionToAccessCalendar());
    // Cancel comes first and must leave the menu alone, since the check below still expects the
    // main page after both presses.
    press(buttonWithRole(alert, AlertButton::Role::cancel));
    press(buttonWithRole(alert, AlertButton::Role::default_));
    // Checked without turning the event loop, so the switch to the settings must not happen inside
    // the button's action itself.
    QCOMPARE(s.appState.activeMenu(), MainMenuSelector::Main());
    QTRY_COMPARE(s.appState.activeMenu(), MainMenuSelector::Settings(PreferenceMenu::Calendar));
}

void TestAlerts::calendarButtons()
{
    Services s;
    LinkCatcher links;
    // Sends https links to the catcher for the length of this press. The handler points to a local
    // object, so it has to be unset before the function ends.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
    press(s.render(AlertType::appleCalendarNeedAtLeastOneICloud()).buttons[0]);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(links.opened, QList<QUrl>{QUrl(cloudCalendarHelpURL)});

    // Full access opens the system's calendar settings through the calendar manager, unlike the
    // permission alert, which goes to the app's own settings page.
    const Alert fullAccess = s.render(AlertType::giveFullAccessToCalendar());
    press(buttonWithRole(fullAccess, AlertButton::Role::cancel));
    // Pressed before the default button, so the 0 belongs to cancel alone and the 1 below to a
    // single opening.
    QCOMPARE(s.calendar.settingsOpened, 0);
    press(buttonWithRole(fullAccess, AlertButton::Role::default_));
    QCOMPARE(s.calendar.settingsOpened, 1);
}

void TestAlerts::deleteItemCancelClearsTheAlert()
{
    Services s;
    int deleted = 0;
    const AlertType alert = AlertType::deleteItem(QStringLiteral("Read"), [&] { ++deleted; });
    // The alert has to be showing first, otherwise the check that cancel clears it would pass
    // without cancel doing anything.
    s.appState.displayAlert(alert);
    const Alert shown = s.render(alert);
    press(buttonWithRole(shown, AlertButton::Role::cancel));
    QVERIFY(!s.appState.alert());
    QCOMPARE(deleted, 0);
    // The rendered alert keeps its actions after the state has dropped it, so the deletion can
    // still be pressed and must run once.
    press(buttonWithRole(shown, AlertButton::Role::destructive));
    QCOMPARE(deleted, 1);
}

void TestAlerts::builtConfirmationsRunTheirActions()
{
    QStringList ran;
    const Alert discard =
        AlertType::generateConfirmCancelChange([&] { ran << "stay"; }, [&] { ran << "discard"; });
    const Alert remove = AlertType::generateDeleteItem(
        QStringLiteral("Read"), [&] { ran << "keep"; }, [&] { ran << "delete"; });
    for (const Alert* alert : {&discard, &remove})
        for (const AlertButton& button : alert->buttons)
            button.action();
    // The order follows the buttons: the discard alert lists cancel first, giving stay then
    // discard, while the delete alert lists the destructive button first, giving delete then keep.
    QCOMPARE(ran, (QStringList{"stay", "discard", "delete", "keep"}));

    Services s;
    const Alert rendered = s.render(AlertType::confirmCancelChanges([&] { ran << "destroyed"; }));
    press(buttonWithRole(rendered, AlertButton::Role::cancel)); // does nothing
    press(buttonWithRole(rendered, AlertButton::Role::destructive));
    QCOMPARE(ran.last(), QStringLiteral("destroyed"));
    // Four entries from the loop and one from the destructive button make 5, so the cancel press
    // added none.
    QCOMPARE(ran.size(), 5);
}

// QDesktopServices belongs to Qt's GUI module, so this test runs with an application object that
// supports it and not with the core-only main.
QTEST_MAIN(TestAlerts)
#include "test_alerts.moc"
