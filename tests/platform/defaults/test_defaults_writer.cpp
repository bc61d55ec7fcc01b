// The background writer of a defaults domain: assignments are seen at once and folded into one write; a
// write that fails at any step leaves the old or the new file and is reported; a killed process keeps every
// write it flushed; one that ends any other way writes what was pending first. The processes are this
// executable started again in a child mode.
#include "DomainFiles.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace kairu;
using namespace kairu::test;
using privatefile::Step;

namespace {

constexpr int kPendingKeys = 50;

QString key(int i)
{
    return QStringLiteral("k%1").arg(i);
}

void report(const char* what, int i)
{
    std::printf("%s %d\n", what, i);
    std::fflush(stdout);
}

// Child mode: assigns k1, k2, ... forever, flushing after every tenth and printing "flushed <i>" once the
// flush returned.
int assignAndFlush(const QString& path)
{
    UserDefaults defaults(path);
    for (int i = 1;; ++i) {
        if (!defaults.setInteger(key(i), i))
            return 1;
        if (i % 10 == 0) {
            if (!defaults.flush())
                return 2;
            report("flushed", i);
        }
    }
}

const QString kDateKey = QStringLiteral("date");
const QDateTime kFirstDate = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
const QDateTime kPendingDate = QDateTime(QDate(2026, 3, 2), QTime(10, 45), Qt::UTC);

// Child mode: assigns kPendingKeys keys that the writer would not write for an hour, then ends as `how` says.
// Exit code 0 only when the file holds them all by then (checked where destructors and exit handlers no
// longer run).
UserDefaults* g_neverDestroyed = nullptr;

int assignThen(const QString& how, const QString& path)
{
    static int noArguments = 0;
    // "application made later quits": the first write comes before the application object.
    std::optional<QCoreApplication> app;
    if (how != u"application made later quits")
        app.emplace(noArguments, nullptr);
    auto fileHoldsAll = [&] { return readValues(path).size() == kPendingKeys ? 0 : 3; };
    // "… with a date": a date is written once, so that what formatting it needs is first made after the
    // writer started, and is assigned again to be pending as the process ends.
    const bool withDate = how.endsWith(u" with a date");
    auto assign = [&](UserDefaults& defaults) {
        if (withDate) {
            defaults.setInteger(key(1), 1); // the writer starts
            defaults.flush();
            defaults.setDate(kDateKey, kFirstDate);
            defaults.flush();
        }
        defaults.setWriteDelay(std::chrono::hours(1));
        if (withDate)
            defaults.setDate(kDateKey, kPendingDate);
        for (int i = 1; i <= kPendingKeys; ++i)
            defaults.setInteger(key(i), i);
        report("assigned", kPendingKeys);
    };
    if (how == u"last handle goes") {
        {
            UserDefaults defaults(path);
            assign(defaults);
        }
        ::_exit(fileHoldsAll());
    }
    g_neverDestroyed = new UserDefaults(path); // only the process's end may write
    assign(*g_neverDestroyed);
    if (how.startsWith(u"exit"))
        std::exit(0);
    if (how == u"application ends unquit with a date") {
        app.reset();
        return 0;
    }
    if (!app)
        app.emplace(noArguments, nullptr);
    if (how.endsWith(u"quits")) {
        QTimer::singleShot(0, &*app, &QCoreApplication::quit);
        app->exec();
        ::_exit(fileHoldsAll());
    }
    return app->exec(); // the signal ends it
}

// Records the warnings of the defaults, which report failed writes.
QStringList g_warnings;
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "kairu.defaults") == 0)
        g_warnings << message;
}

} // namespace

class TestDefaultsWriter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name = QStringLiteral("domain")) const
    {
        return m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'/' +
                              QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u'/' + name +
                              u".json");
    }

