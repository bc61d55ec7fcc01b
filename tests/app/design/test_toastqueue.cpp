/*
 * Checks in virtual time how ToastQueue shows toasts one after another: 6 s with a title, 3 s
 * without, and a gap of 0.2 s after each. A toast that runs out or is closed leaves the list at
 * once; the queue is then removing until the gap ends, when it shows the next toast or turns idle.
 * A toast whose message is already in the list is dropped. Nothing moves until a test advances the
 * ManualScheduler.
 */
#include "app/design/types/ToastQueue.h"
#include "platform/time/Clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// One toast to add: its message, whether it has a title, when (ms of virtual time) it is added.
struct Post
{
    int at;
    QString message;
    bool titled = false;
};

// What the queue shows at a moment: the message on screen, or none.
struct Seen
{
    int at;
    QString onScreen; // empty: nothing shown
};

ToastMessage toast(const QString& message, bool titled)
{
    // The title's wording does not matter here, only whether there is one, as that sets the time
    // on screen.
    return ToastMessage{
        titled ? std::optional<DisplayText>(QStringLiteral("$title")) : std::nullopt, message, {}};
}

// A queue with its own virtual time. The members are declared in the order they depend on each
// other, so the queue is destroyed while its scheduler still exists.
struct Queue
{
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ToastQueue queue{scheduler};

    int now = 0;
    void advanceTo(int ms)
    {
        // Takes a moment counted from the start of the test and advances by the difference, so
        // moments must not go backwards.
        scheduler.advance(std::chrono::milliseconds(ms - now));
        now = ms;
    }
    QString onScreen() const
    {
        // Asks isShowing() and not whether the list is empty: during a gap the next toast is
        // already first in the list but not on screen.
        return queue.isShowing() ? queue.messages().first().message.source() : QString();
    }
};

} // namespace

Q_DECLARE_METATYPE(QList<Post>)
Q_DECLARE_METATYPE(QList<Seen>)

class TestToastQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timings_data();
    void timings();
    void sameMessageIsDroppedWhileQueued_data();
    void sameMessageIsDroppedWhileQueued();
    void closingEarlyGivesTheNextItsFullTime();
    void removeWhileNothingIsShownChangesNothing();
    void aQueueThatGoesCancelsItsWork();
    void showingIsAnnounced();
};

void TestToastQueue::timings_data()
{
    QTest::addColumn<QList<Post>>("posts");
    QTest::addColumn<QList<Seen>>("seen");
    // A shows from 0 to 6000, the gap lasts until 6200, and B shows from there to 9200. Checks 1
    // ms before a change catch one that comes early.
    QTest::newRow("titled 6 s, then a plain one 0.2 s later for 3 s")
        << QList<Post>{{0, "A", true}, {0, "B"}}
        << QList<Seen>{{0, "A"}, {5999, "A"}, {6000, ""}, {6199, ""}, {6200, "B"}, {9199, "B"}, {9200, ""}};
    QTest::newRow("plain 3 s") << QList<Post>{{0, "A"}} << QList<Seen>{{2999, "A"}, {3000, ""}};
    // A leaves at 3000 and the gap runs to 3200, so B waits the remaining 100 ms and then has its
    // full 6 s.
    QTest::newRow("added during the gap waits for it")
        << QList<Post>{{0, "A"}, {3100, "B", true}}
        << QList<Seen>{{3100, ""}, {3199, ""}, {3200, "B"}, {9199, "B"}, {9200, ""}};
    QTest::newRow("added to an idle queue shows at once")
        << QList<Post>{{0, "A"}, {5000, "B"}} << QList<Seen>{{4000, ""}, {5000, "B"}, {8000, ""}};
    // The starts are 3.2 s apart: 0, 3200 and 6400. C leaves at 9400.
    QTest::newRow("three in arrival order") << QList<Post>{{0, "A"}, {0, "B"}, {0, "C"}}
                                            << QList<Seen>{{1000, "A"}, {4000, "B"}, {7000, "C"}, {9600, ""}};
}

void TestToastQueue::timings()
{
    QFETCH(QList<Post>, posts);
    QFETCH(QList<Seen>, seen);
    Queue q;
    // Posts and checks in time order; a post at the same moment as a check comes first.
    qsizetype next = 0;
    for (const Seen& check : seen) {
        // Posts later than the last check are not added at all.
        while (next < posts.size() && posts[next].at <= check.at) {
            q.advanceTo(posts[next].at);
            q.queue.add(toast(posts[next].message, posts[next].titled));
            ++next;
        }
        q.advanceTo(check.at);
        QVERIFY2(q.onScreen() == check.onScreen, qPrintable(QStringLiteral("at %1 ms: %2 instead of %3")
                                                                .arg(check.at)
                                                                .arg(q.onScreen(), check.onScreen)));
    }
}

