#include "platform/time/BackgroundPool.h"
#include "support/BusySharedPool.h"

#include <QSemaphore>
#include <QTest>
#include <atomic>

using namespace kairu;

class TestBackgroundPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The app's work runs while painting holds every worker of Qt's shared pool.
    void runsWhileTheSharedPoolIsBusy()
    {
        const test::BusySharedPool busy;
        std::atomic<bool> ran = false;
        BackgroundPool::shared()->start([&ran] { ran = true; });
        QTRY_VERIFY(ran.load());
    }

    // Two tasks run side by side (a reply's decoding beside an export, say), also on a single core.
    void runsTwoTasksAtOnce()
    {
        BackgroundPool pool;
        QSemaphore first;
        QSemaphore second;
        std::atomic<int> met = 0;
        pool.start([&] {
            first.release();
            met += second.tryAcquire(1, 20'000) ? 1 : 0;
        });
        pool.start([&] {
            second.release();
            met += first.tryAcquire(1, 20'000) ? 1 : 0;
        });
        pool.waitForDone();
        QCOMPARE(met.load(), 2);
        QVERIFY(pool.maxThreadCount() >= 2);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundPool)
#include "test_backgroundpool.moc"
