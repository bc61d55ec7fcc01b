// Stored sessions as callers outside the app see them: the conversion of one record, and the look-ups,
// suggestions and finds over a private bus, read on the real store's worker.
#include "app/automation/IntentsFixture.h"

#include "app/automation/IntentsDBusTypes.h"
#include "app/automation/SessionQuery.h"
#include "app/store/AppGroup.h"
#include "app/store/AppGroupProjectService.h"
#include "app/store/SessionTask.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/time/Clock.h"

#include <QDBusMetaType>
#include <QTest>

using namespace kairu;
using kairu::test::IntentsFixture;

// Lets the optional be a column of a test table. The macro specialises a template of Qt's, so it
// stands at global scope.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Sessions are placed as offsets back from this moment, and the Z makes it UTC whatever zone the
// machine runs in.
const QDateTime nine = QDateTime::fromString(QStringLiteral("2024-03-04T09:00:00Z"), Qt::ISODate);

QList<Project> categories()
{
    return {Project{"W", "Work", 1.0, ProjectStatus::active, ColorHash::two},
            Project{"A", "Admin", 2.0, ProjectStatus::archived, ColorHash::two}};
}

// Keeps the order of the reply, so comparing two title lists also checks the sort order.
QStringList titles(const QList<SessionTaskEntity>& entities)
{
    QStringList found;
    for (const SessionTaskEntity& entity : entities)
        found << entity.title;
    return found;
}

// The variant carries the list's own type even when the list is empty, so triples({}) still goes
// out as an empty list of comparators and not as an untyped value.
QVariant triples(const QList<SessionComparatorTriple>& list)
{
    return QVariant::fromValue(list);
}

// The inner QDBusVariant lets the value keep its own type on the bus: text in nearly every row,
// but an int for the row that passes 3.
SessionComparatorTriple triple(const char* property, const char* comparator, const QVariant& value)
{
    return {QLatin1String(property), QLatin1String(comparator), QDBusVariant(value)};
}

} // namespace

// One bus, started in initTestCase(), serves the whole class, while each test that calls the
// service builds its own IntentsFixture on it. conversion() needs no bus: it calls toEntity()
// directly.
class TestSessionQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void conversion_data();
    void conversion();
    void find_data();
    void find();
    void byIdentifiers_data();
    void byIdentifiers();
    void suggestionsAreTheFirstTen();
    void oneEntityWhole();

private:
    // Stores the records of the find table, in this order.
    void storeFindRecords(IntentsFixture& f);
    // Calls the method and reads the reply as entities. An error reply comes back as one entity
    // whose id is the error name, so it can't pass for an empty result.
    QList<SessionTaskEntity> sessions(IntentsFixture& f, const QString& method,
                                      const QVariantList& arguments);

    test::PrivateBus m_bus;
};

void TestSessionQuery::initTestCase()
{
    // A skip here skips the whole class, conversion() included. A daemon that is installed but
    // doesn't start is a failure instead.
    if (!test::PrivateBus::available())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
}

// Durations are whole units cut toward zero, with the pauses taken off first. In the row with
// pauses, 1799.5 - 90 = 1709.5 gives 1709 s, and 1709 / 60 gives 28 min; the pause of 90 s counts
// as 1 min.
void TestSessionQuery::conversion_data()
{
    QTest::addColumn<double>("focusSeconds"); // end minus start, before pauses
    QTest::addColumn<double>("pauseSeconds");
    QTest::addColumn<std::optional<QString>>("projectId");
    QTest::addColumn<qlonglong>("durationSecond");
    QTest::addColumn<qlonglong>("durationMinute");
    QTest::addColumn<qlonglong>("pausesSecond");
    QTest::addColumn<qlonglong>("pausesMinute");
    QTest::addColumn<QString>("category"); // "id:title"

    // Typed as the optional, because the type of each streamed value must be exactly that of its
    // column.
    const std::optional<QString> work = QStringLiteral("W");
    QTest::newRow("59 s") << 59.0 << 0.0 << work << 59LL << 0LL << 0LL << 0LL << "W:Work";
    QTest::newRow("61 s") << 61.0 << 0.0 << work << 61LL << 1LL << 0LL << 0LL << "W:Work";
    // Rounding would give 3600 s and 60 min here; cutting gives 3599 and 59.
    QTest::newRow("3599.9 s") << 3599.9 << 0.0 << work << 3599LL << 59LL << 0LL << 0LL << "W:Work";
    // Tells cutting toward zero from rounding down: -90.5 s becomes -90 and -1 min, where rounding
    // down would give -91 and -2.
    QTest::newRow("end before start, not clamped")
        << -90.5 << 0.0 << work << -90LL << -1LL << 0LL << 0LL << "W:Work";
    // Pauses are kept to the whole second.
    QTest::newRow("pauses subtracted and truncated")
        << 1799.5 << 90.0 << work << 1709LL << 28LL << 90LL << 1LL << "W:Work";
    QTest::newRow("an archived category still resolves")
        << 60.0 << 0.0 << std::optional<QString>(QStringLiteral("A")) << 60LL << 1LL << 0LL << 0LL
        << "A:Admin";
    // The id "gone" is not passed on: the entity gets the default category's empty id, hence
    // nothing before the colon.
    QTest::newRow("an unknown category is the default one")
        << 60.0 << 0.0 << std::optional<QString>(QStringLiteral("gone")) << 60LL << 1LL << 0LL << 0LL
        << ":General";
    QTest::newRow("no category is the default one")
        << 60.0 << 0.0 << std::optional<QString>() << 60LL << 1LL << 0LL << 0LL << ":General";
}

