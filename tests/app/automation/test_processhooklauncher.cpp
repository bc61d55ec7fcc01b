// Hook files the test writes into a temporary config folder, run as real processes on the real event loop:
// what a program receives, how each ending is reported, which files are refused, the time-out reaching the
// whole process group, the cap on runs at once, and a failing run ending a real shortcut chain.
#include "app/automation/AutomationToggle.h"
#include "app/automation/HookFiles.h"
#include "app/automation/ProcessAppleScriptHook.h"
#include "app/automation/ProcessHookLauncher.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/time/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace kairu;
using namespace std::chrono_literals;
using Intent = AppleScriptHook::Intent;
using Variant = AppleScriptHook::Variant;

Q_DECLARE_METATYPE(kairu::HookOutcome)

namespace {

// Rows that test the time-out run under short limits; every other run gets limits no busy machine reaches, so a
// slow shell start is never taken for a hang.
constexpr auto shortTimeout = 300ms;
// The grace between asking a run to end and killing it. The generous limits use it too, as it only
// counts once a run has timed out.
constexpr auto shortKill = 300ms;
// Longer than the 20 s that run() waits, so an unexpected hang shows up as a missing outcome and
// can't pass for an expected failure.
constexpr auto generousTimeout = 30s;

} // namespace

class TestProcessHookLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void shortcutReadsThePayloadByteForByte();
    void scriptGetsNoInputAndNoArguments();
    void outcomes_data();
    void outcomes();
    void timeOutEndsTheWholeGroup();
    void atMostEightAtOnce();
    void realChainStopsAtAFailure_data();
    void realChainStopsAtAFailure();

private:
    QString folder(Variant variant) const { return hookFolder(m_dir->path(), variant); }
    // Lies beside the hook folders, so a hook, which runs with its own folder as working
    // directory, reaches it as ../out.
    QString out(const QString& name) const { return m_dir->filePath(u"out/"_qs + name); }
    // Writes the hook file of the event with `body` after a shebang line.
    QString write(Variant variant, Intent intent, const QByteArray& body, mode_t mode = 0700);
    // Launches one hook and turns the event loop until its outcome arrives, so tests can use the
    // launcher like a blocking call.
    HookOutcome run(const HookRun& run);
    void useShortLimits();

    std::unique_ptr<QTemporaryDir> m_dir;
    // Real timers, unlike the virtual time of the hook tests. Declared before the launcher, which
    // refers to it and so has to be destroyed first.
    QtScheduler m_scheduler;
    std::unique_ptr<ProcessHookLauncher> m_launcher;
};

void TestProcessHookLauncher::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The mode is given outright because a group-writable folder gets its hooks refused, and the
    // user's umask must not decide that.
    for (Variant variant : {Variant::Applescript, Variant::AppleShortcut})
        QVERIFY(::mkdir(QFile::encodeName(folder(variant)).constData(), 0700) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir(u"out"_qs));
    m_launcher = std::make_unique<ProcessHookLauncher>(
        m_scheduler, m_dir->path(), ProcessHookLauncher::Limits{generousTimeout, shortKill, 8});
}

// Replaces the launcher from init(), so it has to come before anything is launched and before a
// hook object takes a reference to the launcher.
void TestProcessHookLauncher::useShortLimits()
{
    m_launcher = std::make_unique<ProcessHookLauncher>(
        m_scheduler, m_dir->path(), ProcessHookLauncher::Limits{shortTimeout, shortKill, 8});
}

// The launcher goes first, while the folder its runs work in still exists.
void TestProcessHookLauncher::cleanup()
{
    m_launcher.reset();
    m_dir.reset();
}

