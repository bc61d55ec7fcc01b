// The load signal: kept while nobody listens, handed out one per turn in order, to one listener at a time,
// and kept again once that listener stops.
#include "app/guards/types/SlackLoadListener.h"

#include <QtTest>
#include <memory>

using namespace kairu;

namespace {

// Counts what reaches one listener.
struct Counter
{
    // The QObject handed to listen(). Destroying it ends the listening, so its lifetime is the
    // listener's lifetime, as listenerThatGoesTakesNothing() checks.
    QObject context;
    int received = 0;
    // The callback keeps a pointer to this Counter, so the Counter must stay where it is for as
    // long as the callback can still run.
    std::function<void()> callback()
    {
        return [this] { ++received; };
    }
};

} // namespace

class TestSlackLoadListener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalsWaitForTheNextListenerAndComeOnePerTurn()
    {
        SlackLoadListener listener;
        // Both signals come before any listener exists, so the pending count starts at two and
        // each turn of the event loop below takes one away.
        listener.yield();
        listener.yield();
        Counter counter;
        const QFuture<void> listening = listener.listen(&counter.context, counter.callback());
        QCOMPARE(counter.received, 0); // never inside listen() itself
        QCoreApplication::processEvents();
        QCOMPARE(counter.received, 1);
        QCoreApplication::processEvents();
        QCOMPARE(counter.received, 2);
        QCOMPARE(listener.pending(), 0);
        listener.yield();
        QTRY_COMPARE(counter.received, 3);
        // The future stands for the listening as a whole, not for one delivery: three signals have
        // arrived and it is still running.
        QVERIFY(!listening.isFinished());
    }

    void cancelledListenerLeavesSignalsForTheNext()
    {
        SlackLoadListener listener;
        Counter first;
        QFuture<void> listening = listener.listen(&first.context, first.callback());
        listener.yield();
        listening.cancel(); // before the delivery's turn: the signal is not taken
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(first.received, 0);
        // This signal joins the one the cancelled listener left behind, which makes the two that
        // pending() reports.
        listener.yield();
        QCoreApplication::processEvents();
        QCOMPARE(first.received, 0);
        QCOMPARE(listener.pending(), 2);

        Counter second;
        listener.listen(&second.context, second.callback());
        QTRY_COMPARE(second.received, 2);
        QCOMPARE(first.received, 0);
    }

    void listenerThatGoesTakesNothing()
    {
        SlackLoadListener listener;
        // Held by pointer so that the context can be destroyed in the middle of the test while its
        // future is still held.
        auto gone = std::make_unique<Counter>();
        const QFuture<void> listening = listener.listen(&gone->context, gone->callback());
        // From here the callback's pointer dangles, so a delivery would write to freed memory; the
        // signal has to stay pending instead.
        gone.reset();
        listener.yield();
        QCoreApplication::processEvents();
        QCOMPARE(listener.pending(), 1);
        QVERIFY(listening.isFinished());
    }

    void newListenerTakesOver()
    {
        SlackLoadListener listener;
        Counter first;
        Counter second;
        const QFuture<void> firstListening = listener.listen(&first.context, first.callback());
        listener.listen(&second.context, second.callback());
        // Taking over finishes the earlier future inside the second listen() call, before any
        // event is processed.
        QVERIFY(firstListening.isFinished());
        listener.yield();
        QTRY_COMPARE(second.received, 1);
        QCOMPARE(first.received, 0);
    }

    void sharedIsOneInstance() { QCOMPARE(&SlackLoadListener::shared(), &SlackLoadListener::shared()); }
};

QTEST_GUILESS_MAIN(TestSlackLoadListener)
#include "test_slackloadlistener.moc"
