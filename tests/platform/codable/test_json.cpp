/*
 * Pins down how records and single values are written to JSON and read back through encoder(),
 * decoder(), toJSON() and toData(). The sample records list their members in jsonFields(), and the
 * tests check the key spelling, date text, number limits and defaults that follow from those
 * lists. Failure tests compare the error's path as well, so a change in how paths are built shows
 * up here too. The test class holds no state, so each test can run alone.
 */
#include "platform/codable/Json.h"

#include <QTest>
#include <QTimeZone>

using namespace kairu;

namespace {

enum class Mood { calm, tense };
// Matching the text is case-sensitive: the "unknown case" row expects "Calm" to be refused.
KAIRU_ENUM_TEXT(Mood, {Mood::calm, "calm"}, {Mood::tense, "tense"})

struct Pause {
    QDateTime startDate;
    QDateTime endDate;
    friend bool operator==(const Pause&, const Pause&) = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{field("startDate", &Pause::startDate), field("endDate", &Pause::endDate)};
    }
};

struct Session {
    QString actorId;
    double durationSecond = 0;
    // Unset, this leaves no key in the output; on reading, a null gives std::nullopt.
    std::optional<QString> notes;
    Mood mood = Mood::calm;
    QList<Pause> pauses;
    QMap<QString, int> countsByCategory;
    // A default other than zero lets readsCamelCaseKeys tell a kept default from a zeroed member.
    int retries = 7;
    friend bool operator==(const Session&, const Session&) = default;
    static constexpr auto jsonFields()
    {
        // Names are given in camelCase and the encoder's default strategy turns them into
        // snake_case keys. Error paths from decoding use the names as spelled here.
        return std::tuple{field("actorId", &Session::actorId),
                          field("durationSecond", &Session::durationSecond),
                          field("notes", &Session::notes),
                          field("mood", &Session::mood),
                          field("pauses", &Session::pauses),
                          field("countsByCategory", &Session::countsByCategory),
                          field("retries", &Session::retries, FieldRule::keepDefault)};
    }
};

struct Renamed {
    bool enabled = false;
    static constexpr auto jsonFields()
    {
        // The last argument is a second key that is accepted when reading; output uses
        // "oldEnabled" alone, written as old_enabled.
        return std::tuple{field("oldEnabled", &Renamed::enabled, FieldRule::required, "enabled")};
    }
};

QDateTime utc(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(h, m, s, ms), Qt::UTC);
}

// Leaves notes unset, which recordRoundTrip relies on, and sets retries to 3 rather than the
// default 7, so a round trip that lost the field would compare unequal.
Session sample()
{
    Session s;
    s.actorId = "A1";
    s.durationSecond = 1500;
    s.mood = Mood::tense;
    s.pauses = {Pause{utc(9, 30, 0), utc(9, 35, 0)}};
    s.countsByCategory = {{"deepWork", 2}};
    s.retries = 3;
    return s;
}

// Text that does not parse, or is not an object, gives an empty object, so a later lookup fails
// its comparison instead of crashing.
QJsonObject parseObject(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot with the _data suffix first to fill the table, then calls its namesake
    // once per row, so the two names must stay in step.
    void snakeCase_data();
    void snakeCase();
    void camelCase_data();
    void camelCase();
    void recordRoundTrip();
    void readsCamelCaseKeys();
    void mapKeysAreKeptAsTheyStand();
    void datesDropFractions();
    void decodeFailures_data();
    void decodeFailures();
    void nonFiniteNumberFailsEncoding();
    void ignoreFailureSkipsBadElements();
    void coderSettingsAreNotShared();
    void scalarsAndToJson();
    void aliasIsReadOnlyWhenOwnNameIsAbsent_data();
    void aliasIsReadOnlyWhenOwnNameIsAbsent();
};