// The mode is set with chmod after writing, because the umask would strip bits such as group write
// from a newly created file, and the rows for refused files depend on those bits. If the file
// can't be opened the path comes back empty.
QString TestProcessHookLauncher::write(Variant variant, Intent intent, const QByteArray& body, mode_t mode)
{
    const QString path = QDir(folder(variant)).filePath(AppleScriptHook::fileName(intent));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    // Closed before anyone runs it: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

HookOutcome TestProcessHookLauncher::run(const HookRun& run)
{
    std::optional<HookOutcome> outcome;
    m_launcher->launch(run, [&outcome](HookOutcome o) { outcome = o; });
    // Generous: the sanitizers and a busy machine slow the start of a shell.
    (void)QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 20000);
    // No outcome fails the comparison with any expected one.
    return outcome.value_or(static_cast<HookOutcome>(-1));
}

void TestProcessHookLauncher::shortcutReadsThePayloadByteForByte()
{
    // The hook leaves three traces: its argument count, its working directory and everything it
    // read. Since cat only returns at end of input, a successful run also shows that the launcher
    // closes the pipe after the payload.
    write(Variant::AppleShortcut, Intent::sessionEnd,
          "printf '%s' \"$#\" > ../out/argc\npwd > ../out/pwd\ncat > ../out/input");
    // Quotes, shell and URL characters, line breaks, non-ASCII, and more than a pipe holds at once.
    QByteArray payload = QStringLiteral("{\"title\":\"a \\\"b\\\" & c $(rm -rf x) `id`; d=e#f?g+h\\nnext\","
                                        "\"notes\":\"Grüße 日本 🎯\n\t'single'\"}")
                             .toUtf8();
    // A Linux pipe holds 65536 bytes by default, so the launcher has to go on writing while the
    // hook reads.
    payload += QByteArray(200000, 'x');
    QCOMPARE(run({Variant::AppleShortcut, Intent::sessionEnd, payload}), HookOutcome::succeeded);
    QFile input(out(u"input"_qs));
    QVERIFY(input.open(QIODevice::ReadOnly));
    QCOMPARE(input.readAll(), payload);
    QFile argc(out(u"argc"_qs));
    QVERIFY(argc.open(QIODevice::ReadOnly));
    // The payload may travel through standard input only; as an argument it would make this 1.
    QCOMPARE(argc.readAll(), QByteArray("0"));
    QFile pwd(out(u"pwd"_qs));
    QVERIFY(pwd.open(QIODevice::ReadOnly));
    // The shell may report the folder with symbolic links resolved, hence the canonical path;
    // trimming removes the line break that pwd prints.
    QCOMPARE(QString::fromUtf8(pwd.readAll()).trimmed(),
             QDir(folder(Variant::AppleShortcut)).canonicalPath());
}

void TestProcessHookLauncher::scriptGetsNoInputAndNoArguments()
{
    // If the hook were given an input that stays open, cat would wait on it and the run would not
    // succeed. An empty file therefore means an immediate end of input.
    write(Variant::Applescript, Intent::breakStart, "printf '%s' \"$#\" > ../out/argc\ncat > ../out/input");
    QCOMPARE(run({Variant::Applescript, Intent::breakStart, std::nullopt}), HookOutcome::succeeded);
    QFile input(out(u"input"_qs));
    QVERIFY(input.open(QIODevice::ReadOnly));
    QCOMPARE(input.readAll(), QByteArray());
    QFile argc(out(u"argc"_qs));
    QVERIFY(argc.open(QIODevice::ReadOnly));
    QCOMPARE(argc.readAll(), QByteArray("0"));
}

