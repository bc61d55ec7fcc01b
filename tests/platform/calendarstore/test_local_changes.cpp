#include "platform/calendarstore/LocalChanges.h"

#include <QtTest>

using namespace kairu;

namespace {

// File `i` holds two events, "e<i>a" and "e<i>b", and was changed by write number `i`.
std::shared_ptr<const QList<IndexedEvent>> eventsOf(int i)
{
    QList<IndexedEvent> events;
    for (const char* suffix : {"a", "b"}) {
        IndexedEvent e;
        e.event.eventIdentifier = QStringLiteral("e%1%2").arg(i).arg(QLatin1String(suffix));
        e.file = QStringLiteral("cal/f%1.ics").arg(i);
        events.append(e);
    }
    return std::make_shared<const QList<IndexedEvent>>(std::move(events));
}

QString fileOf(int i)
{
    return QStringLiteral("cal/f%1.ics").arg(i);
}

} // namespace

class TestLocalChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropSeenKeepsExactlyTheUnseen_data();
    void dropSeenKeepsExactlyTheUnseen();
    void seenChangesStopCountingBeforeTheyAreLetGoOf_data();
    void seenChangesStopCountingBeforeTheyAreLetGoOf();
    void releasedIsFreedASliceAtATime_data();
    void releasedIsFreedASliceAtATime();
};

void TestLocalChanges::dropSeenKeepsExactlyTheUnseen_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("writesSeen");
    QTest::newRow("none seen") << 10 << 0;
    QTest::newRow("a few seen") << 10 << 2;
    QTest::newRow("half seen") << 10 << 5;
    QTest::newRow("most seen") << 10 << 8;
    QTest::newRow("all seen") << 10 << 10;
    QTest::newRow("seen past the last write") << 10 << 99;
    QTest::newRow("a re-sync's burst, most seen") << 5000 << 4990;
}

// However many of the changes a snapshot has seen, what stays is the rest, each file and event still found,
// and what goes is handed back whole.
void TestLocalChanges::dropSeenKeepsExactlyTheUnseen()
{
    QFETCH(int, files);
    QFETCH(int, writesSeen);
    LocalChanges changes;
    for (int i = 1; i <= files; ++i)
        changes.set(fileOf(i), quint64(i), eventsOf(i));
    // File 1 written again by the last write: unseen unless every write is.
    changes.set(fileOf(1), quint64(files + 1), eventsOf(1));

    const LocalChanges::Released released = changes.dropSeen(quint64(writesSeen));

    int releasedFiles = 0;
    for (int i = 1; i <= files; ++i) {
        const quint64 write = i == 1 ? quint64(files + 1) : quint64(i);
        const bool kept = write > quint64(writesSeen);
        QCOMPARE(changes.contains(fileOf(i)), kept);
        for (const QString& id : {QStringLiteral("e%1a").arg(i), QStringLiteral("e%1b").arg(i)}) {
            const IndexedEvent* found = changes.find(id);
            QCOMPARE(found != nullptr, kept);
            if (found) {
                QCOMPARE(found->event.eventIdentifier, id);
                QCOMPARE(found, &changes.events(fileOf(i))->at(id.endsWith(u'a') ? 0 : 1));
            }
        }
        releasedFiles += kept ? 0 : 1;
    }
    // What went is kept alive by the release until it is let go of, wherever that is.
    qsizetype handedBack = qsizetype(released.lists.size());
    for (auto it = released.files.cbegin(); it != released.files.cend(); ++it)
        handedBack += it->write <= quint64(writesSeen) ? 1 : 0;
    QCOMPARE(handedBack, qsizetype(releasedFiles));
    QCOMPARE(changes.isEmpty(), releasedFiles == files);

    // The kept changes go on as before: the next snapshot that sees them all drops them.
    const LocalChanges::Released rest = changes.dropSeen(quint64(files + 1));
    QVERIFY(changes.isEmpty());
    QCOMPARE(changes.find(QStringLiteral("e1a")), nullptr);
    Q_UNUSED(rest)
}

void TestLocalChanges::seenChangesStopCountingBeforeTheyAreLetGoOf_data()
{
    QTest::addColumn<int>("writesSeen");
    QTest::newRow("none seen") << 0;
    QTest::newRow("a few seen") << 3;
    QTest::newRow("most seen") << 9;
    QTest::newRow("all but the rewrite seen") << 10;
    QTest::newRow("all seen") << 11;
}

