// Replies waited for through watchers their owner keeps: a reply after the owner went reaches nothing, and a
// second callback for the same pending result is refused rather than taking the first one's place.
#include "platform/time/ReplyWatchers.h"

#include <QPromise>
#include <QTest>
#include <memory>

using namespace kairu;

// Each case drives a QPromise by hand and reads two things: what the callback saw, and how the
// future returned by watch ended. That returned future must finish in every case, cancelled when
// the callback did not run, so code waiting on it is not left hanging.
class TestReplyWatchers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replyReachesOnlyALivingOwner_data();
    void replyReachesOnlyALivingOwner();
    void secondCallbackForAPendingResultIsRefused();
};

void TestReplyWatchers::replyReachesOnlyALivingOwner_data()
{
    QTest::addColumn<bool>("ownerGoesFirst");
    QTest::addColumn<bool>("replied"); // false: the reply ends without a result
    QTest::newRow("owner stays") << false << true;
    QTest::newRow("owner goes before the reply") << true << true;
    QTest::newRow("reply ends without a result") << false << false;
}

void TestReplyWatchers::replyReachesOnlyALivingOwner()
{
    QFETCH(bool, ownerGoesFirst);
    QFETCH(bool, replied);
    auto reply = std::make_unique<QPromise<int>>();
    reply->start();
    auto owner = std::make_unique<QObject>();
    // The watchers object outlives the owner in the row where the owner goes first; the owner's
    // life, not this object's, decides whether the callback runs.
    ReplyWatchers watchers(*owner);
    int seen = 0;
    // The callback's return value becomes the result of the returned future: 21 arrives, 42 comes
    // out.
    const QFuture<int> answered = watchers.watch(reply->future(), [&seen](const int& value) {
        seen = value;
        return value * 2;
    });
    QCOMPARE(watchers.pending(), 1);
    if (ownerGoesFirst)
        owner.reset();
    if (replied)
        reply->addResult(21);
    reply->finish();
    reply.reset();
    // Delivery may need the event loop, so this waits for it to turn instead of checking at once.
    QTRY_VERIFY(answered.isFinished());
    const bool reached = !ownerGoesFirst && replied;
    // Zero is the starting value, so it shows that the callback did not run.
    QCOMPARE(seen, reached ? 21 : 0);
    QCOMPARE(answered.isCanceled(), !reached);
    if (reached) {
        QCOMPARE(answered.result(), 42);
        QCOMPARE(watchers.pending(), 0);
    }
}

void TestReplyWatchers::secondCallbackForAPendingResultIsRefused()
{
    QPromise<int> reply;
    reply.start();
    QObject owner;
    ReplyWatchers watchers(owner);
    QStringList calls;
    const QFuture<void> first =
        watchers.watch(reply.future(), [&calls](const int&) { calls << u"first"_qs; });
    // The expected message has to be registered before the call that logs it; the test also fails
    // if it never comes.
    QTest::ignoreMessage(QtCriticalMsg, "A second callback for a result still awaited was refused; the first "
                                        "one stays");
    const QFuture<void> second =
        watchers.watch(reply.future(), [&calls](const int&) { calls << u"second"_qs; });
    // The refusal shows at once in the returned future, before the event loop has run and while
    // the first callback is still waiting.
    QVERIFY(second.isCanceled());
    reply.addResult(1);
    reply.finish();
    QTRY_VERIFY(first.isFinished());
    QCOMPARE(calls, QStringList{u"first"_qs});
    // Once answered, the result may be watched again.
    const QFuture<void> later =
        watchers.watch(reply.future(), [&calls](const int&) { calls << u"later"_qs; });
    QTRY_VERIFY(later.isFinished());
    QCOMPARE(calls, (QStringList{u"first"_qs, u"later"_qs}));
}

QTEST_GUILESS_MAIN(TestReplyWatchers)
#include "test_replywatchers.moc"
