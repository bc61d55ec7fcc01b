// The host's placements file: written and read back, private to the user, and a damaged one set aside with
// the host starting empty and never writing over it.
#include "platform/time/Clock.h"
#include "widgets/host/PlacementStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

// Between them the three entries cover a coordinate below zero, an empty and a filled
// configuration, two families and two appearances, so a round trip has more than default values to
// carry.
QList<Placement> threePlacements()
{
    Placement running{QStringLiteral("1"), WidgetKind::RunningSession, WidgetFamily::systemMedium, {},
                      QPoint(40, 60),      WidgetAppearance::fullColor};
    Placement weekly{QStringLiteral("2"), WidgetKind::WeeklySummary, WidgetFamily::systemSmall, {},
                     QPoint(-20, 400),    WidgetAppearance::tinted};
    Placement lastDays{QStringLiteral("3"),
                       WidgetKind::LastNDays,
                       WidgetFamily::systemMedium,
                       QJsonObject{{QStringLiteral("period"), 14}},
                       QPoint(500, 0),
                       WidgetAppearance::fullColor};
    return {running, weekly, lastDays};
}

// The file's text written with ' for ", so the table reads as the file does.
QByteArray quoted(const char* text)
{
    // Every apostrophe is turned into a double quote, so a text passed here cannot hold an
    // apostrophe of its own.
    return QByteArray(text).replace('\'', '"');
}