void TestJson::snakeCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("startDate") << "startDate" << "start_date";
    QTest::newRow("durationSecond") << "durationSecond" << "duration_second";
    QTest::newRow("actorId") << "actorId" << "actor_id";
    QTest::newRow("no capitals") << "id" << "id";
    QTest::newRow("underscore digit") << "_0" << "_0";
    // The last capital of a run starts the next word when a lowercase letter follows: URLProperty
    // splits into url and property.
    QTest::newRow("capital run before word") << "myURLProperty" << "my_url_property";
    QTest::newRow("capital run at end") << "baseURL" << "base_url";
    QTest::newRow("leading capital") << "StartSession" << "start_session";
    QTest::newRow("leading underscore kept") << "_privateValue" << "_private_value";
    // A capital right after a digit starts no new word, so no underscore is added before "title".
    QTest::newRow("digit then capital") << "page2Title" << "page2title";
}

void TestJson::snakeCase()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(json::toSnakeCase(name), expected);
}

void TestJson::camelCase_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("snake") << "start_date" << "startDate";
    QTest::newRow("already camel") << "startDate" << "startDate";
    // Underscores at either end are kept as they are; those between words are consumed, even when
    // doubled as in the next row.
    QTest::newRow("surrounding underscores") << "__start_date_" << "__startDate_";
    QTest::newRow("double underscore") << "a__b" << "aB";
    QTest::newRow("upper snake") << "START_DATE" << "startDate";
    QTest::newRow("only leading underscore") << "_id" << "_id";
    // The snakeCase table maps StartSession to start_session, so the leading capital is lost and a
    // name like that cannot survive both conversions.
    QTest::newRow("StartSession does not come back") << "start_session" << "startSession";
}

void TestJson::camelCase()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(json::fromSnakeCase(key), expected);
}

// Looks at the written keys and date text before decoding, because a round trip alone would also
// pass if both directions shared the same mistake.
void TestJson::recordRoundTrip()
{
    const Session s = sample();
    const auto bytes = encoder().encode(s);
    QVERIFY(bytes);
    const QJsonObject object = parseObject(*bytes);
    QCOMPARE(object.value("actor_id").toString(), "A1");
    QCOMPARE(object.value("duration_second").toDouble(), 1500.0);
    QVERIFY(!object.contains("notes")); // absent optional is left out, not written as null
    QCOMPARE(object.value("pauses").toArray().first().toObject().value("start_date").toString(),
             "2024-05-01T09:30:00Z");
    QVERIFY(!bytes->contains('\n'));

    const auto back = decoder().decode<Session>(*bytes);
    QVERIFY2(back, qPrintable(back ? QString() : back.error().localizedDescription()));
    QCOMPARE(*back, s);
}

void TestJson::readsCamelCaseKeys()
{
    const QByteArray json = R"({"actorId":"A","durationSecond":1,"mood":"calm","pauses":[],
        "countsByCategory":{},"notes":null})";
    const auto s = decoder().decode<Session>(json);
    QVERIFY(s);
    QCOMPARE(s->actorId, "A");
    QCOMPARE(s->notes, std::nullopt);
    QCOMPARE(s->retries, 7); // absent key keeps the record's default
}

void TestJson::mapKeysAreKeptAsTheyStand()
{
    // Under the default snake_case strategy a converted key would read "deep_work". Map keys are
    // data rather than member names, so they must come through unchanged.
    const auto bytes = encoder().encode(sample());
    QVERIFY(bytes);
    QVERIFY(parseObject(*bytes).value("counts_by_category").toObject().contains("deepWork"));
    QCOMPARE(decoder().decode<Session>(*bytes)->countsByCategory.value("deepWork"), 2);
}

// Fractions are cut off, not rounded: 09:30:00.750 is written as 09:30:00, where rounding would
// give 09:30:01. The decoder refuses fractions, so writing them would make the encoder's own
// output unreadable.
void TestJson::datesDropFractions()
{
    const Pause p{utc(9, 30, 0, 750), utc(10, 0, 0)};
    const auto bytes = encoder().encode(p);
    QVERIFY(bytes);
    QCOMPARE(parseObject(*bytes).value("start_date").toString(), "2024-05-01T09:30:00Z");
    QCOMPARE(decoder().decode<Pause>(*bytes)->startDate, utc(9, 30, 0));

    // Local times are written in UTC.
    const QDateTime local(QDate(2024, 5, 1), QTime(11, 30), QTimeZone("Europe/Berlin"));
    // Berlin is two hours ahead of UTC on this day, so 11:30 there becomes 09:30Z.
    QCOMPARE(json::encodeDate(local), "2024-05-01T09:30:00Z");
}