// Marked seen, a change stops counting at once for every query, while it is let go of one at a time over
// later turns; a file written again since, or whose write failed, is never brought back by the letting go.
void TestLocalChanges::seenChangesStopCountingBeforeTheyAreLetGoOf()
{
    QFETCH(int, writesSeen);
    constexpr int files = 10;
    LocalChanges changes;
    changes.reserve(files);
    for (int i = 1; i <= files; ++i)
        changes.set(fileOf(i), quint64(i), eventsOf(i));
    changes.set(fileOf(1), quint64(files + 1), eventsOf(1)); // written again
    changes.dropFailed(fileOf(3), 3);                        // its write failed
    const auto counts = [&](int i) {
        const quint64 write = i == 1 ? quint64(files + 1) : quint64(i);
        return i != 3 && write > quint64(writesSeen);
    };
    const EventPredicate always{
        QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC), {}};
    const auto check = [&](const char* when) {
        int counted = 0;
        for (int i = 1; i <= files; ++i) {
            const QString what = QStringLiteral("file %1 %2").arg(i).arg(QLatin1String(when));
            QVERIFY2(changes.contains(fileOf(i)) == counts(i), qPrintable(what));
            QVERIFY2((changes.events(fileOf(i)) != nullptr) == counts(i), qPrintable(what));
            QVERIFY2((changes.find(QStringLiteral("e%1a").arg(i)) != nullptr) == counts(i), qPrintable(what));
            counted += counts(i) ? 1 : 0;
        }
        QCOMPARE(qsizetype(changes.matching(always).size()), qsizetype(2 * counted));
        QCOMPARE(changes.isEmpty(), counted == 0);
    };

    changes.markSeen(quint64(writesSeen));
    check("when marked");
    qsizetype letGo = 0;
    int turns = 0;
    while (changes.holdsSeen()) {
        QVERIFY(++turns <= files + 1);
        const LocalChanges::Released released = changes.releaseSeen(0);
        letGo += qsizetype(released.lists.size()) + released.files.size();
        check("while let go of");
    }
    check("once let go of");
    // Only what was still held and seen went: everything at once when nothing unseen was left.
    int seen = 0;
    for (int i = 1; i <= files; ++i)
        seen += i != 3 && !counts(i) ? 1 : 0;
    QCOMPARE(letGo, qsizetype(seen));
}

void TestLocalChanges::releasedIsFreedASliceAtATime_data()
{
    QTest::addColumn<int>("writesSeen");
    QTest::addColumn<int>("files");
    // Every change seen: the tables go in one move. Some unseen: the seen go file by file.
    QTest::newRow("all seen") << 40 << 40;
    QTest::newRow("some seen") << 25 << 40;
    QTest::newRow("one file") << 1 << 1;
}

void TestLocalChanges::releasedIsFreedASliceAtATime()
{
    QFETCH(int, writesSeen);
    QFETCH(int, files);
    LocalChanges changes;
    std::vector<std::weak_ptr<const QList<IndexedEvent>>> lists;
    for (int i = 1; i <= files; ++i) {
        auto events = eventsOf(i);
        lists.push_back(events);
        changes.set(fileOf(i), quint64(i), std::move(events));
    }
    changes.markSeen(quint64(writesSeen));
    std::deque<LocalChanges::Released> released;
    while (changes.holdsSeen())
        released.push_back(changes.releaseSeen(0));
    const auto alive = [&] {
        return std::count_if(lists.begin(), lists.end(), [](const auto& list) { return !list.expired(); });
    };
    // Taken out, nothing is freed yet: that is the slices' work.
    QCOMPARE(alive(), qsizetype(files));
    qsizetype before = alive();
    int slices = 0;
    while (!released.empty()) {
        QVERIFY(!released.front().isEmpty());
        const bool done = released.front().letGo(0);
        QCOMPARE(done, released.front().isEmpty());
        if (done)
            released.pop_front();
        // A slice with no time left still frees something, so the freeing always ends.
        QVERIFY(++slices <= 3 * files + 2);
        QVERIFY(alive() <= before);
        before = alive();
    }
    QCOMPARE(alive(), qsizetype(files - writesSeen));
    // Exactly the unseen still count.
    for (int i = 1; i <= files; ++i)
        QCOMPARE(changes.events(fileOf(i)) != nullptr, i > writesSeen);
}

QTEST_GUILESS_MAIN(TestLocalChanges)
#include "test_local_changes.moc"
