// The step after a future: at once or from the event loop as asked, once, and never after its context went.
#include "platform/time/WhenFinished.h"

#include <QPromise>
#include <QTest>
#include <memory>

using namespace kairu;

class TestWhenFinished : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepRunsOnceAtTheRightTime_data();
    void stepRunsOnceAtTheRightTime();
};

void TestWhenFinished::stepRunsOnceAtTheRightTime_data()
{
    QTest::addColumn<bool>("later");         // whenFinishedLater rather than whenFinished
    QTest::addColumn<bool>("finishedFirst"); // the future finished before the step was attached
    QTest::addColumn<bool>("contextGoes");   // the context is deleted before the event loop runs
    QTest::addColumn<int>("callsAtOnce");
    QTest::addColumn<int>("callsInTheEnd");
    QTest::newRow("finished: at once") << false << true << false << 1 << 1;
    QTest::newRow("finished, later: from the loop") << true << true << false << 0 << 1;
    QTest::newRow("pending: when it finishes") << false << false << false << 0 << 1;
    QTest::newRow("pending, later: when it finishes") << true << false << false << 0 << 1;
    QTest::newRow("finished, later, context gone: never") << true << true << true << 0 << 0;
    QTest::newRow("pending, context gone: never") << false << false << true << 0 << 0;
}

void TestWhenFinished::stepRunsOnceAtTheRightTime()
{
    QFETCH(bool, later);
    QFETCH(bool, finishedFirst);
    QFETCH(bool, contextGoes);
    QFETCH(int, callsAtOnce);
    QFETCH(int, callsInTheEnd);
    QPromise<int> promise;
    promise.start();
    promise.addResult(7);
    if (finishedFirst)
        promise.finish();
    auto context = std::make_unique<QObject>();
    int calls = 0;
    int seen = 0;
    const auto step = [&](const QFuture<int>& done) {
        ++calls;
        seen = done.result();
    };
    if (later)
        whenFinishedLater(promise.future(), context.get(), step);
    else
        whenFinished(promise.future(), context.get(), step);
    QCOMPARE(calls, callsAtOnce);
    if (contextGoes)
        context.reset();
    if (!finishedFirst)
        promise.finish();
    QTRY_COMPARE(calls, callsInTheEnd);
    // The watcher's report is a posted event: one turn of the loop delivers it, and never twice.
    QTest::qWait(20);
    QCOMPARE(calls, callsInTheEnd);
    if (callsInTheEnd > 0)
        QCOMPARE(seen, 7);
}

QTEST_GUILESS_MAIN(TestWhenFinished)
#include "test_whenfinished.moc"