void TestToastQueue::sameMessageIsDroppedWhileQueued_data()
{
    QTest::addColumn<int>("secondAt");
    QTest::addColumn<bool>("keepsFirst");
    QTest::newRow("while on screen") << 1000 << true;
    QTest::newRow("during the gap after it") << 3100 << false; // it has left the queue
    QTest::newRow("after it left") << 4000 << false;
}

void TestToastQueue::sameMessageIsDroppedWhileQueued()
{
    QFETCH(int, secondAt);
    QFETCH(bool, keepsFirst);
    Queue q;
    int firstRan = 0;
    int secondRan = 0;
    q.queue.add(ToastMessage{std::nullopt, QStringLiteral("A"), [&] { ++firstRan; }});
    q.advanceTo(secondAt);
    // The title differs but the message is the same, and it is the message that decides.
    q.queue.add(ToastMessage{QStringLiteral("$other_title"), QStringLiteral("A"), [&] { ++secondRan; }});
    QCOMPARE(q.queue.messages().size(), 1);
    // 300 ms are enough to get past the gap in the 3100 row, where the second toast appears at
    // 3200. In the 1000 row the first is still on screen at 1300.
    q.advanceTo(secondAt + 300);
    QCOMPARE(q.onScreen(), QStringLiteral("A"));
    // Both toasts carry the message "A", so running the action is what reveals which of them is
    // shown.
    q.queue.messages().first().action();
    // Dropped while queued: the first keeps its action; once it had gone the second is shown with its own.
    QCOMPARE(firstRan, keepsFirst ? 1 : 0);
    QCOMPARE(secondRan, keepsFirst ? 0 : 1);
}

void TestToastQueue::closingEarlyGivesTheNextItsFullTime()
{
    Queue q;
    q.queue.add(toast(QStringLiteral("A"), true));
    q.queue.add(toast(QStringLiteral("B"), false));
    q.advanceTo(1000);
    q.queue.remove(); // the close button
    QCOMPARE(q.onScreen(), QString());
    QCOMPARE(q.queue.state(), ToastQueue::QueueState::removing);
    q.advanceTo(1199);
    QCOMPARE(q.onScreen(), QString());
    q.advanceTo(1200);
    QCOMPARE(q.onScreen(), QStringLiteral("B"));
    // A's six seconds would have ended at 6000; B keeps its own three.
    q.advanceTo(4199);
    QCOMPARE(q.onScreen(), QStringLiteral("B"));
    q.advanceTo(4200);
    QCOMPARE(q.onScreen(), QString());
    QVERIFY(q.queue.messages().isEmpty());
    q.advanceTo(4400);
    QCOMPARE(q.queue.state(), ToastQueue::QueueState::idle);
    // No work is left over, not even the end of A's six seconds, which would otherwise have cut
    // into a later toast.
    QCOMPARE(q.scheduler.pendingCount(), 0);
}

void TestToastQueue::removeWhileNothingIsShownChangesNothing()
{
    Queue q;
    q.queue.remove();
    QCOMPARE(q.queue.state(), ToastQueue::QueueState::idle);
    q.queue.add(toast(QStringLiteral("A"), false));
    q.queue.remove();
    q.queue.remove(); // during the gap: nothing more leaves
    QCOMPARE(q.queue.state(), ToastQueue::QueueState::removing);
    q.queue.add(toast(QStringLiteral("B"), false));
    // The third call falls into the gap too, so B, waiting in the list, is not taken off and
    // appears at 200.
    q.queue.remove();
    QCOMPARE(q.queue.messages().size(), 1);
    q.advanceTo(200);
    QCOMPARE(q.onScreen(), QStringLiteral("B"));
}

void TestToastQueue::aQueueThatGoesCancelsItsWork()
{
    ManualClock clock;
    ManualScheduler scheduler{clock};
    {
        ToastQueue queue(scheduler);
        queue.add(toast(QStringLiteral("A"), false));
        queue.add(toast(QStringLiteral("B"), false));
        // One task for the toast on screen; B waits in the list without work of its own.
        QCOMPARE(scheduler.pendingCount(), 1);
    }
    QCOMPARE(scheduler.pendingCount(), 0);
    // Goes past every moment at which the queue would have acted: a task left behind would run on
    // a destroyed object.
    scheduler.advance(10s);
}

void TestToastQueue::showingIsAnnounced()
{
    Queue q;
    // The spies have to be connected before the first add(), which shows the toast and announces
    // it at once.
    QSignalSpy showing(&q.queue, &ToastQueue::isShowingChanged);
    QSignalSpy messages(&q.queue, &ToastQueue::messagesChanged);
    q.queue.add(toast(QStringLiteral("A"), false));
    q.queue.add(toast(QStringLiteral("A"), false)); // dropped: nothing announced
    q.advanceTo(3000);
    QCOMPARE(showing.size(), 2);
    QCOMPARE(showing.at(0).at(0).toBool(), true);
    QCOMPARE(showing.at(1).at(0).toBool(), false);
    QCOMPARE(messages.size(), 2); // added, then taken off
}

QTEST_GUILESS_MAIN(TestToastQueue)
#include "test_toastqueue.moc"
