/*
 * Runs the window tracker against a fake desktop, a fake session machine and virtual time, and
 * checks when it offers to start a session. A test puts rules into the app state and brings an
 * application to the front or retitles its window. It then advances the scheduler so that the
 * delayed evaluation runs, and reads the result from the recorded notification calls. The data
 * tables cover which rule matches and when a suggestion may repeat, and the conditions that keep
 * the tracker from reading the desktop. Further tests cover the remembered suggestion, changed
 * rule lists, rate limits and withdrawal. Time moves only when a test advances it, so a check made
 * too early sees nothing.
 */
#include "FakeDesktopWorkspace.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/guards/WindowTracker.h"
#include "app/settings/AppStateFixture.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using Op = RecordingAppNotification::Call::Op;

namespace {

// The id is built from the keyword: rule("slack") has the id "id-slack" and offers "Write" in
// project "P". Two rules with the same keyword therefore share an id.
WindowTrackerCombination rule(const QString& keyword, const QString& intention = QStringLiteral("Write"),
                              const QString& projectId = QStringLiteral("P"))
{
    return {QStringLiteral("id-") + keyword, keyword, {intention, projectId}};
}

// The identifier is "org." plus the lowercased name, so "Slack" becomes "org.slack". Keyword tests
// that rely on the application name should keep this in mind, as the word is in both strings.
RunningApplication app(const QString& name, qint64 pid)
{
    return {QStringLiteral("org.") + name.toLower(), name, pid};
}

// A step of a scenario: an application coming to the front with a title, or the front window retitled.
struct Step
{
    QString app; // empty: retitle the front window
    std::optional<QString> title;
};

} // namespace

// Needed for QList<Step> to travel as a data column through QFETCH. The macro must stand outside
// any namespace, so it follows the anonymous one.
Q_DECLARE_METATYPE(Step)

class TestWindowTracker : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Stored defaults are cleared before the state is made, so that it doesn't start from
        // settings left by an earlier test. The switch is on before setup(), which means a test
        // that wants the tracker off has to turn it off itself.
        Fixture() : machine(state.clock, state.scheduler)
        {
            AppStateFixture::clearDefaults();
            state.make();
            state.appState->setEnableWindowTracker(true);
            tracker = std::make_unique<WindowTracker>(machine, *state.appState, notification, workspace,
                                                      state.scheduler);
            tracker->setup();
        }
        // Recorded calls also include withdrawals (Op::clear), so suggestions are filtered out by
        // operation, in the order they were sent.
        QList<RecordingAppNotification::Call> suggestions() const
        {
            QList<RecordingAppNotification::Call> found;
            for (const auto& call : notification.calls)
                if (call.op == Op::sendReminderToStart)
                    found << call;
            return found;
        }
        // What each suggestion offered: "intention/project/keyword".
        QStringList offered() const
        {
            // The keyword is recovered by trial: a type is built from each known keyword and
            // compared with the recorded one. For rule("report", "Report", "A") this gives
            // "Report/A/report". A keyword that did not go through setRules() leaves the text
            // ending in a slash.
            QStringList texts;
            for (const auto& call : suggestions()) {
                QString text = call.taskName + u'/' + call.projectName + u'/';
                // The keyword goes by as stored; the recorded type holds it.
                for (const QString& keyword : keywords)
                    if (call.type == localNotificationType::windowTracker(call.taskName, call.projectName, keyword))
                        text += keyword;
                texts << text;
            }
            return texts;
        }
        // One virtual second outlasts both the 100 ms debounce and the 300 ms throttle, so a
        // pending evaluation has run when this returns.
        void settle() { state.scheduler.advance(1s); }
        // Use this instead of setting the rules on the app state when the test reads offered(),
        // which needs the keywords. They add up over several calls, so suggestions from an earlier
        // list can still be named.
        void setRules(const QList<WindowTrackerCombination>& rules)
        {
            for (const auto& r : rules)
                keywords << r.keyword;
            state.appState->setWindowTrackers(rules);
        }

        QStringList keywords;

        // Declaration order matters from here on: the machine is built from the state's clock and
        // scheduler, and the tracker is handed the objects above it. Being last, the tracker is
        // destroyed first, while those objects still exist.
        AppStateFixture state;
        FakeSessionMachine machine;
        RecordingAppNotification notification;
        FakeDesktopWorkspace workspace;
        std::unique_ptr<WindowTracker> tracker;
    };

