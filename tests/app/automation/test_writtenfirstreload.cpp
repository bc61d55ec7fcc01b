// The app's widget ping waits for the app-group suite: whenever a request is passed on to the host, the file
// the host reads holds the changes made before it, however requests, assignments and writes interleave.
#include "app/automation/WrittenFirstWidgetTimelineReloader.h"
#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

const QString kChange = QStringLiteral("change");

// The change as the host would find it in the file now; 0 before the first write.
qint64 changeOnDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const auto values = defaultsfile::parse(file.readAll());
    return values ? values->value(kChange).toLongLong() : -1;
}

} // namespace

class TestWrittenFirstReload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passedOnOnlyOnceWritten_data()
    {
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("writtenEvery"); // 0: the writes come when the writer's delay says
        QTest::addColumn<bool>("loopTurns");   // between changes, so waits end in the middle of the burst
        QTest::addColumn<int>("mostPasses");
        QTest::newRow("one change") << 1 << 0 << false << 1;
        // The first request waits; the rest come while it does and go together after one more wait.
        QTest::newRow("a burst in one go") << 300 << 0 << false << 2;
        QTest::newRow("a burst with the event loop turning") << 300 << 0 << true << 300;
        QTest::newRow("a burst over many writes") << 300 << 20 << true << 300;
    }

    void passedOnOnlyOnceWritten()
    {
        QFETCH(int, changes);
        QFETCH(int, writtenEvery);
        QFETCH(bool, loopTurns);
        QFETCH(int, mostPasses);
        QTemporaryDir container;
        auto suite = UserDefaults::suite(QStringLiteral("group"), container.path());
        const QString file = suite->filePath();
        struct Passed
        {
            qint64 onDisk;
            qint64 assigned; // the last change made by then
        };
        QList<Passed> passed;
        qint64 assigned = 0;
        auto next = std::make_shared<RecordingWidgetTimelineReloader>();
        next->onReload = [&] { passed.append({changeOnDisk(file), assigned}); };
        WrittenFirstWidgetTimelineReloader reloader(suite, next);

        for (int change = 1; change <= changes; ++change) {
            QVERIFY(suite->setInteger(kChange, change));
            assigned = change;
            reloader.reloadAllTimelines();
            if (writtenEvery > 0 && change % writtenEvery == 0)
                suite->written().waitForFinished();
            if (loopTurns)
                QCoreApplication::processEvents();
        }

        QTRY_VERIFY(!passed.isEmpty() && passed.last().onDisk == changes);
        QVERIFY2(passed.first().onDisk >= 1, "passed on before the first change was written");
        // Requests made while a wait ran are passed on after one more: each pass holds at least what had been
        // assigned when the one before it went.
        for (qsizetype i = 1; i < passed.size(); ++i)
            QVERIFY2(passed[i].onDisk >= passed[i - 1].assigned,
                     qPrintable(QStringLiteral("pass %1 found %2 on disk, %3 was assigned before pass %4")
                                    .arg(i)
                                    .arg(passed[i].onDisk)
                                    .arg(passed[i - 1].assigned)
                                    .arg(i - 1)));
        QVERIFY2(passed.size() <= mostPasses, qPrintable(QString::number(passed.size())));
    }

    // A lone change is written at once for the ping, not after the writer's delay.
    void loneChangeIsWrittenAtOnce()
    {
        QTemporaryDir container;
        auto suite = UserDefaults::suite(QStringLiteral("group"), container.path());
        suite->setWriteDelay(std::chrono::hours(1));
        const QString file = suite->filePath();
        qint64 onDisk = 0;
        auto next = std::make_shared<RecordingWidgetTimelineReloader>();
        next->onReload = [&] { onDisk = changeOnDisk(file); };
        WrittenFirstWidgetTimelineReloader reloader(suite, next);
        QVERIFY(suite->setInteger(kChange, 7));
        reloader.reloadAllTimelines();
        QTRY_COMPARE(next->reloadCount, 1);
        QCOMPARE(onDisk, 7);
    }

    // A ping with nothing waiting to be written (a sync that only changed the store) goes at once.
    void nothingWaitingPassesOnAtOnce()
    {
        QTemporaryDir container;
        auto suite = UserDefaults::suite(QStringLiteral("group"), container.path());
        auto next = std::make_shared<RecordingWidgetTimelineReloader>();
        WrittenFirstWidgetTimelineReloader reloader(suite, next);
        reloader.reloadAllTimelines();
        QCOMPARE(next->reloadCount, 1);

        QVERIFY(suite->setInteger(kChange, 1));
        QVERIFY(suite->flush());
        reloader.reloadAllTimelines();
        QCOMPARE(next->reloadCount, 2);
    }
};

QTEST_GUILESS_MAIN(TestWrittenFirstReload)
#include "test_writtenfirstreload.moc"
