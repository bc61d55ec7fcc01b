/*
 * Drives the shortcut manager from the key to its effect: a fake backend taps a shortcut by name,
 * the manager turns it into a call on the timer, the windows or the app state, and the tests read
 * the recorded calls, the reported events and the resulting state. The fixture shares one backend
 * between successive managers, and the stored combinations live in Defaults::standard(), so
 * building a second manager stands for the next launch. Later tests use this to check which
 * combinations are bound, stored, refused or unreadable.
 */
#include "FakeShortcutBackend.h"
#include "app/main/MiniPlayerFixture.h"

#include "app/model/Localization.h"
#include "app/shell/MacKeyboardShortcutManager.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using S = SessionState;
using N = GlobalShortcutName;

// The shortcut manager over the real machine, app state and mini player, a recording timer service and a
// backend the test presses keys on.
struct ManagerFixture
{
    explicit ManagerFixture(GlobalShortcutBackendKind kind = GlobalShortcutBackendKind::x11)
        : backend(std::make_shared<FakeShortcutBackend>(kind))
    {
        make();
    }

    // Building the manager binds the shortcuts, so each call adds an entry to backend->binds. The
    // new manager is complete before the assignment destroys the old one, and both use the same
    // backend and stored values.
    void make()
    {
        manager = std::make_unique<MacKeyboardShortcutManager>(
            MacKeyboardShortcutManager::Services{f.timer, f.instr, windowManager, appState(), f.store(),
                                                 f.machine.dial, appState(), f.m(), f.machine.flags,
                                                 *f.machine.projects, appState()},
            backend, Defaults::standard());
    }

    AppState& appState() { return f.appState(); }
    void tap(N name) { backend->tap(toString(name)); }

    // The order of these members matters: windowManager is built from log, and the manager,
    // declared last, is destroyed first, while the objects it was handed still exist. The
    // constructor calls make() in its body, when all of them are ready.
    MiniPlayerFixture f;
    CallLog log;
    std::shared_ptr<FakeWindowManager> windowManager = std::make_shared<FakeWindowManager>(log);
    std::shared_ptr<FakeShortcutBackend> backend;
    std::unique_ptr<MacKeyboardShortcutManager> manager;
};

} // namespace

// Registers the enums as meta types so that the data tables and QFETCH can carry them. The macro
// has to stand at global scope, hence the full names.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::GlobalShortcutName)
Q_DECLARE_METATYPE(kairu::GlobalShortcutBackendKind)

class TestShortcutManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the tests, because some of them compare translated descriptions and messages. If
    // it fails, Qt Test runs none of the others.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }

    // Each timer shortcut runs its command; only one that happened is reported, from the shortcuts, and the
    // five-minute changes by the state they leave, without a source.
    void timerCommands_data()
    {
        QTest::addColumn<N>("name");
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("events");
        const QString source = QStringLiteral("source: GlobalKeyboardShortcut");
        QTest::newRow("start") << N::startSession << S::idle << false << "startSession"
                               << QStringList{"StartSession {" + source + "}"};
        // A refused command still expects the call: the manager asks the timer and lets its result
        // decide about the event, instead of judging the state itself.
        QTest::newRow("start refused")
            << N::startSession << S::session << true << "startSession" << QStringList{};
        // Both ways of starting report the same StartSession event; only the timer call tells them
        // apart.
        QTest::newRow("start last") << N::startLastSession << S::idle << false << "startPreviousSession"
                                    << QStringList{"StartSession {" + source + "}"};
        QTest::newRow("abandon") << N::abandonSession << S::session << false << "abandonSession"
                                 << QStringList{"AbandonSession {" + source + "}"};
        QTest::newRow("finish") << N::finishSession << S::session << false << "stopWorking"
                                << QStringList{"StopWorking {" + source + "}"};
        QTest::newRow("finish refused")
            << N::finishSession << S::idle << true << "stopWorking" << QStringList{};
        QTest::newRow("repeat") << N::repeatSession << S::session_end << false << "repeatSession"
                                << QStringList{"RepeatSession {" + source + "}"};
        QTest::newRow("break") << N::breakSession << S::session_end << false << "startBreak"
                               << QStringList{"TakeABreak {" + source + "}"};
        // The event name follows the state: rest and rest_end give the Break form, while session,
        // session_paused and session_reflect give the Session form.
        QTest::newRow("+5 in a break") << N::incrementBy5 << S::rest << false << "incrementBy5"
                                       << QStringList{"IncrementBreakBy {minutes: 5}"};
        QTest::newRow("+5 at a break's end") << N::incrementBy5 << S::rest_end << false << "incrementBy5"
                                             << QStringList{"IncrementBreakBy {minutes: 5}"};
        QTest::newRow("+5 in a session") << N::incrementBy5 << S::session << false << "incrementBy5"
                                         << QStringList{"IncrementSessionBy {minutes: 5}"};
        QTest::newRow("+5 refused") << N::incrementBy5 << S::rest << true << "incrementBy5" << QStringList{};
        QTest::newRow("-5 paused") << N::decrementBy5 << S::session_paused << false << "decrementBy5"
                                   << QStringList{"DecrementSessionBy {minutes: 5}"};
        QTest::newRow("-5 in the reflection")
            << N::decrementBy5 << S::session_reflect << false << "decrementBy5"
            << QStringList{"DecrementSessionBy {minutes: 5}"};
        QTest::newRow("-5 at a break's end") << N::decrementBy5 << S::rest_end << false << "decrementBy5"
                                             << QStringList{"DecrementBreakBy {minutes: 5}"};
        // Nothing is refused here, yet no event is expected: breathe and idle belong neither to a
        // session nor to a break, so there is no name to report the change under.
        QTest::newRow("-5 while breathing")
            << N::decrementBy5 << S::breathe << false << "decrementBy5" << QStringList{};
        QTest::newRow("-5 while idle")
            << N::decrementBy5 << S::idle << false << "decrementBy5" << QStringList{};
    }

    void timerCommands()
    {
        QFETCH(N, name);
        QFETCH(S, state);
        QFETCH(bool, refuse);
        QFETCH(QString, call);
        QFETCH(QStringList, events);
        ManagerFixture m;
        m.f.machine.reach(state);
        m.f.timer.refuse = refuse;
        m.tap(name);
        // Comparing the whole list also proves that one tap leads to exactly one timer call.
        QCOMPARE(m.f.timer.calls, QStringList{call});
        QCOMPARE(m.f.events(), events);
        // Checks the type that the minutes are carried in, besides the text compared above. Rows
        // without an event are left out, since first() needs a list that is not empty.
        if (!m.f.instr.events.isEmpty() && call.endsWith(QStringLiteral("By5")))
            QCOMPARE(m.f.instr.events.first().second.value(QStringLiteral("minutes")).typeId(),
                     QMetaType::Int);
    }

    // The start takes what the idle screen shows, in the active category, as a free session with breathing.
    void startTakesTheIdleChoices()
    {
        ManagerFixture m;
        m.f.machine.dial.setTaskName(QStringLiteral("Write the report"));
        m.tap(N::startSession);
        QVERIFY(m.f.timer.lastStart.has_value());
        const StartSessionParams& start = *m.f.timer.lastStart;
        QVERIFY(start.variant == StartSessionParams::Variant::free);
        // The title, the project and the duration are compared with what the dial and the active
        // category hold now, so the shortcut must read them when it is pressed.
        QCOMPARE(start.title, std::optional(QStringLiteral("Write the report")));
        QCOMPARE(start.projectId, std::optional(m.f.machine.projects->activeProject().id));
        QCOMPARE(start.durationSecond, std::optional(m.f.machine.dial.totalSecond()));
        // A negated optional is true only while it holds no value, so these fields must be left
        // unset for the start to use its own defaults.
        QVERIFY(!start.projectName && !start.notes && !start.skipBreathe);
        m.tap(N::finishSession);
        m.tap(N::breakSession);
        // Finishing and taking a break pass no choices of their own: the flag is false and both
        // optional values of the break are empty.
        QCOMPARE(m.f.timer.lastStop, std::optional(StopWorkingParams{false}));
        QCOMPARE(m.f.timer.lastBreak, std::optional(TakeRestParams{std::nullopt, std::nullopt, false}));
    }

    // "enabled" says whether the session is paused after the toggle; a refused toggle sends nothing.
    void pauseReportsTheStateAfter()
    {
        ManagerFixture m;
        m.f.machine.reach(S::session);
        m.tap(N::pauseSession);
        // The first tap leaves session_paused and so reports enabled: true; the second returns to
        // session and reports false. Reading the state before the toggle would swap the two.
        QVERIFY(m.f.store().state() == S::session_paused);
        m.tap(N::pauseSession);
        QVERIFY(m.f.store().state() == S::session);
        // The third tap is refused, so the list below still ends after two events.
        m.f.timer.refuse = true;
        m.tap(N::pauseSession);
        QCOMPARE(m.f.events(),
                 (QStringList{"PauseSession {enabled: true, source: GlobalKeyboardShortcut}",
                              "PauseSession {enabled: false, source: GlobalKeyboardShortcut}"}));
        QCOMPARE(m.f.instr.events.first().second.value(QStringLiteral("enabled")).typeId(), QMetaType::Bool);
    }

    void windowCommands()
    {
        ManagerFixture m;
        m.tap(N::showKairu);
        QCOMPARE(m.log.calls, QStringList{"toggleVisibility"});
        m.tap(N::showLog);
        // Showing the log does two things: it selects the Analytics menu and then goes through the
        // same visibility toggle as showKairu, which brings the count to two.
        QVERIFY(m.appState().activeMenu() == MainMenuSelector::Analytics());
        QCOMPARE(m.log.calls, (QStringList{"toggleVisibility", "toggleVisibility"}));
        // The mini player's own form floats; the main window's toggle leaves it alone.
        m.tap(N::toggleMiniPlayerWindow);
        QVERIFY(m.f.windowForm() == SessionWindowState::minimized);
        m.tap(N::showKairu);
        // The count stays at two although showKairu was tapped a third time in effect, because the
        // window form is minimized now.
        QCOMPARE(m.log.count(QStringLiteral("toggleVisibility")), 2);
        m.tap(N::toggleMiniPlayerWindow);
        QVERIFY(m.f.windowForm() == SessionWindowState::standard);
        // Window shortcuts neither reach the timer nor report an event.
        QVERIFY(m.f.timer.calls.isEmpty());
        QVERIFY(m.f.instr.events.isEmpty());
    }

    void backgroundSoundToggles()
    {
        ManagerFixture m;
        // The starting value is read instead of assumed, so the test holds for either default; the
        // second toggle must bring it back.
        const bool before = m.appState().playBackgroundNoiseOnSession();
        m.tap(N::toggleBackgroundSound);
        QCOMPARE(m.appState().playBackgroundNoiseOnSession(), !before);
        m.tap(N::toggleBackgroundSound);
        QCOMPARE(m.appState().playBackgroundNoiseOnSession(), before);
    }

    // The action belongs to the key-up: a key held down does nothing yet, and a key-up after the manager is
    // gone reaches nothing.
    void onlyTheKeyUpActs()
    {
        ManagerFixture m;
        // Press and release are sent apart here, where tap() in the other tests stands for the
        // whole keystroke.
        m.backend->press(toString(N::startSession));
        QVERIFY(m.f.timer.calls.isEmpty());
        m.backend->release(toString(N::startSession));
        QCOMPARE(m.f.timer.calls, QStringList{"startSession"});
        // The fixture still holds the backend, so the keys tapped next arrive at a backend whose
        // manager is gone. The one earlier call must stay the only one, and the window log must
        // stay empty.
        m.manager.reset();
        m.tap(N::startSession);
        m.tap(N::showKairu);
        QCOMPARE(m.f.timer.calls, QStringList{"startSession"});
        QVERIFY(m.log.calls.isEmpty());
    }

    // Every name is bound once, in table order, with its description; the desktop's portal is offered the
    // defaults, Ctrl+Alt+Super with the key.
    void bindsEveryNameInOrder_data()
    {
        QTest::addColumn<GlobalShortcutBackendKind>("kind");
        QTest::newRow("portal") << GlobalShortcutBackendKind::portal;
        QTest::newRow("key grab") << GlobalShortcutBackendKind::x11;
    }

    void bindsEveryNameInOrder()
    {
        QFETCH(GlobalShortcutBackendKind, kind);
        ManagerFixture m(kind);
        // One bind call carries the whole list; binding name by name would show up as several
        // entries.
        QCOMPARE(m.backend->binds.size(), 1);
        const QList<GlobalShortcut>& bound = m.backend->binds.first();
        QStringList names;
        QStringList triggers;
        for (const GlobalShortcut& shortcut : bound) {
            names << shortcut.name;
            // A shortcut without a combination adds an empty string, so both lists keep the same
            // length and positions.
            triggers << (shortcut.trigger ? globalShortcutText(*shortcut.trigger) : QString());
        }
        // Other checks rely on these positions: 0 is showKairu, 1 is showLog, 2 is startSession
        // and 4 is pauseSession. Moving a name in the table means changing those indexes too.
        QCOMPARE(names, (QStringList{"showKairu", "showLog", "startSession", "startLastSession",
                                     "pauseSession", "abandonSession", "finishSession", "repeatSession",
                                     "breakSession", "toggleBackgroundSound", "decrementBy5", "incrementBy5",
                                     "toggleMiniPlayerWindow"}));
        QCOMPARE(triggers,
                 (QStringList{"Ctrl+Alt+Super+=", "Ctrl+Alt+Super+A", "Ctrl+Alt+Super+S", "Ctrl+Alt+Super+K",
                              "Ctrl+Alt+Super+P", "Ctrl+Alt+Super+X", "Ctrl+Alt+Super+F", "Ctrl+Alt+Super+E",
                              "Ctrl+Alt+Super+B", "Ctrl+Alt+Super+`", "Ctrl+Alt+Super+,", "Ctrl+Alt+Super+.",
                              "Ctrl+Alt+Super+J"}));
        QCOMPARE(bound.at(2).description, QStringLiteral("Start a session"));
        QCOMPARE(m.manager->status(N::startSession).triggerText, QStringLiteral("Ctrl+Alt+Super+S"));
        // Where the desktop keeps the combinations the app stores none.
        const bool stored = Defaults::standard()->object(QStringLiteral("startSession")).isValid();
        // With the key grab, building the manager has already written the default under the
        // shortcut's name; with the portal the key must stay absent, so that no second copy
        // competes with the desktop's.
        QCOMPARE(stored, kind == GlobalShortcutBackendKind::x11);
    }

    // Where the app keeps the combinations, a recorded or cleared one is stored, binds again at once and is
    // what the next launch binds; the desktop's portal keeps its own.
    void recordedCombinationsLast()
    {
        ManagerFixture m;
        // The spy is attached after the first bind, so it counts only the changes made by the two
        // recordings.
        QSignalSpy changes(m.manager.get(), &MacKeyboardShortcutManager::statusChanged);
        QVERIFY(m.manager->record(N::pauseSession,
                                  QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F8)));
        // Passing no combination clears the shortcut.
        QVERIFY(m.manager->record(N::showLog, std::nullopt));
        // One bind comes from building the manager and one from each of the two recordings.
        QCOMPARE(m.backend->binds.size(), 3);
        QCOMPARE(m.manager->status(N::pauseSession).triggerText, QStringLiteral("Ctrl+Shift+F8"));
        QVERIFY(!m.manager->status(N::showLog).isAvailable());
        // Two is the lower bound, one signal for each recording; further signals are allowed.
        QVERIFY(changes.count() >= 2);
        m.make(); // the next launch
        const QList<GlobalShortcut>& bound = m.backend->binds.last();
        QCOMPARE(bound.at(4).trigger,
                 std::optional(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F8)));
        // A cleared shortcut stays without a combination at the next launch. Falling back to the
        // default here would undo the user's choice.
        QCOMPARE(bound.at(1).trigger, std::optional<QKeyCombination>());
        // A shortcut that was never recorded keeps its default next to the changed ones.
        QCOMPARE(bound.at(0).trigger, std::optional(defaultCombination(N::showKairu)));

        ManagerFixture portal(GlobalShortcutBackendKind::portal);
        // The refusal shows in two ways: record returns false, and the number of binds stays at
        // the one made on construction.
        QVERIFY(!portal.manager->record(N::pauseSession, QKeyCombination(Qt::ControlModifier, Qt::Key_F9)));
        QCOMPARE(portal.backend->binds.size(), 1);
    }

    // A stored combination that cannot be read is bound as none and says why; it is kept for the user to
    // record again.
    void unreadableCombinationSaysWhy()
    {
        ManagerFixture m;
        // These values are written after the first manager is built and before the next one, so
        // the second launch is the one that reads them. The first is a string that does not parse,
        // the second is not a string at all.
        Defaults::standard()->setString(QStringLiteral("repeatSession"), QStringLiteral("Ctrl+Nonsense+"));
        Defaults::standard()->setInteger(QStringLiteral("breakSession"), 7);
        m.make(); // the next launch
        for (N name : {N::repeatSession, N::breakSession}) {
            const GlobalShortcutStatus status = m.manager->status(name);
            QVERIFY(!status.isAvailable());
            QCOMPARE(status.message,
                     QStringLiteral("The stored combination cannot be read; record it again."));
        }
        // Binding must not overwrite the unreadable text, neither with the default nor with an
        // empty value.
        QCOMPARE(Defaults::standard()->object(QStringLiteral("repeatSession")).toString(),
                 QStringLiteral("Ctrl+Nonsense+"));
        // One unreadable entry affects its own shortcut only; its neighbours are still bound.
        QVERIFY(m.manager->status(N::finishSession).isAvailable());
    }
};

QTEST_GUILESS_MAIN(TestShortcutManager)
#include "test_shortcutmanager.moc"
