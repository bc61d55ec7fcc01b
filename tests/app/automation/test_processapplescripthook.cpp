// The hooks' queues and drains on virtual time, with a launcher that records each run and answers as the row
// says: when each run starts, in which order, and where a shortcut chain stops.
#include "app/automation/AutomationToggle.h"
#include "app/automation/HookLauncher.h"
#include "app/automation/ProcessAppleScriptHook.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using Intent = AppleScriptHook::Intent;
using Variant = AppleScriptHook::Variant;

namespace {

// "s:session_end@100" is the script of session_end started 100 ms after the first event; "k:…" a shortcut.
class RecordingLauncher final : public HookLauncher
{
public:
    // The start time is fixed here, so a launcher has to be built before the clock first moves;
    // every time in a row's expected list counts from this moment.
    explicit RecordingLauncher(const ManualClock& clock) : m_clock(clock), m_start(clock.now()) {}

    // Answers inside the call instead of later, so no run takes any virtual time and a chain may
    // start its next item from within finished(). The start and the input are therefore recorded
    // before the answer is given; recorded after it, nested starts would come out in the wrong
    // order.
    void launch(const HookRun& run, Finished finished) override
    {
        const QString kind = run.variant == Variant::Applescript ? u"s"_qs : u"k"_qs;
        starts << kind + u':' + AppleScriptHook::fileName(run.intent) + u'@' +
                      QString::number(m_start.msecsTo(m_clock.now()));
        inputs << run.input;
        // The outcome is looked up by event name alone, so a script and a shortcut of the same
        // event would get the same answer. Events the row doesn't list succeed.
        finished(outcomes.value(AppleScriptHook::fileName(run.intent), HookOutcome::succeeded));
    }

    QStringList starts;
    QList<std::optional<QByteArray>> inputs;
    QHash<QString, HookOutcome> outcomes;

private:
    // Held by reference, so the clock has to outlive the launcher.
    const ManualClock& m_clock;
    QDateTime m_start;
};

// One step of a row: report an event, press a test button, turn a switch, or let time pass.
struct Step
{
    // The three test kinds enter the hook at different points: testScript runs the script
    // directly, testShortcut joins the shortcut queue, and testQueued takes the same path as a
    // real event with the test flag set.
    enum Kind { event, testScript, testShortcut, testQueued, switchOff, wait } kind = event;
    Intent intent = Intent::sessionStart;
    int waitMs = 0;
};

Step ev(Intent intent)
{
    return {Step::event, intent};
}
// The intent is only a filler to reach the third field; runs() doesn't read it for a wait step.
Step waitMs(int ms)
{
    return {Step::wait, Intent::sessionStart, ms};
}

} // namespace

using Switches = QList<QPair<Intent, Variant>>;
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Switches)

class TestProcessAppleScriptHook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void runs_data();
    void runs();
    void shortcutGetsThePayloadScriptNothing();

private:
    // Declared in order of dependence: the scheduler refers to the clock, the launcher to the
    // clock, and the hook to the toggle, the scheduler and the launcher.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<AutomationToggle> m_toggle;
    std::unique_ptr<RecordingLauncher> m_launcher;
    std::unique_ptr<ProcessAppleScriptHook> m_hook;
};

// Qt Test calls this before each data row, so every row starts with empty queues, all switches at
// their defaults and a new clock.
void TestProcessAppleScriptHook::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_shared<UserDefaults>(m_dir->filePath(u"defaults.json"_qs));
    m_clock = std::make_unique<ManualClock>();
    m_scheduler = std::make_unique<ManualScheduler>(*m_clock);
    m_toggle = std::make_unique<AutomationToggle>(
        m_defaults,
        std::make_shared<UserDefaultsRepository<bool>>(u"hasShortcutEnabled"_qs, false, m_defaults));
    m_launcher = std::make_unique<RecordingLauncher>(*m_clock);
    m_hook = std::make_unique<ProcessAppleScriptHook>(*m_toggle, *m_scheduler, *m_launcher);
}