// A placements file as another writer left it.
bool writeFile(const QString& path, const QByteArray& text)
{
    // Opened without the Text flag, so the bytes reach the disk as given and can be compared with
    // the set-aside copy later. A short or failed write makes the result false; the file is closed
    // when it goes out of scope.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class TestPlacementStore : public QObject
{
    Q_OBJECT

private:
    // One clock serves every test and every data row, as Qt Test runs them all on the same object.
    ManualClock m_clock;

private Q_SLOTS:
    void roundTrip()
    {
        QTemporaryDir dir;
        // The temporary folder starts empty, so the first save has to create the "kairu" folder as
        // well as the file.
        const QString path = dir.filePath(QStringLiteral("kairu/widget-placements.json"));
        PlacementStore store(path, m_clock);
        QCOMPARE(store.load(), QList<Placement>{}); // no file yet
        QVERIFY(store.save(threePlacements()));
        // The mask drops the owner's bits; comparing with no permissions then passes only if
        // neither group nor others can read or write.
        QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        // A second store does the reading, so the result must come from the disk and not from
        // anything the first one remembers.
        QCOMPARE(PlacementStore(path, m_clock).load(), threePlacements());
        // Saving an empty list still has to leave a file: the folder listing below expects it by
        // name.
        QVERIFY(store.save({}));
        QCOMPARE(PlacementStore(path, m_clock).load(), QList<Placement>{});
        // Only the file itself is left: the atomic save's temporary file is gone.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("kairu"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("widget-placements.json")});
    }

    void damagedSetAside_data()
    {
        // The rows go from text that is no JSON at all, through JSON of the wrong shape, to a
        // complete document where one field of the placement has a bad value.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("cut short") << quoted("{'version':1,'placements':[{'id':'1','ki");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("no list") << quoted("{'version':1}");
        // The kind differs from RunningSession only in its capitals, so kinds have to match
        // exactly.
        QTest::newRow("unknown kind") << quoted("{'placements':[{'id':'1','kind':'runningsession','family':'"
                                                "systemSmall','x':0,'y':0,'appearance':'fullColor'}]}");
        QTest::newRow("unknown family") << quoted("{'placements':[{'id':'1','kind':'RunningSession','family':"
                                                  "'huge','x':0,'y':0,'appearance':'fullColor'}]}");
        // Here x is the text "0" while y is the number 0: text that looks like a number is not
        // converted.
        QTest::newRow("position as text")
            << quoted("{'placements':[{'id':'1','kind':'RunningSession','family':'systemSmall','x':'0','y':0,"
                      "'appearance':'fullColor'}]}");
    }

    void damagedSetAside()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("widget-placements.json"));
        QVERIFY(writeFile(path, text));

        PlacementStore store(path, m_clock);
        // This has to come before load(): it swallows the one expected warning and fails the test
        // if the warning never appears. The pattern may match any part of the message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("placements file damaged")));
        QCOMPARE(store.load(), QList<Placement>{});
        QVERIFY(!QFile::exists(path));
        // Only the start of the name is checked; what follows ".damaged-" is left open. As the
        // name begins with the full path, the kept file lies in the same folder.
        QVERIFY(store.setAsidePath().startsWith(path + QStringLiteral(".damaged-")));
        QFile kept(store.setAsidePath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), text);
        // The next save starts a new file beside the kept one.
        QVERIFY(store.save(threePlacements()));
        QCOMPARE(PlacementStore(path, m_clock).load(), threePlacements());
    }

    // Ids are ours alone: one that is missing, empty, not text or held twice gets a new number, and every
    // placement is read; the next new id never overflows, whatever numbers the file holds.
    void badIdsReadAsFarAsSound_data()
    {
        QTest::addColumn<QStringList>("ids"); // each placement's "id" as JSON; empty: no "id" at all
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<qint64>("next");
        // The next id is one above the largest held, and 2147483648 no longer fits an int, hence
        // the 64-bit column.
        QTest::newRow("the largest int")
            << QStringList{"'2147483647'"} << QStringList{"2147483647"} << qint64(2147483648);
        // One above the largest would overflow here, so the lowest free number is taken instead: 1
        // and 3 are held, which leaves 2.
        QTest::newRow("the largest 64-bit number, then a gap")
            << QStringList{"'9223372036854775807'", "'1'", "'3'"}
            << QStringList{"9223372036854775807", "1", "3"} << qint64(2);
        QTest::newRow("no id") << QStringList{""} << QStringList{"1"} << qint64(2);
        // The new id goes above the largest number in the whole file, even one that comes later: 5
        // is held, so the empty one becomes 6 and the next is 7. The order of the placements
        // stays.
        QTest::newRow("empty id, beside a number")
            << QStringList{"''", "'5'"} << QStringList{"6", "5"} << qint64(7);
        // The first holder keeps 3, the second is moved to 4, and the next is 5.
        QTest::newRow("an id twice") << QStringList{"'3'", "'3'"} << QStringList{"3", "4"} << qint64(5);
        QTest::newRow("a number, not text") << QStringList{"3"} << QStringList{"1"} << qint64(2);
        QTest::newRow("not a number") << QStringList{"'abc'"} << QStringList{"abc"} << qint64(1);
        // Both ids are kept as text, but neither counts towards the next number, which therefore
        // starts at 1.
        QTest::newRow("negative, and past 64 bits") << QStringList{"'-5'", "'99999999999999999999'"}
                                                    << QStringList{"-5", "99999999999999999999"} << qint64(1);
    }
    void badIdsReadAsFarAsSound()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, loaded);
        QFETCH(qint64, next);
        QStringList items;
        // Each item is the inside of one object. The id "'3'" gives 'id':'3', before the other
        // fields, while an empty string adds nothing, so that object has no id.
        for (const QString& id : ids)
            items << (id.isEmpty() ? QString() : QStringLiteral("'id':%1,").arg(id)) +
                         QStringLiteral("'kind':'WeeklySummary','family':'systemSmall','x':0,'y':0,"
                                        "'appearance':'fullColor'");
        // Joining with "},{" closes one object and opens the next; the outer braces in the pattern
        // close the first and last.
        const QByteArray text = quoted(qPrintable(
            QStringLiteral("{'version':1,'placements':[{%1}]}").arg(items.join(QStringLiteral("},{")))));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("widget-placements.json"));
        QVERIFY(writeFile(path, text));

        PlacementStore store(path, m_clock);
        const QList<Placement> placements = store.load();
        QStringList read;
        for (const Placement& placement : placements)
            read << placement.id;
        QCOMPARE(read, loaded);
        // An empty path means that the file was not treated as damaged: bad ids are mended on
        // reading and the file stays where it is.
        QVERIFY(store.setAsidePath().isEmpty());
        QVERIFY(QFile::exists(path));
        QCOMPARE(nextPlacementId(placements), next);
    }
};

QTEST_GUILESS_MAIN(TestPlacementStore)
#include "test_placementstore.moc"
