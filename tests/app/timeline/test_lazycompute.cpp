#include "app/timeline/LazyCompute.h"
#include "platform/time/BackgroundPool.h"
#include "support/BusySharedPool.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <numeric>
#include <optional>

using namespace kairu;

namespace {

using Sum = LazyCompute<int, qint64>;

QList<int> numbers(int count)
{
    QList<int> list(count);
    std::iota(list.begin(), list.end(), 1);
    return list;
}

qint64 sum(const QList<int>& list)
{
    return std::accumulate(list.cbegin(), list.cend(), qint64(0));
}

} // namespace

class TestLazyCompute : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Below 200 elements the value is there when the constructor returns, derived on the calling thread.
    void smallListsAtOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("199") << 199;
    }
    void smallListsAtOnce()
    {
        QFETCH(int, count);
        QThread* ranOn = nullptr;
        const Sum lazy(numbers(count), [&](const QList<int>& list) {
            ranOn = QThread::currentThread();
            return sum(list);
        });
        QVERIFY(!lazy.isLoading());
        QCOMPARE(lazy.data(), std::optional<qint64>(sum(numbers(count))));
        QCOMPARE(ranOn, QThread::currentThread());
    }

    // From 200 on the work goes to a worker; on this thread `isLoading` turns false first, then `data` comes.
    // It never waits for Qt's shared pool, which painting keeps busy.
    void largeListsOnAWorker_data()
    {
        QTest::addColumn<bool>("sharedPoolBusy");
        QTest::newRow("shared pool idle") << false;
        QTest::newRow("shared pool busy") << true;
    }
    void largeListsOnAWorker()
    {
        QFETCH(bool, sharedPoolBusy);
        std::optional<test::BusySharedPool> busy;
        if (sharedPoolBusy)
            busy.emplace();
        std::atomic<QThread*> ranOn = nullptr;
        Sum lazy(numbers(200), [&](const QList<int>& list) {
            ranOn = QThread::currentThread();
            return sum(list);
        });
        QVERIFY(lazy.isLoading());
        QCOMPARE(lazy.data(), std::nullopt);
        QStringList seen;
        connect(&lazy, &LazyComputeBase::isLoadingChanged, this, [&](bool loading) {
            seen.append(QStringLiteral("loading %1, data %2").arg(loading).arg(lazy.data().has_value()));
        });
        connect(&lazy, &LazyComputeBase::dataChanged, this,
                [&] { seen.append(QStringLiteral("data %1").arg(*lazy.data())); });
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen, (QStringList{"loading 0, data 0", "data 20100"}));
        QVERIFY(ranOn.load() != QThread::currentThread());
    }

    // Inputs changed after construction are stored but never derived again.
    void laterInputsChangeNothing()
    {
        Sum lazy(numbers(3), sum);
        QSignalSpy changes(&lazy, &LazyComputeBase::dataChanged);
        lazy.setOriginalData(numbers(10));
        lazy.setProcessData([](const QList<int>&) { return qint64(-1); });
        QCoreApplication::processEvents();
        QCOMPARE(lazy.data(), std::optional<qint64>(6));
        QCOMPARE(lazy.originalData().size(), 10);
        QCOMPARE(lazy.processData()({}), -1);
        QCOMPARE(changes.count(), 0);
    }

    // Released while the worker runs: the work finishes, nothing is published and nothing is kept alive.
    void releasedMidWork()
    {
        QSemaphore started;
        QSemaphore release;
        std::atomic<bool> finished = false;
        auto* lazy = new Sum(numbers(500), [&](const QList<int>& list) {
            started.release();
            release.acquire();
            finished = true;
            return sum(list);
        });
        int published = 0;
        connect(lazy, &LazyComputeBase::dataChanged, this, [&] { ++published; });
        connect(lazy, &LazyComputeBase::isLoadingChanged, this, [&] { ++published; });
        QVERIFY(started.tryAcquire(1, 5000));
        delete lazy;
        release.release();
        QTRY_VERIFY(finished.load());
        BackgroundPool::shared()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(published, 0);
    }

    // Released before the worker even starts: nothing is derived.
    void releasedBeforeTheWorkStarts()
    {
        QSemaphore hold;
        // Fill the pool so the derivation waits in its queue.
        const int threads = BackgroundPool::shared()->maxThreadCount();
        QSemaphore busy;
        for (int i = 0; i < threads; ++i)
            BackgroundPool::shared()->start([&] {
                busy.release();
                hold.acquire();
            });
        QVERIFY(busy.tryAcquire(threads, 5000));
        std::atomic<int> derived = 0;
        delete new Sum(numbers(300), [&](const QList<int>& list) {
            ++derived;
            return sum(list);
        });
        hold.release(threads);
        BackgroundPool::shared()->waitForDone();
        QCOMPARE(derived.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLazyCompute)
#include "test_lazycompute.moc"
