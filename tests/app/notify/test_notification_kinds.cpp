/*
 * Pins down what the user sees in a notification: identifiers, texts, sounds, categories and
 * buttons. Expected values sit in data tables, and the test functions build the real objects and
 * compare them column by column. A kind names its category by identifier, and the category table
 * lists the buttons that belong to that identifier, so the strings in both tables have to agree.
 * The translations must be installed first, since titles and bodies are compared as finished
 * English text.
 */
#include "app/model/Localization.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/LocalNotificationType.h"
#include "app/notify/types/NotificationCategories.h"

#include <QCoreApplication>
#include <QtTest>

using namespace kairu;
using Kind = localNotificationType::Kind;

class TestNotificationKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests. A failure here stops the whole class, as the text
    // comparisons would mean nothing without translations.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }

    // Each kind's identifier, texts, buttons and sound, with the bodies' arguments as the timer passes them.
    void kinds_data()
    {
        // The index is the position of the matching entry in the cases list of kinds(). A row
        // added or moved here needs the same change there.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("sound");
        // Stands for an absent category or sound; kinds() turns a missing optional into an empty
        // string before comparing.
        const QString none;
        QTest::newRow("app blocked") << 0 << u"com.kairuhq.app_block"_qs << u"App blocked"_qs
                                     << u"Kairu hid Mail, which is blocked during this session"_qs << none
                                     << none;
        QTest::newRow("window tracker")
            << 1 << u"com.kairuhq.window_tracker"_qs << u"Start now: Work: Write report"_qs
            << u"This looks like invoice"_qs << u"com.quorvel.kairu.notification.category.idle"_qs << none;
        // With an empty intention the title ends after the project name, without a trailing colon.
        QTest::newRow("window tracker, no intention")
            << 2 << u"com.kairuhq.window_tracker"_qs << u"Start now: Work"_qs << u"This looks like invoice"_qs
            << u"com.quorvel.kairu.notification.category.idle"_qs << none;
        // An intention of three spaces does not count as absent: the separator after the project
        // stays, while the spaces themselves are dropped from the title.
        QTest::newRow("window tracker, spaces only")
            << 3 << u"com.kairuhq.window_tracker"_qs << u"Start now: Work: "_qs
            << u"This looks like invoice"_qs << u"com.quorvel.kairu.notification.category.idle"_qs << none;
        // The task name is empty in this case, so the body falls back to the project name, "Deep
        // work".
        QTest::newRow("session, no intention")
            << 4 << u"com.kairuhq.notification_session"_qs << u"Session ended"_qs
            << u"Deep work is done. Take a break?"_qs << u"com.quorvel.kairu.notification.category.session"_qs
            << u"eventually.wav"_qs;
        QTest::newRow("session ending soon")
            << 5 << u"com.kairuhq.notification_session_ending_soon"_qs << u"Session ending soon"_qs
            << u"Wrap up what you are doing"_qs << u"com.quorvel.kairu.notification.category.ending_soon"_qs
            << u"ending-soon.wav"_qs;
        // The planned interval and the elapsed time are added: 600 + 1500 = 2100 seconds, which is
        // 35 minutes.
        QTest::newRow("session went too long: 600 + 1500 s")
            << 6 << u"com.kairuhq.notification_session_ended"_qs << u"Session went too long"_qs
            << u"Write ended 35 minutes ago"_qs << u"com.quorvel.kairu.notification.category.session"_qs
            << u"confident.wav"_qs;
        // The minutes are cut, not rounded: 119 / 60 gives 1. The elapsed 5000 seconds of this
        // case are left out, as adding them would give 85 minutes.
        QTest::newRow("pause went too long: 119 s")
            << 7 << u"com.kairuhq.notification_session_pauses"_qs << u"Pause went too long"_qs
            << u"Write has been paused for 1 minutes"_qs
            << u"com.quorvel.kairu.notification.category.session_pause"_qs << u"confident.wav"_qs;
        QTest::newRow("break ended") << 8 << u"com.kairuhq.notification_rests"_qs << u"Break ended"_qs
                                     << u"Ready to focus again?"_qs
                                     << u"com.quorvel.kairu.notification.category.rest"_qs
                                     << u"confident.wav"_qs;
        QTest::newRow("break ending soon")
            << 9 << u"com.kairuhq.notification_rest_ending_soon"_qs << u"Break ending soon"_qs
            << u"Get ready to focus again"_qs << u"com.quorvel.kairu.notification.category.ending_soon"_qs
            << u"ending-soon.wav"_qs;
        // The sum is the same as for a session that went too long, 2100 seconds or 35 minutes, but
        // the body does not name the task.
        QTest::newRow("break went too long: 600 + 1500 s")
            << 10 << u"com.kairuhq.notification_rest_ended"_qs << u"Break ended"_qs
            << u"The break ended 35 minutes ago"_qs << u"com.quorvel.kairu.notification.category.rest"_qs
            << u"confident.wav"_qs;
    }
    void kinds()
    {
        QFETCH(int, index);
        // One kind together with the four arguments its body is asked with. The app block and
        // window tracker entries pass empty names and zeros, since their texts come from the
        // payload given at creation.
        struct Case
        {
            localNotificationType type;
            QString taskName;
            QString projectName;
            // Both times are in seconds. A finished session or break uses their sum, a pause the
            // interval alone.
            qint64 secondInterval;
            qint64 elapsed;
        };
        // The order must follow the index column of kinds_data(), where index 6 is the ended
        // session. The list is built again for each row.
        const QList<Case> cases{
            {localNotificationType::appBlock(u"Mail"_qs), {}, {}, 0, 0},
            {localNotificationType::windowTracker(u"Write report"_qs, u"Work"_qs, u"invoice"_qs),
             {},
             {},
             0,
             0},
            {localNotificationType::windowTracker({}, u"Work"_qs, u"invoice"_qs), {}, {}, 0, 0},
            {localNotificationType::windowTracker(u"   "_qs, u"Work"_qs, u"invoice"_qs), {}, {}, 0, 0},
            {localNotificationType::session(), {}, u"Deep work"_qs, 1500, 0},
            {localNotificationType::sessionEndingSoon(), u"Write"_qs, u"Work"_qs, 1500, 0},
            {localNotificationType::sessionEnded(), u"Write"_qs, u"Work"_qs, 600, 1500},
            {localNotificationType::sessionPaused(), u"Write"_qs, u"Work"_qs, 119, 5000},
            {localNotificationType::rest(), u"Write"_qs, u"Work"_qs, 300, 0},
            {localNotificationType::restEndingSoon(), u"Write"_qs, u"Work"_qs, 300, 0},
            {localNotificationType::restEnded(), u"Write"_qs, u"Work"_qs, 600, 1500},
        };
        const Case& c = cases.at(index);
        // QTEST compares the value with the named column of the current row, so these columns need
        // no QFETCH.
        QTEST(c.type.id(), "id");
        QTEST(c.type.title(), "title");
        QTEST(c.type.body(c.taskName, c.projectName, c.secondInterval, c.elapsed), "body");
        QTEST(c.type.category().value_or(QString()), "category");
        QTEST(c.type.sound().value_or(QString()), "sound");
    }

    // Lists are equal only with the same entries in the same order, so this fixes the order of the
    // timer kinds too. App blocks and window tracker notices are not among them.
    void timerNotificationsAndEquality()
    {
        const QList<localNotificationType> expected{
            localNotificationType::session(),      localNotificationType::sessionEndingSoon(),
            localNotificationType::sessionEnded(), localNotificationType::sessionPaused(),
            localNotificationType::rest(),         localNotificationType::restEndingSoon(),
            localNotificationType::restEnded()};
        QCOMPARE(localNotificationType::timerNotifications(), expected);
        // The payload takes part in equality and hashing.
        const auto a = localNotificationType::appBlock(u"Mail"_qs);
        const auto b = localNotificationType::appBlock(u"Notes"_qs);
        QVERIFY(a != b);
        // The second a must fall together with the first, while b stays apart, so three inputs
        // leave two entries. That needs equal values to hash alike.
        QCOMPARE(QSet<localNotificationType>({a, b, a}).size(), 2);
        // The iteration number is joined to the base identifier with an underscore, so 3 gives the
        // ending _3.
        QCOMPARE(AppNotification::iterationIdentifierName(u"com.kairuhq.notification_session_ended"_qs, 3),
                 u"com.kairuhq.notification_session_ended_3"_qs);
    }

    // The five categories with their buttons in order, the titles, and which buttons are destructive.
    void categories_data()
    {
        // The three lists of a row run in parallel: entry i of actions, titles and destructive
        // describes the same button.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<bool>>("destructive");
        const QString c = u"com.quorvel.kairu.notification.category."_qs;
        const QString a = u"com.quorvel.kairu.notification."_qs;
        QTest::newRow("idle") << c + u"idle"_qs << QStringList{a + u"start_session_window_tracker"_qs}
                              << QStringList{u"Start session"_qs} << QList<bool>{false};
        // Five buttons, of which just the last, abandoning the session, is destructive. Finishing
        // the session is not.
        QTest::newRow("session") << c + u"session"_qs
                                 << QStringList{a + u"start_rest"_qs, a + u"finish_session"_qs,
                                                a + u"repeat_session"_qs, a + u"increment_five_minute"_qs,
                                                a + u"abandon_session"_qs}
                                 << QStringList{u"Take a break"_qs, u"Finish session"_qs,
                                                u"Repeat the session"_qs, u"+5 minutes"_qs,
                                                u"Abandon session"_qs}
                                 << QList<bool>{false, false, false, false, true};
        // The same action identifier and title also appear under session and rest, so the button
        // is shared between categories.
        QTest::newRow("ending soon") << c + u"ending_soon"_qs << QStringList{a + u"increment_five_minute"_qs}
                                     << QStringList{u"+5 minutes"_qs} << QList<bool>{false};
        QTest::newRow("session pause")
            << c + u"session_pause"_qs << QStringList{a + u"continue_session"_qs, a + u"finish_session"_qs}
            << QStringList{u"Resume session"_qs, u"Finish session"_qs} << QList<bool>{false, false};
        QTest::newRow("rest") << c + u"rest"_qs
                              << QStringList{a + u"start_session"_qs, a + u"finish_rest"_qs,
                                             a + u"increment_five_minute"_qs, a + u"abandon_rest"_qs}
                              << QStringList{u"Start session"_qs, u"Finish break"_qs, u"+5 minutes"_qs,
                                             u"Abandon break"_qs}
                              << QList<bool>{false, false, false, true};
    }
    void categories()
    {
        QFETCH(QString, category);
        // The list is held in a local so that the iterator found below stays valid while the
        // buttons are read.
        const auto all = AppNotificationCategory::all();
        // Together with the five rows, which each look up a different identifier, the size shows
        // that there are no further categories.
        QCOMPARE(all.size(), 5);
        // The lookup goes by identifier, so the order of the categories themselves does not matter
        // here, unlike that of their buttons.
        const auto it =
            std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.identifier == category; });
        // Ends the test before the iterator is dereferenced when the category is not found.
        QVERIFY(it != all.end());
        QStringList actions, titles;
        QList<bool> destructive;
        // Splits the buttons into three lists so that a failure names the column that differs:
        // identifier, title or destructive flag.
        for (const NotificationAction& action : it->actions) {
            actions << action.identifier;
            titles << action.title;
            destructive << action.destructive;
        }
        QTEST(actions, "actions");
        QTEST(titles, "titles");
        QTEST(destructive, "destructive");
    }
};

QTEST_GUILESS_MAIN(TestNotificationKinds)
#include "test_notification_kinds.moc"