void TestSessionQuery::conversion()
{
    QFETCH(double, focusSeconds);
    QFETCH(double, pauseSeconds);
    QFETCH(std::optional<QString>, projectId);
    QFETCH(qlonglong, durationSecond);
    QFETCH(qlonglong, durationMinute);
    QFETCH(qlonglong, pausesSecond);
    QFETCH(qlonglong, pausesMinute);
    QFETCH(QString, category);
    const ManualClock clock(nine);
    // The categories come from memory, the archived one among them, so a row's outcome doesn't
    // hang on what is stored elsewhere.
    const AppGroupProjectService projects(
        std::make_shared<InMemoryRepository<QList<Project>>>(categories(), QList<Project>{}));
    SessionTask task;
    task.id = QStringLiteral("r1");
    task.name = QStringLiteral("Essay");
    task.type = QStringLiteral("fullFocus");
    task.projectId = projectId;
    task.startDate = nine;
    // Goes through milliseconds to keep the fraction: 1799.5 becomes 1799500 ms. Whole seconds
    // here would hide the truncation under test.
    task.endDate = nine.addMSecs(qint64(focusSeconds * 1000));
    // Without pauses meta is left untouched, so those rows also cover a task that has none.
    // Otherwise one pause starts together with the session; 90 s is 90000 ms.
    if (pauseSeconds > 0)
        task.meta = encodeSessionMeta(
            {SessionMeta{SessionMetaType::PAUSE, nine, nine.addMSecs(qint64(pauseSeconds * 1000))}});

    const SessionTaskEntity entity = toEntity(task, projects, clock);
    QCOMPARE(entity.totalDurationSecond, durationSecond);
    QCOMPARE(entity.totalDurationMinute, durationMinute);
    QCOMPARE(entity.totalPausesSecond, pausesSecond);
    QCOMPARE(entity.totalPausesMinute, pausesMinute);
    QCOMPARE(entity.project.id + u':' + entity.project.title, category);
    QCOMPARE(entity.categoryTitle, entity.project.title);
    QCOMPARE(entity.title, QStringLiteral("Essay"));
}

// Ids go on from the fixture's counter, and the tests rely on a fresh fixture: "Essay" is record-1
// and the title with quotes record-5. Starts fall at 04:00, 04:50, 05:40, 06:30 and 07:20 UTC,
// which the date rows of find_data() are built on.
void TestSessionQuery::storeFindRecords(IntentsFixture& f)
{
    struct Record
    {
        const char* name;
        SessionTaskType type;
        const char* projectId;
        const char* notes;
        int startMinutesAgo;
    };
    // The rows of find_data() lean on these details: two titles that differ in the case of
    // "essay", a record with no category, notes holding "%" and "_", and a title with both kinds
    // of quotes.
    const QList<Record> records{
        {"Essay", SessionTaskType::fullFocus, "W", "draft", 300},
        {"Break", SessionTaskType::rest, "", "", 250},
        {"Pause", SessionTaskType::pause, "A", "", 200},
        {"essay plan", SessionTaskType::fullFocus, "W", "50% done_now", 150},
        {"Quote \"x\" 'y'", SessionTaskType::partialFocus, "A", "", 100},
    };
    for (const Record& record : records) {
        SessionTaskStruct task;
        task.id = QStringLiteral("record-%1").arg(++f.stored);
        task.name = QString::fromUtf8(record.name);
        task.type = record.type;
        task.projectId = QLatin1String(record.projectId);
        task.notes = QString::fromUtf8(record.notes);
        task.startDate = nine.addSecs(-60 * record.startMinutesAgo);
        // Each record lasts 25 minutes, so the first ends at 04:25 and the second at 05:15.
        task.endDate = task.startDate.addSecs(25 * 60);
        QVERIFY(f.machine.storeRepo->add(task, QStringLiteral("1")).has_value());
    }
    // One save after the loop covers all five records, before a test asks for them.
    QVERIFY(f.machine.dataController->context().save().has_value());
}

