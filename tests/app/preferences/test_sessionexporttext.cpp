// The export's file texts and proposed names, as other programs read them: CSV fields, numbers and quoting,
// the JSON document's keys, values and escapes, over the cases users' data brings.
#include "app/preferences/SessionExporter.h"
#include "platform/codable/Json.h"
#include "platform/time/BackgroundPool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent>

using namespace kairu;

namespace {

QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// A session from `start` lasting `seconds`, with one pause of `pauseSeconds` after its first minute.
SessionTaskViewStruct stored(const QString& name, const QString& notes, qint64 seconds,
                             qint64 pauseSeconds = 0, SessionTaskType type = SessionTaskType::fullFocus)
{
    const QDateTime start = at("2024-03-01T08:00:00Z");
    SessionTaskViewStruct task;
    task.id = u"s1"_qs;
    task.name = name;
    task.notes = notes;
    task.startDate = start;
    task.endDate = start.addSecs(seconds);
    task.type = type;
    // The slash, comma and quotes in the project's id and title put the CSV quoting and the JSON
    // escapes to work in every session made here.
    task.project = Project{u"P/1"_qs, u"Deep, \"work\""_qs, 1, ProjectStatus::archived, ColorHash::two};
    // The pause starts 60 seconds in and is not cut to the session's length. With 1500 and 300 it
    // runs from 08:01 to 08:06 in a session that ends at 08:25. Without a pause `meta` stays
    // empty.
    if (pauseSeconds > 0)
        task.meta = {
            SessionMeta{SessionMetaType::PAUSE, start.addSecs(60), start.addSecs(60 + pauseSeconds)}};
    return task;
}

const QString header = u"Name,Project,Type,Duration (in seconds),Pauses (in seconds),Duration (in minutes),"
                       u"Pauses (in minutes),Start date,End date,Notes\n"_qs;

} // namespace

class TestSessionExportText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The CSV dates carry no zone, so the expected 08:00:00 needs local time to be UTC on whatever
    // machine runs the tests.
    void initTestCase() { qputenv("TZ", "UTC"); }
    void numbersKeepAFractionalPart_data();
    void numbersKeepAFractionalPart();
    void csvLines_data();
    void csvLines();
    void noSessionsGiveTheHeaderOrAnEmptyArray();
    void jsonRecords();
    void proposedNames_data();
    void proposedNames();
    void longHistoriesGiveTheSameTextAsShortOnes_data();
    void longHistoriesGiveTheSameTextAsShortOnes();
    void anUnwritableRecordInALaterPieceFailsTheText();
    void piecesAreEncodedFromTheSharedPoolsOnlyWorker_data();
    void piecesAreEncodedFromTheSharedPoolsOnlyWorker();
};

void TestSessionExportText::numbersKeepAFractionalPart_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole seconds") << 1500.0 << u"1500.0"_qs;
    QTest::newRow("zero") << 0.0 << u"0.0"_qs;
    QTest::newRow("a minute and a half") << 1.5 << u"1.5"_qs;
    // Sixteen digits are the fewest that read back as the same double, so the text loses no
    // precision.
    QTest::newRow("a third") << 1.0 / 3 << u"0.3333333333333333"_qs;
    QTest::newRow("negative") << -90.0 << u"-90.0"_qs;
}

void TestSessionExportText::numbersKeepAFractionalPart()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(SessionExporter::csvNumber(value), text);
}

void TestSessionExportText::csvLines_data()
{
    QTest::addColumn<SessionTaskViewStruct>("session");
    QTest::addColumn<QString>("line");

    // The duration leaves the pauses out: 1500 - 300 = 1200 seconds, or 20.0 minutes, and 300
    // seconds of pause are 5.0. The end date still covers the full 1500 seconds, so it reads
    // 08:25:00. Each quote in the project title is doubled inside the quoted field.
    QTest::newRow("25 minutes, 5 paused")
        << stored(u"Write"_qs, u"Went well"_qs, 1500, 300)
        << u"\"Write\",\"Deep, \"\"work\"\"\",fullFocus,1200.0,300.0,20.0,5.0,2024-03-01 08:00:00,"
           u"2024-03-01 08:25:00,\"Went well\"\n"_qs;
    QTest::newRow("90 s break, no pause")
        << stored(u"  Walk"_qs, QString(), 90, 0, SessionTaskType::rest)
        << u"\"  Walk\",\"Deep, \"\"work\"\"\",rest,90.0,0.0,1.5,0.0,2024-03-01 08:00:00,2024-03-01 08:01:30,\"\"\n"_qs;
    // The notes lose the blank lines and spaces around them, while the newline between the two
    // lines stays inside the quoted field. The name is quoted but otherwise kept as typed.
    QTest::newRow("comma, quote, formula, blank lines")
        << stored(u"=SUM(A1), \"x\""_qs, u"\n\n  line one\nline two \n\n"_qs, 60)
        << u"\"=SUM(A1), \"\"x\"\"\",\"Deep, \"\"work\"\"\",fullFocus,60.0,0.0,1.0,0.0,2024-03-01 08:00:00,"
           u"2024-03-01 08:01:00,\"line one\nline two\"\n"_qs;
}

