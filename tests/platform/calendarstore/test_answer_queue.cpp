#include "platform/calendarstore/AnswerQueue.h"

#include <QThread>
#include <QtTest>
#include <limits>
#include <memory>

using namespace kairu;

class TestAnswerQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersRunInOrderATurnAtATime_data();
    void answersRunInOrderATurnAtATime();
    void clearDropsWithoutRunning();
    void anAnswerMayLetGoOfTheQueue();
};

void TestAnswerQueue::answersRunInOrderATurnAtATime_data()
{
    QTest::addColumn<qint64>("budgetNs");
    QTest::addColumn<int>("perTurn");
    QTest::newRow("no time: one a turn") << qint64(0) << 1;
    QTest::newRow("time for all") << std::numeric_limits<qint64>::max() << 50;
}

// Pushed from another thread, answers run on the queue's thread in the order pushed, as many a turn as
// the budget allows and never fewer than one.
void TestAnswerQueue::answersRunInOrderATurnAtATime()
{
    QFETCH(qint64, budgetNs);
    QFETCH(int, perTurn);
    constexpr int count = 50;
    AnswerQueue queue(budgetNs);
    QList<int> ran;
    bool onQueueThread = true;
    std::unique_ptr<QThread> pusher(QThread::create([&] {
        for (int i = 0; i < count; ++i)
            queue.push([&, i] {
                ran.append(i);
                onQueueThread = onQueueThread && QThread::currentThread() == queue.thread();
            });
    }));
    pusher->start();
    QVERIFY(pusher->wait(10'000));
    QVERIFY(ran.isEmpty());

    QCoreApplication::sendPostedEvents(&queue, QEvent::MetaCall);
    QCOMPARE(ran.size(), perTurn);
    QTRY_COMPARE(ran.size(), count);
    QList<int> inOrder;
    for (int i = 0; i < count; ++i)
        inOrder.append(i);
    QCOMPARE(ran, inOrder);
    QVERIFY(onQueueThread);
}

void TestAnswerQueue::clearDropsWithoutRunning()
{
    AnswerQueue queue(0);
    auto held = std::make_shared<int>(0);
    bool ran = false;
    queue.push([&ran, held] { ran = true; });
    queue.push([&ran, held] { ran = true; });
    queue.clear();
    QCOMPARE(held.use_count(), 1);
    QCoreApplication::processEvents();
    QVERIFY(!ran);
}

// The store that owns the queue may go in one of its answers (its owner closed): the turn ends there.
void TestAnswerQueue::anAnswerMayLetGoOfTheQueue()
{
    auto* queue = new AnswerQueue(std::numeric_limits<qint64>::max());
    int ran = 0;
    queue->push([&] {
        ++ran;
        delete queue;
    });
    queue->push([&] { ++ran; });
    QCoreApplication::processEvents();
    QCOMPARE(ran, 1);
}

QTEST_GUILESS_MAIN(TestAnswerQueue)
#include "test_answer_queue.moc"