QList<SessionTaskEntity> TestSessionQuery::sessions(IntentsFixture& f, const QString& method,
                                                    const QVariantList& arguments)
{
    const QDBusMessage reply = f.call(method, arguments);
    // The error name travels in the id, where find() compares it with the name the service gives.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {SessionTaskEntity{.id = reply.errorName()}};
    }
    // A list of structures arrives as a QDBusArgument that still has to be read; the cast turns it
    // into entities.
    return qdbus_cast<QList<SessionTaskEntity>>(reply.arguments().value(0).value<QDBusArgument>());
}

void TestSessionQuery::find_data()
{
    QTest::addColumn<QVariant>("comparators");
    QTest::addColumn<QString>("mode");
    // Zero sets no limit: the rows with 0 and no comparator under "and" expect all five records.
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected"); // titles, or "InvalidArgument"

    // Titles in the order storeFindRecords() adds them, which is the order the results must have.
    const QStringList all{"Essay", "Break", "Pause", "essay plan", "Quote \"x\" 'y'"};
    const QStringList invalid{"InvalidArgument"};
    QTest::newRow("or over two kinds")
        << triples({triple("type", "equalTo", "rest"), triple("type", "equalTo", "pause")}) << "or" << 0
        << QStringList{"Break", "Pause"};
    // A record has one type, so no record meets both conditions.
    QTest::newRow("and over two kinds")
        << triples({triple("type", "equalTo", "rest"), triple("type", "equalTo", "pause")}) << "and" << 0
        << QStringList{};
    // With nothing to test, "and" holds for every record and "or" for none.
    QTest::newRow("no comparator, and: every record") << triples({}) << "and" << 0 << all;
    QTest::newRow("no comparator, or: none") << triples({}) << "or" << 0 << QStringList{};
    QTest::newRow("limit 3") << triples({}) << "and" << 3 << all.mid(0, 3);
    QTest::newRow("contains in capitals does not match small letters")
        << triples({triple("title", "contains", "ESSAY")}) << "and" << 0 << QStringList{};
    QTest::newRow("contains is a substring test")
        << triples({triple("title", "contains", "ssay")}) << "and" << 0 << QStringList{"Essay", "essay plan"};
    // The comparison is exact and minds case, so "essay plan" stays in and only the first record
    // drops out.
    QTest::newRow("title not equal") << triples({triple("title", "notEqualTo", "Essay")}) << "and" << 0
                                     << all.mid(1);
    QTest::newRow("category not equal, an empty id included")
        << triples({triple("project", "notEqualTo", "W")}) << "and" << 0
        << QStringList{"Break", "Pause", "Quote \"x\" 'y'"};
    QTest::newRow("category equal") << triples({triple("project", "equalTo", "A")}) << "and" << 0
                                    << QStringList{"Pause", "Quote \"x\" 'y'"};
    QTest::newRow("a value with quotes") << triples({triple("title", "equalTo", "Quote \"x\" 'y'")}) << "and"
                                         << 0 << QStringList{"Quote \"x\" 'y'"};
    QTest::newRow("\"%\" is a plain character")
        << triples({triple("notes", "contains", "0%")}) << "and" << 0 << QStringList{"essay plan"};
    // This row shows that "%" is no wildcard. As one it would match every title, whereas "0%"
    // above would be found in the notes either way.
    QTest::newRow("\"%\" matches no title")
        << triples({triple("title", "contains", "%")}) << "and" << 0 << QStringList{};
    QTest::newRow("\"_\" is a plain character")
        << triples({triple("notes", "contains", "e_n")}) << "and" << 0 << QStringList{"essay plan"};
    // The same check for "_", which as a wildcard would match any title of at least one character.
    QTest::newRow("\"_\" matches no title")
        << triples({triple("title", "contains", "_")}) << "and" << 0 << QStringList{};
    // Starts at 04:00 and 04:50 fall before the limit; 05:40 is the first after it.
    QTest::newRow("started after a date")
        << triples({triple("startDate", "greaterThan", "2024-03-04T05:00:00Z")}) << "and" << 0
        << QStringList{"Pause", "essay plan", "Quote \"x\" 'y'"};
    // 06:00 at +01:00 is 05:00 UTC, so only the end at 04:25 qualifies. With the offset ignored,
    // "Break", which ended at 05:15, would be found too.
    QTest::newRow("ended before a date, with an offset")
        << triples({triple("endDate", "lessThan", "2024-03-04T06:00:00+01:00")}) << "and" << 0
        << QStringList{"Essay"};
    // The property is called "title" to callers; the task's own field name is refused.
    QTest::newRow("unknown property")
        << triples({triple("name", "equalTo", "Essay")}) << "and" << 0 << invalid;
    QTest::newRow("contains on a category")
        << triples({triple("project", "contains", "W")}) << "and" << 0 << invalid;
    QTest::newRow("less than on a text")
        << triples({triple("title", "lessThan", "E")}) << "and" << 0 << invalid;
    QTest::newRow("a date that is not ISO-8601")
        << triples({triple("startDate", "lessThan", "04/03/2024")}) << "and" << 0 << invalid;
    QTest::newRow("a value that is not text")
        << triples({triple("title", "equalTo", 3)}) << "and" << 0 << invalid;
    // The mode is checked even when there is no comparator to join.
    QTest::newRow("unknown mode") << triples({}) << "xor" << 0 << invalid;
}