void TestSessionExportText::csvLines()
{
    QFETCH(SessionTaskViewStruct, session);
    QFETCH(QString, line);
    QCOMPARE(SessionExporter::sessionTasksToCSV({session}), header + line);
}

void TestSessionExportText::noSessionsGiveTheHeaderOrAnEmptyArray()
{
    QCOMPARE(SessionExporter::sessionTasksToCSV({}), header);
    const auto json = SessionExporter::jsonText({});
    QVERIFY(json);
    // Checked before the array is read, because a text that fails to parse also gives an empty
    // array().
    QVERIFY(QJsonDocument::fromJson(*json).isArray());
    QVERIFY(QJsonDocument::fromJson(*json).array().isEmpty());
}

void TestSessionExportText::jsonRecords()
{
    const QList<SessionTaskViewStruct> sessions{stored(u"Read a/b"_qs, u"  notes\n"_qs, 1500, 300),
                                                stored(u"Second"_qs, QString(), 90)};
    const auto text = SessionExporter::jsonText(sessions);
    QVERIFY(text);
    QVERIFY(text->contains("Read a\\/b"));
    QVERIFY(!text->contains("a/b"));
    QVERIFY(text->contains('\n')); // pretty-printed

    const QJsonArray records = QJsonDocument::fromJson(*text).array();
    QCOMPARE(records.size(), 2);
    const QJsonObject first = records.at(0).toObject();
    const QStringList keys = first.keys();
    // Compared as a set, since the order of keys is not part of the check, but an added or missing
    // key fails it. The session's own id is not among them.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
             (QSet<QString>{u"title"_qs, u"type"_qs, u"category"_qs, u"duration_second"_qs,
                            u"pause_second"_qs, u"start_date"_qs, u"end_date"_qs, u"notes"_qs, u"meta"_qs}));
    QCOMPARE(first.value(u"title"_qs).toString(), u"Read a/b"_qs);
    QCOMPARE(first.value(u"type"_qs).toString(), u"fullFocus"_qs);
    // 1500 seconds less the 300 paused. toInteger() gives 0 for anything that is not a whole
    // number, so a text or a fraction here would fail.
    QCOMPARE(first.value(u"duration_second"_qs).toInteger(), 1200);
    QCOMPARE(first.value(u"pause_second"_qs).toInteger(), 300);
    QCOMPARE(first.value(u"start_date"_qs).toString(), u"2024-03-01T08:00:00Z"_qs);
    QCOMPARE(first.value(u"end_date"_qs).toString(), u"2024-03-01T08:25:00Z"_qs);
    QCOMPARE(first.value(u"notes"_qs).toString(), u"notes"_qs);
    const QJsonObject category = first.value(u"category"_qs).toObject();
    QCOMPARE(category.value(u"id"_qs).toString(), u"P/1"_qs);
    QCOMPARE(category.value(u"title"_qs).toString(), u"Deep, \"work\""_qs);
    QCOMPARE(category.value(u"status"_qs).toString(), u"archived"_qs);
    QCOMPARE(category.value(u"hex_color"_qs).toString(), ColorHash(ColorHash::two).hex());
    const QJsonArray meta = first.value(u"meta"_qs).toArray();
    QCOMPARE(meta.size(), 1);
    QCOMPARE(meta.at(0).toObject().value(u"type"_qs).toString(), u"PAUSE"_qs);
    QCOMPARE(meta.at(0).toObject().value(u"start_date"_qs).toString(), u"2024-03-01T08:01:00Z"_qs);
    QVERIFY(records.at(1).toObject().value(u"meta"_qs).toArray().isEmpty());
    QCOMPARE(records.at(1).toObject().value(u"title"_qs).toString(), u"Second"_qs); // the given order
}

void TestSessionExportText::proposedNames_data()
{
    QTest::addColumn<std::optional<QDateTime>>("start");
    QTest::addColumn<std::optional<QDateTime>>("end");
    QTest::addColumn<ExportType>("type");
    QTest::addColumn<QString>("name");

    // The end is exclusive: an end of 1 April at midnight gives 31 March in the name.
    const std::optional<QDateTime> march(at("2024-03-01T00:00:00Z"));
    const std::optional<QDateTime> april(at("2024-04-01T00:00:00Z"));
    QTest::newRow("March as CSV") << march << april << ExportType::CSV
                                  << u"Kairu_2024_03_01_2024_03_31.csv"_qs;
    QTest::newRow("March as JSON") << march << april << ExportType::JSON
                                   << u"Kairu_2024_03_01_2024_03_31.json"_qs;
    // One missing bound is enough to leave both dates out of the name.
    QTest::newRow("no end") << march << std::optional<QDateTime>() << ExportType::CSV << u"Kairu.csv"_qs;
    QTest::newRow("no start") << std::optional<QDateTime>() << april << ExportType::JSON << u"Kairu.json"_qs;
}

