/*
 * Runs the fork launcher as a separate process against a probe program and checks what comes back:
 * its streams, its exit code and whether it crashed. The probe answers in name=value lines, which
 * field() picks apart. Its parent value stands for the server a test was forked from: equal values
 * mean one shared server, different values mean two. The launches go through probeEnvironment(),
 * which sets the idle time to 5 seconds.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <csignal>

namespace {

// What one launcher process left behind. QProcess gives exitCode a meaning only when exitStatus is
// NormalExit, so look at exitStatus first.
struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    QString out;
    QString err;
};

QProcessEnvironment probeEnvironment()
{
    // Built on the system environment because the probe is also asked for inherited variables,
    // such as HOME in the rebuild test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KAIRU_TEST_FORK_IDLE_SECONDS"), QStringLiteral("5"));
    return environment;
}

// The default folder and environment are worked out anew at each call, so they reflect the moment
// of the launch.
Run launch(const QStringList& arguments, const QString& folder = QDir::currentPath(),
           const QProcessEnvironment& environment = probeEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(KAIRU_FORK_LAUNCHER), arguments);
    // A launcher still running after 60 seconds is killed, and the second wait lets QProcess
    // collect its end, so the status and both streams are final when read below. Such a run comes
    // back as a crash rather than hanging the suite.
    if (!process.waitForFinished(60000))
        process.kill();
    process.waitForFinished();
    return {process.exitCode(), process.exitStatus(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString field(const QString& out, const QString& name)
{
    // The '=' is part of the match, so asking for "arg" does not find "argc=3". The first matching
    // line wins, and the value may itself contain '='. A missing name gives an empty string, the
    // same as an empty value.
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(name + u'='))
            return line.mid(name.size() + 1);
    return {};
}

} // namespace

class TestForkLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testsRunInChildrenOfOneServer();
    void endsAsTheTestEnded_data();
    void endsAsTheTestEnded();
    void endingTheLauncherEndsTheTest();
    void rebuiltProgramGetsAServerOfItsOwn();
    void programThatDoesNotServeRunsItself();
};

// Each test sees its own arguments, folder, environment and streams, and two tests fork from one server.
void TestForkLauncher::testsRunInChildrenOfOneServer()
{
    const QString probe = QStringLiteral(KAIRU_FORK_PROBE);
    QTemporaryDir first;
    QTemporaryDir second;
    QProcessEnvironment environment = probeEnvironment();
    environment.insert(QStringLiteral("KAIRU_PROBE_VALUE"), QStringLiteral("first"));
    const Run one = launch({probe, QStringLiteral("describe"), QStringLiteral("KAIRU_PROBE_VALUE")},
                           first.path(), environment);
    environment.insert(QStringLiteral("KAIRU_PROBE_VALUE"), QStringLiteral("second"));
    const Run two = launch({probe, QStringLiteral("describe"), QStringLiteral("KAIRU_PROBE_VALUE")},
                           second.path(), environment);

    QCOMPARE(one.exitCode, 0);
    QCOMPARE(two.exitCode, 0);
    QCOMPARE(field(one.out, QStringLiteral("argc")), QStringLiteral("3"));
    QCOMPARE(field(one.out, QStringLiteral("argv0")), probe);
    // Both sides are resolved to canonical paths, since a temporary folder may be reached through
    // a symbolic link and then has two spellings.
    QCOMPARE(QFileInfo(field(one.out, QStringLiteral("cwd"))).canonicalFilePath(),
             QFileInfo(first.path()).canonicalFilePath());
    QCOMPARE(QFileInfo(field(two.out, QStringLiteral("cwd"))).canonicalFilePath(),
             QFileInfo(second.path()).canonicalFilePath());
    QCOMPARE(field(one.out, QStringLiteral("KAIRU_PROBE_VALUE")), QStringLiteral("first"));
    QCOMPARE(field(two.out, QStringLiteral("KAIRU_PROBE_VALUE")), QStringLiteral("second"));
    QVERIFY(one.err.contains(QStringLiteral("to stderr")));
    // Without this check, two missing parent lines would compare equal below and pass for a shared
    // server.
    QVERIFY(!field(one.out, QStringLiteral("parent")).isEmpty());
    QCOMPARE(field(one.out, QStringLiteral("parent")), field(two.out, QStringLiteral("parent")));
}

void TestForkLauncher::endsAsTheTestEnded_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("crashed");
    QTest::newRow("passed") << QStringList{QStringLiteral("exit"), QStringLiteral("0")} << 0 << false;
    QTest::newRow("failed") << QStringList{QStringLiteral("exit"), QStringLiteral("3")} << 3 << false;
    QTest::newRow("exit 77") << QStringList{QStringLiteral("exit"), QStringLiteral("77")} << 77 << false;
    // In the two signal rows the exit code column is a filler: endsAsTheTestEnded() compares codes
    // only for runs that did not crash.
    QTest::newRow("aborted") << QStringList{QStringLiteral("signal"), QString::number(SIGABRT)} << 0 << true;
    QTest::newRow("segfault") << QStringList{QStringLiteral("signal"), QString::number(SIGSEGV)} << 0 << true;
}

void TestForkLauncher::endsAsTheTestEnded()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, crashed);
    const Run run = launch(QStringList{QStringLiteral(KAIRU_FORK_PROBE)} + arguments);
    // The status is the launcher's own, so a crash row passes only if the launcher itself dies of
    // a signal when the test in the child does. Which signal it was is not compared.
    QCOMPARE(run.exitStatus == QProcess::CrashExit, crashed);
    if (!crashed)
        QCOMPARE(run.exitCode, exitCode);
}

// A time-out ends the launcher; the test in the server's child must not run on.
void TestForkLauncher::endingTheLauncherEndsTheTest()
{
    QProcess launcher;
    launcher.setProcessEnvironment(probeEnvironment());
    launcher.start(QStringLiteral(KAIRU_FORK_LAUNCHER),
                   {QStringLiteral(KAIRU_FORK_PROBE), QStringLiteral("wait")});
    QVERIFY(launcher.waitForReadyRead(60000));
    // In its wait mode the probe prints its process id as the first line, which gives a handle on
    // the forked child; toInt() yields 0 for anything else, caught by the next check.
    const pid_t test = pid_t(launcher.readLine().trimmed().toInt());
    QVERIFY(test > 0);
    // Signal 0 delivers nothing and merely asks whether the process exists.
    QVERIFY(::kill(test, 0) == 0);
    // QProcess::kill() sends SIGKILL, which the launcher cannot catch, so it has no chance to pass
    // the end on to the test itself.
    launcher.kill();
    launcher.waitForFinished();
    // Polled because the child ends some time after the launcher. ESRCH is asked for by name, as
    // kill() also fails for a process that exists but may not be signalled.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(test, 0) != 0 && errno == ESRCH, 20000);
}

// A rebuilt program is never run by the server of its old file.
void TestForkLauncher::rebuiltProgramGetsAServerOfItsOwn()
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("probe"));
    QVERIFY(QFile::copy(QStringLiteral(KAIRU_FORK_PROBE), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
    const QStringList arguments{copy, QStringLiteral("describe"), QStringLiteral("HOME")};
    const QString before = field(launch(arguments).out, QStringLiteral("parent"));
    // Two runs of the untouched copy must agree, or a differing parent further down would prove
    // nothing about the changed file.
    QCOMPARE(field(launch(arguments).out, QStringLiteral("parent")), before);

    // Stands in for a rebuild: path and content stay the same and only the file's times change.
    // They move back, to one billion seconds after the epoch, so looking just for a newer file
    // would not be enough.
    const timeval later[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(utimes(QFile::encodeName(copy).constData(), later), 0);
    const QString after = field(launch(arguments).out, QStringLiteral("parent"));
    QVERIFY(!before.isEmpty());
    QVERIFY(!after.isEmpty());
    QVERIFY2(after != before, qPrintable(before));
}

// A program that does not serve forks is still run, by the launcher itself.
void TestForkLauncher::programThatDoesNotServeRunsItself()
{
    const Run run =
        launch({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("echo itself; exit 4")});
    // The whole output is compared, so a shell whose command ran twice into this stream would fail
    // as well.
    QCOMPARE(run.out, QStringLiteral("itself\n"));
    QCOMPARE(run.exitCode, 4);
}

QTEST_GUILESS_MAIN(TestForkLauncher)
#include "test_forklauncher.moc"