void TestJson::decodeFailures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("path");
    // A fragment without braces or pauses, so each row that uses it can add its own pauses and
    // close the object.
    const QByteArray good = R"("actor_id":"A","duration_second":1,"mood":"calm","counts_by_category":{})";
    QTest::newRow("date with fraction")
        << QByteArray("{" + good + R"(,"pauses":[{"start_date":"2024-05-01T09:30:00.750Z","end_date":"2024-05-01T09:30:00Z"}]})")
        << "pauses.0.startDate";
    QTest::newRow("date without designator")
        << QByteArray("{" + good + R"(,"pauses":[{"start_date":"2024-05-01T09:30:00","end_date":"2024-05-01T09:30:00Z"}]})")
        << "pauses.0.startDate";
    QTest::newRow("date with offset")
        << QByteArray("{" + good + R"(,"pauses":[{"start_date":"2024-05-01T09:30:00+02:00","end_date":"2024-05-01T09:30:00Z"}]})")
        << "pauses.0.startDate";
    QTest::newRow("impossible date")
        << QByteArray("{" + good + R"(,"pauses":[{"start_date":"2024-02-30T09:30:00Z","end_date":"2024-05-01T09:30:00Z"}]})")
        << "pauses.0.startDate";
    QTest::newRow("missing required") << QByteArray(R"({"actor_id":"A","mood":"calm","pauses":[],"counts_by_category":{}})")
                                      << "durationSecond";
    QTest::newRow("null required")
        << QByteArray(R"({"actor_id":null,"duration_second":1,"mood":"calm","pauses":[],"counts_by_category":{}})")
        << "actorId";
    // Works on a copy because replace() changes the array in place; actor_id becomes the number 5.
    QTest::newRow("wrong type") << QByteArray("{" + QByteArray(good).replace(R"("A")", "5") + R"(,"pauses":[]})") << "actorId";
    QTest::newRow("unknown case")
        << QByteArray(R"({"actor_id":"A","duration_second":1,"mood":"Calm","pauses":[],"counts_by_category":{}})")
        << "mood";
    // The field may be absent, as its rule is keepDefault, but a present value that does not fit
    // is still an error and does not fall back to 7.
    QTest::newRow("fractional integer")
        << QByteArray(R"({"actor_id":"A","duration_second":1,"mood":"calm","pauses":[],"counts_by_category":{},"retries":1.5})")
        << "retries";
    // An empty path means the failure lies in the document as a whole, before any member is
    // reached.
    QTest::newRow("not an object") << QByteArray("[1]") << "";
    QTest::newRow("broken json") << QByteArray("{\"actor_id\":") << "";
}

void TestJson::decodeFailures()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, path);
    const auto result = decoder().decode<Session>(json);
    QVERIFY(!result);
    QCOMPARE(result.error().path, path);
}

// JSON has no way to write infinity or NaN, so encoding fails. The path holds the written key,
// duration_second, unlike the paths from decoding, and toData() and toJSON() report the failure as
// an empty result.
void TestJson::nonFiniteNumberFailsEncoding()
{
    Session s = sample();
    s.durationSecond = std::numeric_limits<double>::infinity();
    const auto result = encoder().encode(s);
    QVERIFY(!result);
    QCOMPARE(result.error().path, "duration_second");
    QVERIFY(toData(s).isEmpty());
    QVERIFY(toJSON(s).isEmpty());
    s.durationSecond = std::nan("");
    QVERIFY(!encoder().encode(s));
}

// Only bad elements are forgiven: "x" is dropped and 1 and 3 keep their order, but an object in
// place of the array still fails. A plain QList refuses the same input.
void TestJson::ignoreFailureSkipsBadElements()
{
    const auto ints = decoder().decode<IgnoreFailure<int>>(R"([1, "x", 3])");
    QVERIFY(ints);
    QCOMPARE(ints->wrappedValue, (QList<int>{1, 3}));
    QVERIFY(!decoder().decode<IgnoreFailure<int>>(R"({"a": 1})"));
    QVERIFY(!decoder().decode<QList<int>>(R"([1, "x", 3])"));
}