// Every refused row has a body that would exit with 0, so a hook that was run by mistake reports
// success and fails the comparison.
void TestProcessHookLauncher::outcomes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("owner"); // -1: the test's own user
    QTest::addColumn<HookOutcome>("expected");
    using O = HookOutcome;
    QTest::newRow("status 0") << QByteArray("exit 0") << 0700 << 0700 << -1 << O::succeeded;
    QTest::newRow("status 1") << QByteArray("exit 1") << 0700 << 0700 << -1 << O::failed;
    // The shell sends the signal to itself and so ends without an exit status; that has to count
    // as a failure.
    QTest::newRow("crash") << QByteArray("kill -SEGV $$") << 0700 << 0700 << -1 << O::failed;
    QTest::newRow("hangs: ended at the time-out")
        << QByteArray("sleep 30") << 0700 << 0700 << -1 << O::failed;
    // The ignored signal is inherited by each sleep as well, so only the kill ends this run, about
    // 300 + 300 ms after the start.
    QTest::newRow("ignores terminate: killed after the grace")
        << QByteArray("trap '' TERM\nwhile :; do sleep 0.1; done") << 0700 << 0700 << -1 << O::failed;
    // 50 MB on each of the two outputs. If either were a pipe nobody emptied, head would block
    // once it was full and the run would never reach its end.
    QTest::newRow("floods its output: thrown away unread")
        << QByteArray("head -c 50000000 /dev/zero; head -c 50000000 /dev/zero >&2") << 0700 << 0700 << -1
        << O::succeeded;
    QTest::newRow("not executable") << QByteArray("exit 0") << 0600 << 0700 << -1 << O::skipped;
    QTest::newRow("mode 0777") << QByteArray("exit 0") << 0777 << 0700 << -1 << O::skipped;
    QTest::newRow("group-writable file") << QByteArray("exit 0") << 0770 << 0700 << -1 << O::skipped;
    QTest::newRow("group-writable folder") << QByteArray("exit 0") << 0700 << 0770 << -1 << O::skipped;
    // All modes are in order here, so the owner is the only reason left to refuse the file.
    QTest::newRow("another owner's file") << QByteArray("exit 0") << 0700 << 0700 << 65534 << O::skipped;
}

void TestProcessHookLauncher::outcomes()
{
    QFETCH(QByteArray, body);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(int, owner);
    QFETCH(HookOutcome, expected);
    const QString path =
        write(Variant::Applescript, Intent::sessionStart, body, static_cast<mode_t>(fileMode));
    QVERIFY(::chmod(QFile::encodeName(folder(Variant::Applescript)).constData(),
                    static_cast<mode_t>(folderMode)) == 0);
    // A group of -1 leaves the group as it is. Changing the owner needs privileges, so for an
    // ordinary user the row is skipped and not failed.
    if (owner >= 0 &&
        ::lchown(QFile::encodeName(path).constData(), static_cast<uid_t>(owner), static_cast<gid_t>(-1)) != 0)
        QSKIP("only a privileged test can give a file to another user");
    // Qt Test fails a test whose announced message doesn't come, so this also checks that a
    // refusal is logged with the name of the hook.
    if (expected == HookOutcome::skipped)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^skipped .*session_start: "_qs));
    // The word "sleep" in the body marks the rows that are meant to time out. A new row that
    // should hang needs it, and one that should finish must not contain it.
    if (body.contains("sleep")) {
        useShortLimits();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"session_start took too long"_qs));
    }
    QCOMPARE(run({Variant::Applescript, Intent::sessionStart, std::nullopt}), expected);
    // However the run ended, refused ones included, it must not keep one of the limited places.
    QCOMPARE(m_launcher->runningCount(), 0);
}

void TestProcessHookLauncher::timeOutEndsTheWholeGroup()
{
    useShortLimits();
    // The shell starts a child in the background, notes its process id and waits for it. Ending
    // the shell alone would leave that child running for 30 s.
    write(Variant::Applescript, Intent::stopWorking, "sleep 30 &\necho $! > ../out/child\nwait");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"took too long"_qs));
    QCOMPARE(run({Variant::Applescript, Intent::stopWorking, std::nullopt}), HookOutcome::failed);
    QFile childFile(out(u"child"_qs));
    QVERIFY(childFile.open(QIODevice::ReadOnly));
    const pid_t child = childFile.readAll().trimmed().toInt();
    // Text that is not a number converts to 0, which would make the check below look at no real
    // process.
    QVERIFY(child > 0);
    // Gone, or at most waiting to be reaped by whoever adopted it.
    const auto alive = [child] {
        // If the entry can't be opened, the process is gone.
        QFile stat(u"/proc/%1/stat"_qs.arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        // The state letter follows the program name, which stands in parentheses and may itself
        // contain some, hence the search for the last one. In "123 (sleep) Z 1" it is at 10, and
        // 10 + 2 gives the "Z" of a process that has ended but is not yet reaped.
        return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
    };
    // Far less than the child's own 30 s, so it can't pass by simply running out.
    QTRY_VERIFY_WITH_TIMEOUT(!alive(), 5000);
}