// Takes things down in the reverse order of use, the hook first because it refers to three of the
// others. The settings are flushed while the temporary folder that holds their file still exists.
// The clock stays until the next init() replaces it, when nothing refers to it any more.
void TestProcessAppleScriptHook::cleanup()
{
    m_hook.reset();
    m_launcher.reset();
    m_toggle.reset();
    m_scheduler.reset();
    m_defaults->flush();
    m_defaults.reset();
    m_dir.reset();
}

void TestProcessAppleScriptHook::runs_data()
{
    QTest::addColumn<Switches>("on");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("expected");
    using I = Intent;
    const auto s = [](I i) { return qMakePair(i, Variant::Applescript); };
    const auto k = [](I i) { return qMakePair(i, Variant::AppleShortcut); };

    // One event feeds both queues, and each has its own delay: 100 ms for scripts, 200 ms for
    // shortcuts.
    QTest::newRow("both switches: script at 100, shortcut at 200")
        << QList{s(I::sessionStart), k(I::sessionStart)} << QList{ev(I::sessionStart)} << QStringList()
        << QStringList{u"s:session_start@100"_qs, u"k:session_start@200"_qs};
    // The delay counts from the latest event, so the second one, at 5 ms, moves the start to 5 +
    // 200 = 205. Both show 205 because the recording launcher finishes each run at once.
    QTest::newRow("end then break start: one chain, in order")
        << QList{k(I::sessionEnd), k(I::breakStart)} << QList{ev(I::sessionEnd), waitMs(5), ev(I::breakStart)}
        << QStringList() << QStringList{u"k:session_end@205"_qs, u"k:break_start@205"_qs};
    // Events at 0, 2 and 4 ms: each restarts the wait, so the first script starts at 4 + 100 =
    // 104, and the others follow 100 ms apart.
    QTest::newRow("three scripts a burst: one per 100 ms, oldest first")
        << QList{s(I::sessionEnd), s(I::breakStart), s(I::breakEnd)}
        << QList{ev(I::sessionEnd), waitMs(2), ev(I::breakStart), waitMs(2), ev(I::breakEnd)} << QStringList()
        << QStringList{u"s:session_end@104"_qs, u"s:break_start@204"_qs, u"s:break_end@304"_qs};
    // Same event, same payload, same moment: the queue must not merge them.
    QTest::newRow("equal items both run")
        << QList{k(I::sessionPause)} << QList{ev(I::sessionPause), ev(I::sessionPause)} << QStringList()
        << QStringList{u"k:session_pause@200"_qs, u"k:session_pause@200"_qs};
    // Events at 0, 150 and 300 ms. Each gap is shorter than the 200 ms delay, so nothing starts
    // until 300 + 200 = 500, and then all three run in order.
    QTest::newRow("a steady stream holds the shortcuts back")
        << QList{k(I::sessionPause), k(I::sessionUnpause)}
        << QList{ev(I::sessionPause), waitMs(150), ev(I::sessionUnpause), waitMs(150), ev(I::sessionPause)}
        << QStringList()
        << QStringList{u"k:session_pause@500"_qs, u"k:session_unpause@500"_qs, u"k:session_pause@500"_qs};
    // Having the switch on when the event was reported is not enough; it also has to be on when
    // the item's turn comes.
    QTest::newRow("a script switched off before its turn is dropped")
        << QList{s(I::sessionEnd), s(I::breakStart)}
        << QList{ev(I::sessionEnd), ev(I::breakStart), Step{Step::switchOff, I::breakStart}} << QStringList()
        << QStringList{u"s:session_end@100"_qs};
    // The script switch that is on belongs to another event, which must not let this one through.
    QTest::newRow("both switches off: nothing")
        << QList{s(I::breakStart)} << QList{ev(I::sessionEnd)} << QStringList() << QStringList();
    // The script button skips the queue and starts at 0, while the shortcut button still waits out
    // the 200 ms of its queue.
    QTest::newRow("test buttons run with the switch off")
        << Switches{} << QList{Step{Step::testScript, I::breakEnd}, Step{Step::testShortcut, I::stopWorking}}
        << QStringList() << QStringList{u"s:break_end@0"_qs, u"k:stop_working@200"_qs};
    QTest::newRow("a queued test run goes with its switch off")
        << Switches{} << QList{Step{Step::testQueued, I::breakEnd}} << QStringList()
        << QStringList{u"s:break_end@100"_qs, u"k:break_end@200"_qs};
    // The dropped session_end script still uses up the turn at 100, so the test script runs at 200
    // and not at 100. The shortcut falls due at the same 200 ms and is expected first.
    QTest::newRow("a queued test run keeps its turn behind an event whose switch went off")
        << QList{s(I::sessionEnd)}
        << QList{ev(I::sessionEnd), Step{Step::testQueued, I::breakStart},
                 Step{Step::switchOff, I::sessionEnd}}
        << QStringList() << QStringList{u"k:break_start@200"_qs, u"s:break_start@200"_qs};
    // The failing run itself is listed, since it did start. What stood behind it is thrown away,
    // as runs() also checks that the queue ends up empty.
    QTest::newRow("a failure ends the chain")
        << QList{k(I::sessionEnd), k(I::breakStart), k(I::breakEnd)}
        << QList{ev(I::sessionEnd), ev(I::breakStart), ev(I::breakEnd)} << QStringList{u"break_start"_qs}
        << QStringList{u"k:session_end@200"_qs, u"k:break_start@200"_qs};
    // break_start is listed because the recorder notes the launch before it answers "skipped";
    // unlike a failure, that answer lets break_end follow.
    QTest::newRow("a missing file is left out of the chain")
        << QList{k(I::sessionEnd), k(I::breakStart), k(I::breakEnd)}
        << QList{ev(I::sessionEnd), ev(I::breakStart), ev(I::breakEnd)} << QStringList{u"!break_start"_qs}
        << QStringList{u"k:session_end@200"_qs, u"k:break_start@200"_qs, u"k:break_end@200"_qs};
}