void TestSessionQuery::find()
{
    QFETCH(QVariant, comparators);
    QFETCH(QString, mode);
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    storeFindRecords(f);

    // The host's sort is not applied.
    const QList<SessionTaskEntity> found = sessions(
        f, QStringLiteral("FindSessions"), {comparators, mode, QStringList{QStringLiteral("title")}, limit});
    // The table holds the short name; the service supplies the full D-Bus error name to compare
    // with.
    if (expected == QStringList{QStringLiteral("InvalidArgument")}) {
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, f.service->errorName(expected.first()));
        return;
    }
    QCOMPARE(titles(found), expected);
}

void TestSessionQuery::byIdentifiers_data()
{
    QTest::addColumn<QStringList>("identifiers");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("none") << QStringList{} << QStringList{};
    // The request names record-3 first and record-1 twice, yet "Essay" (record-1) comes first and
    // once.
    QTest::newRow("store order, once each, unknown left out")
        << QStringList{"record-3", "record-1", "nobody", "record-1"} << QStringList{"Essay", "Pause"};
    // Two statements' worth of identifiers; the store's order runs across them.
    QStringList many;
    // The missing ids alone exceed one chunk by 100, which forces a second statement.
    for (int i = 0; i < SessionQuery::identifierChunk + 100; ++i)
        many << QStringLiteral("missing-%1").arg(i);
    // record-4 sits near the front and record-2 at the very end, so they fall into different
    // statements. The expected answer still has record-2 ("Break") first, which joining the
    // partial results in request order would get wrong.
    many.insert(10, QStringLiteral("record-4"));
    many << QStringLiteral("record-2");
    QTest::newRow("more than one statement binds") << many << QStringList{"Break", "essay plan"};
}

void TestSessionQuery::byIdentifiers()
{
    QFETCH(QStringList, identifiers);
    QFETCH(QStringList, expected);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    storeFindRecords(f);
    QCOMPARE(titles(sessions(f, QStringLiteral("SessionEntities"), {identifiers})), expected);
}

// Stores 25 sessions, S0 to S24, and expects exactly S0 to S9 in the order they were stored.
void TestSessionQuery::suggestionsAreTheFirstTen()
{
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    QStringList expected;
    for (int i = 0; i < 25; ++i) {
        // Stored newest first, so the store's order is not the order of the dates.
        f.store(QStringLiteral("S%1").arg(i), QString(), SessionTaskType::fullFocus, 1000 - 30 * i,
                990 - 30 * i);
        if (i < 10)
            expected << QStringLiteral("S%1").arg(i);
    }
    QCOMPARE(titles(sessions(f, QStringLiteral("SuggestedSessions"), {})), expected);
}

// Reads every part of one record after its trip over the bus, where the other bus tests look at
// titles alone.
void TestSessionQuery::oneEntityWhole()
{
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    // Saved before the call so that id "W" resolves to the title "Work".
    QVERIFY(AppGroup::projectsRepository()->save(categories()).has_value());
    storeFindRecords(f);
    const QList<SessionTaskEntity> found =
        sessions(f, QStringLiteral("SessionEntities"), {QStringList{"record-4"}});
    // Ends the test on an empty list, before first() is called on it. An error reply also has one
    // entity, which the id check below catches.
    QCOMPARE(found.size(), 1);
    const SessionTaskEntity& entity = found.first();
    QCOMPARE(entity.id, QStringLiteral("record-4"));
    QCOMPARE(entity.type, QStringLiteral("fullFocus"));
    QCOMPARE(entity.notes, QStringLiteral("50% done_now"));
    // record-4 began 150 minutes before nine, at 06:30, and ended 25 minutes later, at 06:55: 1500
    // s.
    QCOMPARE(entity.startDate, nine.addSecs(-150 * 60));
    QCOMPARE(entity.endDate, nine.addSecs(-125 * 60));
    QCOMPARE(entity.project.id, QStringLiteral("W"));
    QCOMPARE(entity.categoryTitle, QStringLiteral("Work"));
    QCOMPARE(entity.totalDurationSecond, 1500);
    QCOMPARE(entity.totalDurationMinute, 25);
}

QTEST_MAIN(TestSessionQuery)
#include "test_sessionquery.moc"