void TestProcessHookLauncher::atMostEightAtOnce()
{
    write(Variant::AppleShortcut, Intent::breakEnd, "sleep 0.2");
    // Built without limits on purpose: the cap of eight under test is the launcher's default.
    m_launcher = std::make_unique<ProcessHookLauncher>(m_scheduler, m_dir->path());
    QList<HookOutcome> outcomes;
    for (int i = 0; i < 10; ++i)
        m_launcher->launch({Variant::AppleShortcut, Intent::breakEnd, QByteArray("{}")},
                           [&outcomes](HookOutcome o) { outcomes << o; });
    // Read right after the launches, before the test turns the event loop and while the first
    // hooks still sleep: of ten, eight run and two wait.
    QCOMPARE(m_launcher->runningCount(), 8);
    QCOMPARE(m_launcher->waitingCount(), 2);
    // Reaching ten shows that the two waiting runs got the places that became free.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 10, 20000);
    QCOMPARE(outcomes, QList<HookOutcome>(10, HookOutcome::succeeded));
}

void TestProcessHookLauncher::realChainStopsAtAFailure_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("secondRuns");
    QTest::newRow("status 0: the chain goes on") << QByteArray("exit 0") << true;
    QTest::newRow("status 1 ends it") << QByteArray("exit 1") << false;
    QTest::newRow("a time-out ends it") << QByteArray("sleep 30") << false;
}

// Three hooks write their traces into the out folder: the first decides how the chain goes on, the
// second shows whether it did, and the third marks the end of a chain that ran through.
void TestProcessHookLauncher::realChainStopsAtAFailure()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, secondRuns);
    write(Variant::AppleShortcut, Intent::sessionEnd, first + "\n");
    write(Variant::AppleShortcut, Intent::breakStart, "touch ../out/second");
    write(Variant::AppleShortcut, Intent::breakEnd, "touch ../out/done");
    if (first.startsWith("sleep"))
        useShortLimits();
    auto defaults = std::make_shared<UserDefaults>(m_dir->filePath(u"defaults.json"_qs));
    AutomationToggle toggle(
        defaults, std::make_shared<UserDefaultsRepository<bool>>(u"hasShortcutEnabled"_qs, false, defaults));
    // No switch is turned on; the runs below are queued as test runs, which don't need one. The
    // hook keeps a reference to the launcher, so the limits had to be chosen before this line.
    ProcessAppleScriptHook hook(toggle, m_scheduler, *m_launcher);
    if (!secondRuns && first.startsWith("sleep"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"took too long"_qs));
    // Both are queued before the event loop turns, so they belong to the same chain.
    hook.maybeAddToShortcutQueue({Intent::sessionEnd, u"{}"_qs}, true);
    hook.maybeAddToShortcutQueue({Intent::breakStart, u"{}"_qs}, true);
    // A third run after the second, so a stopped chain is seen as stopped and not as slow.
    if (secondRuns) {
        hook.maybeAddToShortcutQueue({Intent::breakEnd, u"{}"_qs}, true);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out(u"done"_qs)), 20000);
        QVERIFY(QFile::exists(out(u"second"_qs)));
    } else {
        // An empty queue alone could also mean that the last item has just been started, so the
        // running count has to reach zero too.
        QTRY_VERIFY_WITH_TIMEOUT(hook.shortcutQueue().isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_launcher->runningCount(), 0, 20000);
        // A missing file proves little if it is looked for at once; the pause gives a chain that
        // wrongly went on time to create it.
        QTest::qWait(500);
        QVERIFY(!QFile::exists(out(u"second"_qs)));
    }
    // Written out now, because cleanup() deletes the folder that holds the settings file.
    defaults->flush();
}

QTEST_GUILESS_MAIN(TestProcessHookLauncher)
#include "test_processhooklauncher.moc"