void TestProcessAppleScriptHook::runs()
{
    QFETCH(Switches, on);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, expected);
    for (const auto& [intent, variant] : on)
        m_toggle->set(intent, variant, true);
    // "name" fails, "!name" is a file that is not there.
    for (const QString& name : failing)
        m_launcher->outcomes.insert(QString(name).remove(u'!'),
                                    name.startsWith(u'!') ? HookOutcome::skipped : HookOutcome::failed);
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::event:
            m_hook->resolve(step.intent, u"{}"_qs, false);
            break;
        case Step::testScript:
            m_hook->resolveApplescript(step.intent, u"{}"_qs, true);
            break;
        case Step::testShortcut:
            m_hook->maybeAddToShortcutQueue({step.intent, u"{}"_qs}, true);
            break;
        case Step::testQueued:
            m_hook->resolve(step.intent, u"{}"_qs, true);
            break;
        case Step::switchOff:
            // Only the script switch goes off; a shortcut switch stays as the row set it.
            m_toggle->set(step.intent, Variant::Applescript, false);
            break;
        case Step::wait:
            m_scheduler->advance(std::chrono::milliseconds(step.waitMs));
            break;
        }
    }
    // Far beyond the latest expected start, 500 ms, so an extra run that came late would show up
    // in the list as well.
    m_scheduler->advance(10s);
    QCOMPARE(m_launcher->starts, expected);
    // Must hold for dropped items and broken chains too: nothing may be left over to run with a
    // later event.
    QVERIFY(m_hook->applescriptQueue().isEmpty());
    QVERIFY(m_hook->shortcutQueue().isEmpty());
}

void TestProcessAppleScriptHook::shortcutGetsThePayloadScriptNothing()
{
    m_toggle->set(Intent::sessionStart, Variant::Applescript, true);
    m_toggle->set(Intent::sessionStart, Variant::AppleShortcut, true);
    // Escaped quotes and a non-ASCII letter, so a second round of escaping or an encoding other
    // than UTF-8 would change the bytes.
    const QString payload = u"{\"title\":\"é & \\\"x\\\"\"}"_qs;
    m_hook->resolve(Intent::sessionStart, payload, false);
    m_scheduler->advance(1s);
    // The script starts at 100 ms and the shortcut at 200 ms, which fixes the order of the two
    // inputs. The script's is no value at all, which is not the same as an empty payload.
    QCOMPARE(m_launcher->inputs, (QList<std::optional<QByteArray>>{std::nullopt, payload.toUtf8()}));
}

QTEST_GUILESS_MAIN(TestProcessAppleScriptHook)
#include "test_processapplescripthook.moc"