// encoder() hands out an independent value, so changing the strategy on one must reach neither an
// existing encoder nor a later one. The last check shows that the change did take effect on the
// first.
void TestJson::coderSettingsAreNotShared()
{
    JSONEncoder first = encoder();
    JSONEncoder second = encoder();
    first.keyEncodingStrategy = KeyCoding::useDefaultKeys;
    QCOMPARE(second.keyEncodingStrategy, KeyCoding::snakeCase);
    QCOMPARE(encoder().keyEncodingStrategy, KeyCoding::snakeCase);
    QVERIFY(parseObject(*first.encode(sample())).contains("actorId"));
}

void TestJson::scalarsAndToJson()
{
    QCOMPARE(toJSON(QString("hi")), "\"hi\"");
    QCOMPARE(toJSON(42), "42");
    QCOMPARE(toJSON(Mood::tense), "\"tense\"");
    QCOMPARE(*decoder().decode<QString>(" \"hi\" "), "hi");
    // Bytes travel as Base64 text. The explicit length is needed because the first byte is zero
    // and would otherwise end the literal at once.
    QCOMPARE(*decoder().decode<QByteArray>("\"AP8=\""), QByteArray("\x00\xff", 2));
    QVERIFY(!decoder().decode<QByteArray>("\"**\""));
    QCOMPARE(toJSON(QByteArray("\x0a\xff", 2)), "\"Cv8=\"");
    // The extremes of 64-bit integers survive a round trip; a double past them does not read.
    const qint64 big = std::numeric_limits<qint64>::max();
    // A double cannot hold this value exactly and would round it up to 2^63, so the check fails if
    // integers pass through one on the way.
    QCOMPARE(*decoder().decode<qint64>(toData(big)), big);
    QCOMPARE(*decoder().decode<qint64>(toData(std::numeric_limits<qint64>::min())),
             std::numeric_limits<qint64>::min());
    QVERIFY(!decoder().decode<qint64>("1e19"));
    // One more than the largest 32-bit int, so it must be refused rather than wrap to a negative
    // number.
    QVERIFY(!decoder().decode<int>("2147483648"));
    // Widened to double, 0.3f is about 0.3000000119, so the writer has to format it as a float to
    // get the short text.
    QCOMPARE(toJSON(0.3f), "0.3");
    QCOMPARE(*decoder().decode<float>(toData(0.3f)), 0.3f);
}

void TestJson::aliasIsReadOnlyWhenOwnNameIsAbsent_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("expected"); // -1: the read fails
    QTest::newRow("own name") << QByteArray(R"({"old_enabled":true})") << 1;
    QTest::newRow("alias") << QByteArray(R"({"enabled":true})") << 1;
    QTest::newRow("own name wins") << QByteArray(R"({"old_enabled":false,"enabled":true})") << 0;
    // For a required field with an alias, a null under its own name counts as absent, so the alias
    // supplies the value.
    QTest::newRow("null own name falls to alias") << QByteArray(R"({"old_enabled":null,"enabled":true})") << 1;
    QTest::newRow("neither") << QByteArray(R"({"other":true})") << -1;
}

void TestJson::aliasIsReadOnlyWhenOwnNameIsAbsent()
{
    QFETCH(QByteArray, json);
    QFETCH(int, expected);
    const auto value = decoder().decode<Renamed>(json);
    // The expected number carries two facts: -1 means no value at all, while 0 and 1 are the flag
    // itself, compared below.
    QCOMPARE(value.has_value(), expected >= 0);
    if (value)
        QCOMPARE(int(value->enabled), expected);
    QCOMPARE(toJSON(Renamed{true}), R"({"old_enabled":true})"); // written only under its own name
}

// Runs without a GUI application. The moc include after it is needed because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJson)
#include "test_json.moc"