void TestSessionExportText::proposedNames()
{
    QFETCH(std::optional<QDateTime>, start);
    QFETCH(std::optional<QDateTime>, end);
    QFETCH(ExportType, type);
    QFETCH(QString, name);
    QCOMPARE(SessionExporter::proposedFileName(start, end, type), name);
}

void TestSessionExportText::longHistoriesGiveTheSameTextAsShortOnes_data()
{
    QTest::addColumn<int>("count");
    // The counts sit around pieces of 4096 sessions: exactly one, one with a single session left
    // over, and 2 * 4096 + 5 = 8197 for two full ones and a rest. If the exporter's piece size
    // changes, these numbers have to follow, or the joins between pieces go untested.
    QTest::newRow("one piece") << 4096;
    QTest::newRow("one over") << 4097;
    QTest::newRow("three pieces") << 2 * 4096 + 5;
}

// A long history is written in pieces; the text must be the one a single pass writes, byte for byte.
void TestSessionExportText::longHistoriesGiveTheSameTextAsShortOnes()
{
    QFETCH(int, count);
    // Name and notes are picked one apart from the five texts, so each text shows up in both
    // places, the null one included: at i = 4 the name is null and the notes are the first text.
    const QStringList names{u"Read a/b"_qs, u"Say \"hi\", then\nleave"_qs, u"=SUM(A1)"_qs,
                            u"Caf\u00e9 \u2603"_qs, QString()};
    QList<SessionTaskViewStruct> sessions;
    QString rows;
    for (int i = 0; i < count; ++i) {
        SessionTaskViewStruct session =
            stored(names[i % names.size()], names[(i + 1) % names.size()], 60 + i, i % 3 == 0 ? 30 : 0);
        session.startDate = session.startDate.addSecs(qint64(i) * 1800);
        session.endDate = session.endDate.addSecs(qint64(i) * 1800);
        sessions.append(session);
        // Each row comes from an export of one session with the header cut off, which never needs
        // a second piece, so joining them gives the text a single pass would write.
        rows += SessionExporter::sessionTasksToCSV({session}).mid(header.size());
    }
    QCOMPARE(SessionExporter::sessionTasksToCSV(sessions), header + rows);

    // The expected JSON is built in one go: the whole list is encoded with snake_case keys,
    // printed indented by Qt, and then has its slashes escaped. The replacement touches strings
    // only, as JSON has no slash outside them.
    JSONEncoder encoder;
    encoder.keyEncodingStrategy = KeyCoding::snakeCase;
    const auto whole = encoder.encodeValue(SessionExporter::sessionTasksToJSON(sessions));
    QVERIFY(whole);
    QByteArray expected = QJsonDocument(whole->toArray()).toJson(QJsonDocument::Indented);
    expected.replace("/", "\\/");
    const auto text = SessionExporter::jsonText(sessions);
    QVERIFY(text);
    QVERIFY(*text == expected);
}

void TestSessionExportText::anUnwritableRecordInALaterPieceFailsTheText()
{
    QList<SessionTaskViewStruct> sessions(2 * 4096, stored(u"Fine"_qs, QString(), 60));
    // An invalid end date can't be encoded. It sits at index 8191, in the second piece, and has to
    // fail the whole text; a result that merely lacks the record or the piece would be wrong.
    sessions.last().endDate = QDateTime();
    QVERIFY(!SessionExporter::jsonText(sessions));
}

// The export encodes from a task on a shared pool, at one worker here (a pool whose other workers are busy):
// Qt's, or the app's background pool. Pieces queued on the same pool would wait for the very worker that
// waits for them.
void TestSessionExportText::piecesAreEncodedFromTheSharedPoolsOnlyWorker_data()
{
    QTest::addColumn<bool>("appPool");
    QTest::newRow("Qt's shared pool") << false;
    QTest::newRow("the app's background pool") << true;
}

void TestSessionExportText::piecesAreEncodedFromTheSharedPoolsOnlyWorker()
{
    QFETCH(bool, appPool);
    QThreadPool* shared = appPool ? BackgroundPool::shared() : QThreadPool::globalInstance();
    const int before = shared->maxThreadCount();
    shared->setMaxThreadCount(1);
    const QList<SessionTaskViewStruct> sessions(2 * 4096 + 5, stored(u"Read a/b"_qs, u"n"_qs, 60));
    QFuture<bool> done = QtConcurrent::run(shared, [&sessions] {
        return !SessionExporter::sessionTasksToCSV(sessions).isEmpty() &&
               SessionExporter::jsonText(sessions).has_value();
    });
    // Polling with a limit turns a worker that waits for itself into a failed check after a
    // minute; a plain wait for the future would hang.
    QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 60000);
    // Put back before the result is checked, since a failed QVERIFY leaves the function and the
    // pools are shared by the whole process.
    shared->setMaxThreadCount(before);
    QVERIFY(done.result());
}

QTEST_GUILESS_MAIN(TestSessionExportText)
#include "test_sessionexporttext.moc"