private Q_SLOTS:
    void assignmentsAreSeenAtOnceAndABurstIsOneWrite()
    {
        const QString file = path();
        UserDefaults defaults(file);
        for (int i = 0; i < 2000; ++i)
            defaults.setInteger(key(i), i);
        QVERIFY(defaults.flush());
        const QByteArray before = readAll(file);

        int renames = 0;
        defaults.setFaultHook([&](Step step) -> std::optional<QString> {
            renames += step == Step::rename;
            return std::nullopt;
        });
        defaults.setWriteDelay(std::chrono::hours(1));
        for (int i = 0; i < 100; ++i)
            QVERIFY(defaults.setInteger(key(i), -i));
        QVERIFY(defaults.removeObject(key(1999)));
        QCOMPARE(defaults.integerForKey(key(7)), -7);
        QVERIFY(!defaults.object(key(1999)).isValid());
        QCOMPARE(readAll(file), before);
        QCOMPARE(UserDefaults(file).integerForKey(key(7)), -7); // another handle of this process sees it too

        QVERIFY(defaults.flush());
        QCOMPARE(renames, 1);
        const QVariantMap written = readValues(file);
        QCOMPARE(written.size(), 1999);
        QCOMPARE(written.value(key(7)), QVariant(qint64(-7)));
        QCOMPARE(written.value(key(100)), QVariant(qint64(100)));
        QVERIFY(defaults.flush()); // nothing pending: no write
        QCOMPARE(renames, 1);
    }

    // The fault loop: step N of the write fails, for every N until the write runs through.
    void failedStepLeavesTheOldOrTheNewFileAndIsReported()
    {
        const QVariantMap oldValues{{QStringLiteral("changed"), qint64(1)},
                                    {QStringLiteral("removed"), true},
                                    {QStringLiteral("kept"), QStringLiteral("as it was")}};
        const QVariantMap newValues{{QStringLiteral("changed"), qint64(2)},
                                    {QStringLiteral("added"), QStringLiteral("new")},
                                    {QStringLiteral("kept"), QStringLiteral("as it was")}};
        QSet<Step> failed;
        const QtMessageHandler previous = qInstallMessageHandler(recordWarnings);
        auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
        for (int n = 1;; ++n) {
            const QString file = path(QStringLiteral("step%1").arg(n));
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile seed(file);
            QVERIFY(seed.open(QIODevice::WriteOnly));
            seed.write(defaultsfile::serialize(oldValues));
            seed.close();
            const QByteArray oldBytes = readAll(file);

            UserDefaults defaults(file);
            defaults.setWriteDelay(std::chrono::hours(1));
            QCOMPARE(defaults.dictionaryRepresentation(), oldValues);
            int steps = 0;
            std::optional<Step> failedStep;
            defaults.setFaultHook([&](Step step) -> std::optional<QString> {
                if (++steps != n)
                    return std::nullopt;
                failedStep = step;
                return QStringLiteral("injected failure at %1").arg(toString(step));
            });
            QVERIFY(defaults.setInteger(QStringLiteral("changed"), 2));
            QVERIFY(defaults.setString(QStringLiteral("added"), QStringLiteral("new")));
            QVERIFY(defaults.removeObject(QStringLiteral("removed")));
            g_warnings.clear();
            const bool flushed = defaults.flush();

            const QString at = failedStep ? toString(*failedStep) : QStringLiteral("no step");
            QVERIFY2(flushed == !failedStep, qPrintable(at));
            const QVariantMap onDisk = readValues(file);
            if (!failedStep ||
                *failedStep == Step::syncFolder) // renamed already: the new file, maybe unsynced
                QCOMPARE(onDisk, newValues);
            else
                QCOMPARE(readAll(file), oldBytes);
            QCOMPARE(g_warnings.size(), failedStep ? 1 : 0);
            if (failedStep)
                QVERIFY2(g_warnings.first().contains(QStringLiteral("injected failure")), qPrintable(at));
            const QString name = QFileInfo(file).fileName();
            const QStringList left =
                QDir(QFileInfo(file).absolutePath()).entryList({name + u'*'}, QDir::Files);
            QVERIFY2(left == (QStringList{name, name + u".lock"}), qPrintable(at + u": " + left.join(u", ")));
            QCOMPARE(defaults.dictionaryRepresentation(), newValues); // nothing lost in memory

            defaults.setFaultHook({});
            QVERIFY(defaults.flush()); // the next write brings the file up to date
            QCOMPARE(readValues(file), newValues);
            if (!failedStep)
                break;
            failed.insert(*failedStep);
        }
        QCOMPARE(failed, (QSet<Step>{Step::lock, Step::createTemporary, Step::write, Step::sync, Step::rename,
                                     Step::syncFolder}));
    }

    void killedWriterKeepsEveryFlushedWrite_data()
    {
        QTest::addColumn<int>("killAfter");
        QTest::newRow("after the first flush") << 10;
        QTest::newRow("after a few flushes") << 50;
        QTest::newRow("after many flushes") << 200;
    }

    void killedWriterKeepsEveryFlushedWrite()
    {
        QFETCH(int, killAfter);
        const QString file = path();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--assign-and-flush"), file});
        QVERIFY(child.waitForStarted());
        int flushed = 0;
        while (flushed < killAfter) {
            QVERIFY2(child.waitForReadyRead(60'000), "the writer stopped reporting");
            while (child.canReadLine())
                flushed = QString::fromLatin1(child.readLine()).section(u' ', 1).trimmed().toInt();
        }
        child.kill(); // SIGKILL: no flush, no destructor
        QVERIFY(child.waitForFinished(60'000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("flushed "))
                flushed = line.mid(8).toInt();
        }

        const QVariantMap onDisk = readValues(file);
        QVERIFY2(!onDisk.contains(QStringLiteral("unreadable")),
                 qPrintable(onDisk.value("unreadable").toString()));
        QVERIFY2(onDisk.size() >= flushed,
                 qPrintable(QStringLiteral("%1 of %2").arg(onDisk.size()).arg(flushed)));
        for (int i = 1; i <= onDisk.size(); ++i)
            QCOMPARE(onDisk.value(key(i)), QVariant(qint64(i)));
        QVERIFY(UserDefaults(file).setBool(QStringLiteral("writable"), true)); // the domain works on
    }

    void pendingAssignmentsAreWrittenWhenTheProcessEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("last handle goes") << QStringLiteral("last handle goes");
        QTest::newRow("application quits") << QStringLiteral("application quits");
        QTest::newRow("exit") << QStringLiteral("exit");
        QTest::newRow("application made later quits") << QStringLiteral("application made later quits");
        QTest::newRow("SIGTERM") << QStringLiteral("SIGTERM");
        QTest::newRow("SIGINT") << QStringLiteral("SIGINT");
        QTest::newRow("SIGHUP") << QStringLiteral("SIGHUP");
        QTest::newRow("exit, with a date") << QStringLiteral("exit with a date");
        QTest::newRow("application ends unquit, with a date")
            << QStringLiteral("application ends unquit with a date");
    }

    void pendingAssignmentsAreWrittenWhenTheProcessEnds()
    {
        QFETCH(QString, how);
        const QString file = path();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--assign-then"), how, file});
        QVERIFY(child.waitForStarted());
        while (!child.canReadLine())
            QVERIFY(child.waitForReadyRead(60'000));
        QCOMPARE(child.readLine(), QByteArray("assigned 50\n"));
        const bool signalled = how.startsWith(u"SIG");
        if (signalled)
            ::kill(pid_t(child.processId()), how == u"SIGTERM"  ? SIGTERM
                                             : how == u"SIGINT" ? SIGINT
                                                                : SIGHUP);
        QVERIFY(child.waitForFinished(60'000));
        if (signalled) {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit); // the signal still ends it
        } else {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
        }
        const QVariantMap onDisk = readValues(file);
        const bool withDate = how.endsWith(u" with a date");
        QCOMPARE(onDisk.size(), kPendingKeys + (withDate ? 1 : 0));
        QCOMPARE(onDisk.value(key(kPendingKeys)), QVariant(qint64(kPendingKeys)));
        if (withDate)
            QCOMPARE(onDisk.value(kDateKey).toDateTime(), kPendingDate);
    }

    // What a write cut short by a killed process left beside the file goes with the next write; the lock
    // file and a file kept aside stay.
    void unfinishedWritesAreRemovedAtTheNextWrite()
    {
        const QString file = path();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        const QStringList leftovers{file + u".a1B2c3", file + u".ZZZZZZ"};
        for (const QString& name : leftovers + QStringList{file + u".corrupt"}) {
            QFile made(name);
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.write("{");
        }
        UserDefaults defaults(file);
        QVERIFY(defaults.setBool(QStringLiteral("kept"), true));
        QVERIFY(defaults.flush());
        for (const QString& name : leftovers)
            QVERIFY2(!QFileInfo::exists(name), qPrintable(name));
        QVERIFY(QFileInfo::exists(file + u".corrupt"));
        QVERIFY(QFileInfo::exists(file + u".lock"));
        QCOMPARE(readValues(file).value(QStringLiteral("kept")), QVariant(true));
    }

    // What another process finds in the file once written() finishes, read at that very moment: every
    // assignment made before the call, however the calls fall among the writes.
    void writtenFinishesOnceTheFileHoldsEarlierAssignments_data()
    {
        QTest::addColumn<int>("assignments");
        QTest::addColumn<int>("flushEvery"); // 0: only the writer's delay folds them into writes
        QTest::addColumn<int>("writeDelayMs");
        QTest::newRow("nothing assigned") << 0 << 0 << 20;
        QTest::newRow("one assignment") << 1 << 0 << 20;
        QTest::newRow("a burst folded into few writes") << 500 << 0 << 20;
        QTest::newRow("a burst over many writes") << 500 << 25 << 20;
        QTest::newRow("no delay: the writes run beside the assignments") << 500 << 0 << 0;
    }

    void writtenFinishesOnceTheFileHoldsEarlierAssignments()
    {
        QFETCH(int, assignments);
        QFETCH(int, flushEvery);
        QFETCH(int, writeDelayMs);
        const QString file = path();
        UserDefaults defaults(file);
        defaults.setWriteDelay(std::chrono::milliseconds(writeDelayMs));
        QList<QFuture<QVariantMap>> found{defaults.written().then([file] { return readValues(file); })};
        for (int i = 1; i <= assignments; ++i) {
            QVERIFY(defaults.setInteger(key(i), i));
            found.append(defaults.written().then([file] { return readValues(file); }));
            if (flushEvery > 0 && i % flushEvery == 0)
                QVERIFY(defaults.flush());
        }
        for (int asked = 0; asked < found.size(); ++asked) {
            const QVariantMap onDisk = found[asked].result();
            for (int i = 1; i <= asked; ++i)
                QVERIFY2(onDisk.value(key(i)) == QVariant(qint64(i)),
                         qPrintable(QStringLiteral("asked after %1, %2 missing").arg(asked).arg(key(i))));
        }
    }

    // A write already under way took the assignments made before it: one made meanwhile waits for the next.
    void writtenWaitsPastAWriteAlreadyUnderWay()
    {
        const QString file = path();
        UserDefaults defaults(file);
        defaults.setWriteDelay(std::chrono::milliseconds(0));
        QSemaphore entered;
        QSemaphore released;
        std::atomic<bool> first{true};
        defaults.setFaultHook([&](Step step) -> std::optional<QString> {
            if (step == Step::lock && first.exchange(false)) {
                entered.release();
                released.acquire();
            }
            return std::nullopt;
        });
        QVERIFY(defaults.setInteger(key(1), 1));
        entered.acquire(); // the write of k1 holds
        QVERIFY(defaults.setInteger(key(2), 2));
        QFuture<QVariantMap> found = defaults.written().then([file] { return readValues(file); });
        released.release();
        QCOMPARE(found.result().value(key(2)), QVariant(qint64(2)));
    }

    // startWrite() lets what is waiting go without the write delay; a later assignment waits for it again.
    void startWriteSkipsTheDelayOfWhatIsWaiting()
    {
        const QString file = path();
        UserDefaults defaults(file);
        defaults.setWriteDelay(std::chrono::hours(1));
        QVERIFY(defaults.setInteger(key(1), 1));
        defaults.startWrite();
        QFuture<void> first = defaults.written();
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(readValues(file).value(key(1)), QVariant(qint64(1)));

        QVERIFY(defaults.setInteger(key(2), 2));
        QFuture<void> second = defaults.written();
        QVERIFY(!second.isFinished());
        QVERIFY(!readValues(file).contains(key(2)));
        QVERIFY(defaults.flush());
        // The writer answers its waiters right after the write that flush() waited for, on its own thread.
        QTRY_VERIFY(second.isFinished());
        QCOMPARE(readValues(file).value(key(2)), QVariant(qint64(2)));
    }

    // A failed write answers too, without the assignments, so that nothing waits through the writer's
    // retries; the assignments go with the next write.
    void writtenFinishesWhenTheWriteFails()
    {
        const QString file = path();
        UserDefaults defaults(file);
        const QtMessageHandler previous = qInstallMessageHandler(recordWarnings);
        auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
        g_warnings.clear();
        defaults.setFaultHook([](Step step) -> std::optional<QString> {
            if (step == Step::rename)
                return QStringLiteral("injected failure");
            return std::nullopt;
        });
        QVERIFY(defaults.setInteger(key(1), 1));
        QFuture<QVariantMap> found = defaults.written().then([file] { return readValues(file); });
        QVERIFY(!found.result().contains(key(1)));
        QCOMPARE(g_warnings.size(), 1);
        defaults.setFaultHook({});
        QVERIFY(defaults.flush());
        QCOMPARE(readValues(file).value(key(1)), QVariant(qint64(1)));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--assign-and-flush") == 0)
        return assignAndFlush(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], "--assign-then") == 0)
        return assignThen(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    TestDefaultsWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_defaults_writer.moc"
