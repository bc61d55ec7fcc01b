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

QTEST_GUILESS_MAIN(TestLocalChanges)
#include "test_local_changes.moc"
