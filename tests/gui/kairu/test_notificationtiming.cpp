#include "DesktopNotificationsFixture.h"

#include "app/model/Localization.h"
#include "app/notify/types/LocalNotificationType.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/AppSettingTemplate.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "viewtest/ViewTest.h"

#include <QScopeGuard>
#include <QtTest>
#include <ctime>

using namespace kairu;
using namespace kairu::test;
using S = SessionState;

Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

const QRect screen(0, 0, 1440, 900);

void setTimeZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

QDateTime berlin(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone("Europe/Berlin"));
}

// "yyyy-MM-dd 10:00" for each day, counted from `monday`.
QStringList atTen(QDate monday, const QList<int>& days)
{
    QStringList labels;
    for (int day : days)
        labels << monday.addDays(day).toString(u"yyyy-MM-dd"_qs) + u" 10:00"_qs;
    return labels;
}

int shownTitled(const FakeNotificationServer& server, const QString& title)
{
    return int(std::count_if(server.notifications.cbegin(), server.notifications.cend(),
                             [&](const auto& shown) { return shown.summary == title; }));
}

const QString kSessionEnd = localNotificationType::session().id();

} // namespace

// Runs in Berlin time; one test moves to New York and back.
class TestNotificationTiming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { setTimeZone("Europe/Berlin"); }

    // Started on a Monday at 08:00 with the default reminder (Monday to Friday, 10:00) and left running for
    // two weeks with no session: every chosen day rings once at 10:00 local time, except that first Monday,
    // when the app was already in use. What happens on the way neither loses nor repeats one.
    void remindersOverTwoWeeks_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        const QDate spring(2026, 3, 23);  // the clocks go forward on the Sunday
        const QDate autumn(2026, 10, 19); // and back on this one's
        const QList<int> weekdays{1, 2, 3, 4, 7, 8, 9, 10, 11};
        QTest::newRow("spring") << berlin(2026, 3, 23, 8) << QString() << atTen(spring, weekdays);
        QTest::newRow("autumn") << berlin(2026, 10, 19, 8) << QString() << atTen(autumn, weekdays);
        QTest::newRow("restart on Thursday after its reminder")
            << berlin(2026, 3, 23, 8) << u"restart"_qs << atTen(spring, weekdays);
        // On Wednesday after its reminder: Friday off, Saturday on, Wednesday off and on again.
        QTest::newRow("weekday switch")
            << berlin(2026, 10, 19, 8) << u"switch"_qs << atTen(autumn, {1, 2, 3, 5, 7, 8, 9, 10, 12});
        // On Tuesday at 11:00 the computer moves to New York, where Tuesday 10:00 is still ahead.
        QTest::newRow("time-zone change") << berlin(2026, 3, 23, 8) << u"zone"_qs << atTen(spring, weekdays);
    }
    void remindersOverTwoWeeks()
    {
        QFETCH(QDateTime, start);
        QFETCH(QString, change);
        DesktopNotificationsFixture r(start);
        if (!r.ready)
            QSKIP("dbus-daemon is not available or did not start");
        const QString title = localizedString(u"$lets_get_focused"_qs);
        QStringList shown;
        for (int hour = 1; hour <= 14 * 24; ++hour) {
            r.advance(3600);
            r.awaitServer();
            const QString now = r.f.clock->now().toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs);
            for (int i = shownTitled(*r.server, title) - int(shown.size()); i > 0; --i)
                shown << now;
            if (change == u"restart" && hour == 3 * 24 + 3) {
                r.restart();
            } else if (change == u"switch" && hour == 2 * 24 + 4) {
                AppState& state = *r.app->appState();
                state.toggleDailyReminderByWeekday(5, false);
                state.toggleDailyReminderByWeekday(6, true);
                state.toggleDailyReminderByWeekday(3, false);
                state.toggleDailyReminderByWeekday(3, true);
            } else if (change == u"zone" && hour == 24 + 3) {
                setTimeZone("America/New_York");
                Q_EMIT r.f.workspaceEvents->timeZoneChanged();
                QCoreApplication::processEvents();
            }
        }
        QTEST(shown, "expected");
    }

    // A pause withdraws the session's end whether or not the pause itself reminds (the "timer only" preset
    // turns that off); resuming schedules the end again for the time that was left.
    void pauseWithdrawsTheSessionEnd_data()
    {
        QTest::addColumn<bool>("timerOnly");
        QTest::newRow("pause reminders on") << false;
        QTest::newRow("pause reminders off") << true;
    }
    void pauseWithdrawsTheSessionEnd()
    {
        QFETCH(bool, timerOnly);
        DesktopNotificationsFixture r;
        if (!r.ready)
            QSKIP("dbus-daemon is not available or did not start");
        if (timerOnly) {
            setAppSettings(AppSettingTemplate::timerOnly(), *r.app);
            QTRY_VERIFY(!r.app->settingModelContainer()[&UserSettingOptional::enableSessionPauseOverflow]);
        }
        const QString sessionEnded = localNotificationType::session().title();
        const QString pauseWentLong = localNotificationType::sessionPaused().title();

        r.startFocus(); // 25 minutes
        r.advance(10 * 60);
        r.machine().event(SessionEvent(SessionEventKind::togglePauseTimer));
        QVERIFY(!r.desktop->pendingRequestIdentifiers().contains(kSessionEnd));
        r.advance(30 * 60);
        r.awaitServer();
        QCOMPARE(shownTitled(*r.server, sessionEnded), 0);
        QCOMPARE(shownTitled(*r.server, pauseWentLong) > 0, !timerOnly);

        r.machine().event(SessionEvent(SessionEventKind::togglePauseTimer));
        QCOMPARE(toString(r.machine().state()), toString(S::session));
        const auto end = r.desktop->fireDate(kSessionEnd);
        QVERIFY(end);
        QCOMPARE(*end, r.f.clock->now().addSecs(15 * 60));
        r.advance(15 * 60 - 1);
        r.awaitServer();
        QCOMPARE(shownTitled(*r.server, sessionEnded), 0);
        r.advance(1);
        r.awaitServer();
        QCOMPARE(shownTitled(*r.server, sessionEnded), 1);
    }

    // A session finished or abandoned a minute before its planned end withdraws its end at once, also while
    // the reflection form stays open; neither the end nor its overrun is announced afterwards.
    void finishEarlyWithdrawsTheSessionEnd_data()
    {
        QTest::addColumn<bool>("reflection");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("command");
        QTest::addColumn<SessionState>("after");
        const int finish = int(SessionEventKind::stopWorking),
                  abandon = int(SessionEventKind::abandonSession);
        QTest::newRow("finish, reflection on") << true << false << finish << S::session_reflect;
        QTest::newRow("finish, reflection off") << false << false << finish << S::idle;
        QTest::newRow("finish from a pause, reflection on") << true << true << finish << S::session_reflect;
        QTest::newRow("abandon, reflection on") << true << false << abandon << S::idle;
    }
    void finishEarlyWithdrawsTheSessionEnd()
    {
        QFETCH(bool, reflection);
        QFETCH(bool, paused);
        QFETCH(int, command);
        QFETCH(SessionState, after);
        DesktopNotificationsFixture r;
        if (!r.ready)
            QSKIP("dbus-daemon is not available or did not start");
        r.app->appState()->setShowReflectionOnTaskEnd(reflection);

        r.startFocus();
        r.advance(24 * 60);
        if (paused) {
            r.machine().event(SessionEvent(SessionEventKind::togglePauseTimer));
            r.advance(60);
        }
        r.machine().event(SessionEventKind(command) == SessionEventKind::stopWorking
                              ? SessionEvent::stopWorking(StopWorkingParams{false})
                              : SessionEvent(SessionEventKind::abandonSession));
        QCOMPARE(toString(r.machine().state()), toString(after));
        QVERIFY(!r.desktop->pendingRequestIdentifiers().contains(kSessionEnd));

        r.advance(60 * 60);
        r.awaitServer();
        QCOMPARE(toString(r.machine().state()), toString(after));
        for (const localNotificationType& kind :
             {localNotificationType::session(), localNotificationType::sessionEnded(),
              localNotificationType::sessionPaused()})
            QCOMPARE(shownTitled(*r.server, kind.title()), 0);
    }
};

int main(int argc, char** argv)
{
    setTimeZone("Europe/Berlin");
    useOffscreenScreens({screen});
    keptGuiApplication(argc, argv);
    TestNotificationTiming test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_notificationtiming.moc"