private Q_SLOTS:
    // The Part's edge cases, each as steps with a second between them, against one rule list.
    void evaluation_data()
    {
        QTest::addColumn<QList<WindowTrackerCombination>>("rules");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("offered");

        // Two rules with different intentions and projects, so the offered text tells which one
        // matched. A title such as "budget report" holds both keywords, and then only the position
        // in the list decides.
        const QList<WindowTrackerCombination> two{rule("report", "Report", "A"), rule("budget", "Budget", "B")};
        QTest::newRow("keyword in the title") << two << QList<Step>{{"Editor", "Q3 Report.odt"}}
                                              << QStringList{"Report/A/report"};
        QTest::newRow("first rule in order wins")
            << two << QList<Step>{{"Editor", "budget report"}} << QStringList{"Report/A/report"};
        QTest::newRow("after reordering, the other")
            << QList<WindowTrackerCombination>{two[1], two[0]} << QList<Step>{{"Editor", "budget report"}}
            << QStringList{"Budget/B/budget"};
        QTest::newRow("case ignored everywhere") << QList<WindowTrackerCombination>{rule("RePoRt")}
                                                 << QList<Step>{{"Editor", "REPORT"}}
                                                 << QStringList{"Write/P/RePoRt"};
        QTest::newRow("empty keyword never matches")
            << QList<WindowTrackerCombination>{rule("")} << QList<Step>{{"Editor", "anything"}} << QStringList{};
        QTest::newRow("application name, no title")
            << QList<WindowTrackerCombination>{rule("slack")} << QList<Step>{{"Slack", std::nullopt}}
            << QStringList{"Write/P/slack"};
        // All three titles hold "report", so the later changes count as the same sighting and add
        // no second suggestion.
        QTest::newRow("keyword stays in view: once")
            << two << QList<Step>{{"Browser", "report - tab"}, {"", "report - other tab"}, {"", "report"}}
            << QStringList{"Report/A/report"};
        // "home" in "Files" matches neither rule. That step ends the sighting, so the third step
        // counts as a new one and suggests again.
        QTest::newRow("away to nothing and back: again")
            << two << QList<Step>{{"Browser", "report"}, {"Files", "home"}, {"Browser", "report"}}
            << QStringList{"Report/A/report", "Report/A/report"};
        // The guard holds only while the title shows the keyword or cannot be read.
        QTest::newRow("named application, title without keyword: each time")
            << QList<WindowTrackerCombination>{rule("slack")}
            << QList<Step>{{"Slack", "general"}, {"", "random"}, {"", std::nullopt}}
            << QStringList{"Write/P/slack", "Write/P/slack"};
        // The front application stays the same and only the title changes, yet a second suggestion
        // is due because a different rule now matches.
        QTest::newRow("another rule in the same application")
            << two << QList<Step>{{"Editor", "report"}, {"", "budget"}}
            << QStringList{"Report/A/report", "Budget/B/budget"};
    }
    void evaluation()
    {
        QFETCH(QList<WindowTrackerCombination>, rules);
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, offered);
        Fixture f;
        f.setRules(rules);
        // Each activation gets a new process id, 101, 102 and so on, even when the name returns.
        // The second "Browser" step of a row thus arrives as another process.
        qint64 pid = 100;
        for (const Step& step : steps) {
            if (step.app.isEmpty()) {
                f.workspace.retitle(step.title);
            } else {
                f.workspace.activate(app(step.app, ++pid), step.title);
            }
            // Settling inside the loop gives each step its own evaluation. Without it the steps
            // would fall into one debounce burst and only the last would be seen.
            f.settle();
        }
        QCOMPARE(f.offered(), offered);
    }

    // Nothing is read from the desktop while the gate is shut.
    void gate_data()
    {
        // The first row opens the gate, and each later row changes a single condition, so a
        // failing row points at the condition that was not respected.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<bool>("suggested");
        QTest::newRow("open") << true << SessionState::idle << true << true << true;
        QTest::newRow("switched off") << false << SessionState::idle << true << true << false;
        QTest::newRow("in a session") << true << SessionState::session << true << true << false;
        QTest::newRow("in a break") << true << SessionState::rest << true << true << false;
        QTest::newRow("nothing in front") << true << SessionState::idle << false << true << false;
        QTest::newRow("no rules") << true << SessionState::idle << true << false << false;
    }
    void gate()
    {
        QFETCH(bool, enabled);
        QFETCH(SessionState, state);
        QFETCH(bool, front);
        QFETCH(bool, rules);
        QFETCH(bool, suggested);
        Fixture f;
        f.state.appState->setEnableWindowTracker(enabled);
        f.machine.setState(state);
        if (rules)
            f.state.appState->setWindowTrackers({rule("report")});
        // The activation is the trigger and comes after the switch, the state and the rules are
        // set, so the evaluation finds them in place.
        f.workspace.activate(app("Editor", 7), QStringLiteral("report"));
        // The front application is removed after the trigger but before time advances. An
        // evaluation is therefore still requested, and finds nothing in front when it runs.
        if (!front)
            f.workspace.front.reset();
        f.settle();
        QCOMPARE(f.suggestions().size(), suggested ? 1 : 0);
        // Counting title reads separates a tracker that stops early from one that reads the title
        // and then drops the result; both would send no suggestion.
        if (!enabled || state != SessionState::idle || !front || !rules)
            QCOMPARE(f.workspace.titleReads, 0);
    }

    // An empty rule list leaves the last suggestion's record as it was.
    void emptyRulesKeepTheCache()
    {
        Fixture f;
        f.state.appState->setWindowTrackers({rule("report")});
        f.workspace.activate(app("Editor", 7), QStringLiteral("report"));
        f.settle();
        QVERIFY(f.tracker->lastCombinationCache());
        // With no rules, the move to "Files" must not count as losing sight of the keyword, so the
        // record of "report" is still there afterwards.
        f.state.appState->setWindowTrackers({});
        f.workspace.activate(app("Files", 8), QStringLiteral("home"));
        f.settle();
        QCOMPARE(f.tracker->lastCombinationCache()->combination.keyword, QStringLiteral("report"));
        // Once the list holds a rule again, the same kind of move is evaluated: "home" does not
        // match "budget", and the record is cleared.
        f.state.appState->setWindowTrackers({rule("budget")});
        f.workspace.activate(app("Files", 9), QStringLiteral("home"));
        f.settle();
        QVERIFY(!f.tracker->lastCombinationCache());
    }

    // The tracker keeps the keywords of the rules it last read: a new list must be read again.
    void changedRulesAreRead()
    {
        Fixture f;
        f.setRules({rule("budget")});
        f.workspace.activate(app("Editor", 7), QStringLiteral("Quarterly report"));
        f.settle();
        QVERIFY(f.suggestions().isEmpty());
        // The title stays "Quarterly report" throughout, so only the new list can explain the
        // suggestion. Its keyword is in capitals, which also shows that a newly read rule is
        // matched without regard to case.
        f.setRules({rule("budget"), rule("REPORT")});
        f.workspace.activate(app("Files", 8), QStringLiteral("Quarterly report"));
        f.settle();
        QCOMPARE(f.offered(), QStringList{QStringLiteral("Write/P/REPORT")});
    }

    // A burst is one evaluation 100 ms after its last trigger; evaluations start at most once per 300 ms.
    void rateLimits()
    {
        Fixture f;
        f.state.appState->setWindowTrackers({rule("zzz")});
        f.workspace.activate(app("Editor", 7), QStringLiteral("a"));
        // The retitles fall at 50, 100, 150, 200 and 250 ms, each restarting the 100 ms wait. At
        // 349 ms nothing has been read; the evaluation comes at 350 ms. The additional 300 ms let
        // the throttle period pass before the next part.
        for (int i = 0; i < 5; ++i) {
            f.state.scheduler.advance(50ms);
            f.workspace.retitle(QStringLiteral("t%1").arg(i));
        }
        f.state.scheduler.advance(99ms);
        QCOMPARE(f.workspace.frontReads, 0);
        f.state.scheduler.advance(1ms + 300ms);
        QCOMPARE(f.workspace.frontReads, 1);
        // Triggers 150 ms apart pass the debounce each time, the throttle once per 300 ms.
        for (int i = 0; i < 12; ++i) {
            f.workspace.retitle(QStringLiteral("u%1").arg(i));
            f.state.scheduler.advance(150ms);
        }
        // Twelve triggers 150 ms apart span 1800 ms, which has room for about six evaluations at
        // one per 300 ms. The counter still includes the first read, and a last one may follow
        // while settling, hence a range of 6 to 8 and not an exact number.
        f.settle();
        QVERIFY2(f.workspace.frontReads >= 6 && f.workspace.frontReads <= 8,
                 qPrintable(QString::number(f.workspace.frontReads)));
    }

    // Leaving idle withdraws a shown suggestion, whatever state comes; a repeated state does nothing more.
    void leavingIdleWithdraws()
    {
        // Only idle to breathe and idle to rest leave idle, so two withdrawals are expected from
        // six calls. Going from breathe to session adds none. No window was activated, so the
        // withdrawal is sent without checking whether a suggestion was posted.
        Fixture f;
        f.machine.setState(SessionState::breathe);
        f.machine.setState(SessionState::session);
        f.machine.setState(SessionState::session);
        f.machine.setState(SessionState::idle);
        f.machine.setState(SessionState::idle);
        f.machine.setState(SessionState::rest);
        QList<QString> withdrawn;
        for (const auto& call : f.notification.calls)
            if (call.op == Op::clear)
                withdrawn << call.type->id();
        QCOMPARE(withdrawn, (QList<QString>{"com.kairuhq.window_tracker", "com.kairuhq.window_tracker"}));
    }
};

QTEST_GUILESS_MAIN(TestWindowTracker)
#include "test_windowtracker.moc"
