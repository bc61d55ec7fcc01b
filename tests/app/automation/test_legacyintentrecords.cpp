/*
 * Tests the intent, response and activity records on their own, without a bus or a timer: raw
 * integers and string-keyed maps go in, and the typed result or the error text is checked. The
 * table-driven slots take their rows from the _data method of the same name. Decoding goes through
 * legacyIntentFromTransport and userActivityFromTransport, encoding through the toTransport
 * overloads, and roundTrip feeds one into the other. The slots share no state, so each can run
 * alone.
 */
#include "app/automation/types/LegacyIntentHandling.h"
#include "app/automation/types/LegacyIntentTransport.h"
#include "app/automation/types/UserActivity.h"

#include <QTest>
#include <cmath>

using namespace kairu;
using namespace Qt::StringLiterals;

// The older intents' records: their raw values, fresh responses, and the strict transport that refuses
// what it does not know.
class TestLegacyIntentRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rawValues_data();
    void rawValues();
    void freshRecords();
    void decoding_data();
    void decoding();
    void roundTrip_data();
    void roundTrip();
    void resolutionsInTransport();
    void activitiesInTransport_data();
    void activitiesInTransport();
};

void TestLegacyIntentRecords::rawValues_data()
{
    // The kind picks the conversion in rawValues: "code", "date", and whatever is left goes to the
    // last period.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("expected"); // -1: none
    for (int raw = 0; raw <= 6; ++raw)
        QTest::addRow("code %d", raw) << u"code"_s << qint64(raw) << raw;
    QTest::newRow("code 7") << u"code"_s << qint64(7) << -1;
    QTest::newRow("code -1") << u"code"_s << qint64(-1) << -1;
    // The low 32 bits of this value are all zero, so a conversion that narrowed to int before
    // checking the range would accept it as code 0. The cast has to come before the shift, because
    // shifting a 32-bit int by 32 is undefined.
    QTest::newRow("code beyond 32 bits") << u"code"_s << (qint64(1) << 32) << -1;
    // The two periods have separate conversions that happen to share the range 0 to 3, so each
    // gets its own rows and its own first value past the end.
    for (int raw = 0; raw <= 3; ++raw) {
        QTest::addRow("date period %d", raw) << u"date"_s << qint64(raw) << raw;
        QTest::addRow("last period %d", raw) << u"last"_s << qint64(raw) << raw;
    }
    QTest::newRow("date period 4") << u"date"_s << qint64(4) << -1;
    QTest::newRow("date period -1") << u"date"_s << qint64(-1) << -1;
    QTest::newRow("last period 4") << u"last"_s << qint64(4) << -1;
}

void TestLegacyIntentRecords::rawValues()
{
    QFETCH(QString, kind);
    QFETCH(qint64, raw);
    QFETCH(int, expected);
    // The optional keeps "no such value" apart from 0, which is a valid raw value for all three
    // kinds.
    std::optional<int> made;
    if (kind == u"code") {
        if (const auto code = intentResponseCodeFromRaw(raw))
            made = int(*code);
    } else if (kind == u"date") {
        if (const auto period = datePeriodFromRaw(raw))
            made = int(*period);
    } else if (const auto period = lastPeriodFromRaw(raw)) {
        made = int(*period);
    }
    // Row "code 7" thus compares nullopt with nullopt, and row "code 3" compares 3 with 3. The int
    // is wrapped explicitly because nullopt and a plain int have no common type for the
    // conditional.
    QCOMPARE(made, expected < 0 ? std::nullopt : std::optional<int>(expected));
}

void TestLegacyIntentRecords::freshRecords()
{
    QCOMPARE(int(StartSessionIntentResponse().code), 0);
    QVERIFY(!StartSessionIntentResponse().userActivity);
    // The numbers are written out because the code reaches a caller as a bare integer; renumbering
    // the enum would change what callers read.
    QCOMPARE(int(IntentResponseCode::continueInApp), 2);
    QCOMPARE(int(IntentResponseCode::success), 4);

    // success() sets the code, the period and the text. The minutes are not worked out from the
    // text and stay unset until they are assigned.
    const auto total = TotalFocusTimeIntentResponse::success(DatePeriod::thisMonth, u"2 hours"_s);
    QCOMPARE(int(total.code), 4);
    QVERIFY(!total.userActivity);
    QCOMPARE(int(total.period), 3);
    QCOMPARE(total.durationString, u"2 hours"_s);
    QVERIFY(!total.durationMinute);

    // The title is not filled in from the display string, which is why resolutionsInTransport
    // assigns it by hand.
    ProjectWidgetModel model(u"W"_s, u"Work"_s);
    QCOMPARE(model.identifier, u"W"_s);
    QCOMPARE(model.displayString, u"Work"_s);
    QVERIFY(!model.title);
    QVERIFY(!model.pronunciationHint);

    // The parameters of a fresh start are empty, while a fresh period already holds the unknown
    // value; code that asks "was it given?" has to treat the two differently.
    const StartSessionIntent start;
    QVERIFY(!start.intention && !start.categoryName && !start.durationMinute);
    QCOMPARE(TotalFocusTimeIntent().period, DatePeriod::unknown);
    QVERIFY(!SelectProjectIntent().project);
}

void TestLegacyIntentRecords::decoding_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantMap>("parameters");
    // A fragment that the error must contain, such as the offending key or the accepted range, so
    // the rest of the wording can change freely.
    QTest::addColumn<QString>("refusal"); // empty: decoded

    const QVariantMap work{
        {u"identifier"_s, u"W"_s}, {u"displayString"_s, u"Work"_s}, {u"title"_s, u"Work"_s}};
    QTest::newRow("start, nothing given") << u"StartSessionIntent"_s << QVariantMap() << QString();
    QTest::newRow("start, everything") << u"StartSessionIntent"_s
                                       << QVariantMap{{u"intention"_s, u"Write"_s},
                                                      {u"categoryName"_s, u"Work"_s},
                                                      {u"durationMinute"_s, 25}}
                                       << QString();
    // Minutes may be whole or fractional numbers. Text is refused in the next row even though a
    // QVariant could convert "25", so the decoder must look at the type and not at whether a
    // conversion works.
    QTest::newRow("start, fractional minutes")
        << u"StartSessionIntent"_s << QVariantMap{{u"durationMinute"_s, 25.5}} << QString();
    QTest::newRow("start, minutes as text")
        << u"StartSessionIntent"_s << QVariantMap{{u"durationMinute"_s, u"25"_s}} << u"durationMinute"_s;
    // NaN is a double and would pass a check of the type alone; it has to be refused by its value.
    QTest::newRow("start, minutes not a number")
        << u"StartSessionIntent"_s << QVariantMap{{u"durationMinute"_s, std::nan("")}} << u"durationMinute"_s;
    QTest::newRow("start, intention a number")
        << u"StartSessionIntent"_s << QVariantMap{{u"intention"_s, 3}} << u"intention"_s;
    // The key is valid for TotalFocusTimeIntent, so the accepted keys have to be checked per class
    // and not against one common list.
    QTest::newRow("start, a key of another intent")
        << u"StartSessionIntent"_s << QVariantMap{{u"period"_s, 1}} << u"period"_s;
    QTest::newRow("total, period 3") << u"TotalFocusTimeIntent"_s << QVariantMap{{u"period"_s, 3}}
                                     << QString();
    QTest::newRow("total, period 4") << u"TotalFocusTimeIntent"_s << QVariantMap{{u"period"_s, 4}}
                                     << u"0 to 3"_s;
    QTest::newRow("total, period -1")
        << u"TotalFocusTimeIntent"_s << QVariantMap{{u"period"_s, -1}} << u"0 to 3"_s;
    QTest::newRow("total, period as text")
        << u"TotalFocusTimeIntent"_s << QVariantMap{{u"period"_s, u"1"_s}} << u"integer"_s;
    // Unlike the minutes, a period must be stored as an integer: 1.0 is refused although its value
    // lies within 0 to 3.
    QTest::newRow("total, period fractional")
        << u"TotalFocusTimeIntent"_s << QVariantMap{{u"period"_s, 1.0}} << u"integer"_s;
    QTest::newRow("last period 4") << u"LastPeriodIntent"_s << QVariantMap{{u"period"_s, 4}} << u"0 to 3"_s;
    // The same category is listed twice, so this row also shows that duplicates do not stop the
    // decoding.
    QTest::newRow("select, two categories")
        << u"SelectProjectIntent"_s << QVariantMap{{u"project"_s, QVariantList{work, work}}} << QString();
    // An empty choice differs from none given: decoding() wants the "project" key back from
    // toTransport, so the empty list must not be dropped.
    QTest::newRow("select, an empty choice")
        << u"SelectProjectIntent"_s << QVariantMap{{u"project"_s, QVariantList()}} << QString();
    QTest::newRow("select, a list of texts")
        << u"SelectProjectIntent"_s << QVariantMap{{u"project"_s, QStringList{u"W"_s}}} << u"project"_s;
    // Strictness reaches into the nested maps, and the error has to name the inner key.
    QTest::newRow("select, a category with a stray key")
        << u"SelectProjectIntent"_s
        << QVariantMap{{u"project"_s, QVariantList{QVariantMap{{u"colour"_s, u"red"_s}}}}} << u"colour"_s;
    QTest::newRow("select, an id that is a number")
        << u"SelectProjectIntent"_s
        << QVariantMap{{u"project"_s, QVariantList{QVariantMap{{u"identifier"_s, 7}}}}} << u"identifier"_s;
    QTest::newRow("finish") << u"FinishSessionIntent"_s << QVariantMap() << QString();
    QTest::newRow("finish with a parameter")
        << u"FinishSessionIntent"_s << QVariantMap{{u"now"_s, true}} << u"now"_s;
    QTest::newRow("unknown class") << u"ConfigurationIntent"_s << QVariantMap() << u"ConfigurationIntent"_s;
    // Class names match by exact case.
    QTest::newRow("class in other case")
        << u"startsessionintent"_s << QVariantMap() << u"startsessionintent"_s;
}

// Refused rows end at the error text; decoded rows are encoded again and must yield exactly the
// keys they came with, so neither a lost parameter nor an added default passes. QMap returns its
// keys sorted, so the order in the row does not matter.
void TestLegacyIntentRecords::decoding()
{
    QFETCH(QString, className);
    QFETCH(QVariantMap, parameters);
    QFETCH(QString, refusal);
    const auto intent = legacyIntentFromTransport(className, parameters);
    if (!refusal.isEmpty()) {
        QVERIFY(!intent);
        QVERIFY2(intent.error().contains(refusal), qPrintable(intent.error()));
        return;
    }
    // error() may be called only on a failed result, and QVERIFY2 may evaluate its message even
    // when the check passes, hence the conditional.
    QVERIFY2(intent, qPrintable(intent ? QString() : intent.error()));
    QCOMPARE((*intent)->className(), className);
    // What was given is what travels on.
    QCOMPARE(toTransport(**intent).keys(), parameters.keys());
}

void TestLegacyIntentRecords::roundTrip_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::newRow("start") << u"StartSessionIntent"_s
                           << QVariantMap{{u"intention"_s, u"Write"_s}, {u"durationMinute"_s, 90.5}};
    // A period of 0 has to be sent as 0 and not left out as if it were a default.
    QTest::newRow("total, no period given reads as 0")
        << u"TotalFocusTimeIntent"_s << QVariantMap{{u"period"_s, 0}};
    QTest::newRow("last period") << u"LastPeriodIntent"_s << QVariantMap{{u"period"_s, 2}};
    QTest::newRow("select") << u"SelectProjectIntent"_s
                            << QVariantMap{
                                   {u"project"_s, QVariantList{QVariantMap{{u"identifier"_s, u""_s},
                                                                           {u"displayString"_s, u""_s}}}}};
    QTest::newRow("break") << u"BreakSessionIntent"_s << QVariantMap();
}

void TestLegacyIntentRecords::roundTrip()
{
    QFETCH(QString, className);
    QFETCH(QVariantMap, parameters);
    const auto intent = legacyIntentFromTransport(className, parameters);
    QVERIFY(intent);
    // The first star opens the result, the second follows the pointer to the intent it holds.
    const QVariantMap sent = toTransport(**intent);
    // Values are compared as text so that a number may change its type on the way: 2 and 2.0 both
    // read "2".
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        QCOMPARE(sent.value(it.key()).toString(), it.value().toString());
    const auto again = legacyIntentFromTransport(className, sent);
    QVERIFY(again);
    // Encoding has to settle after one trip: decoding what was sent and sending it again gives the
    // same map.
    QCOMPARE(toTransport(**again), sent);
}

void TestLegacyIntentRecords::resolutionsInTransport()
{
    // The "value" key is present even when the text is empty, so a reader can rely on it.
    QCOMPARE(toTransport(StringResolutionResult::success(QString())),
             (QVariantMap{{u"kind"_s, u"success"_s}, {u"value"_s, QString()}}));
    QCOMPARE(toTransport(DatePeriodResolutionResult::confirmationRequired(DatePeriod::thisWeek)),
             (QVariantMap{{u"kind"_s, u"confirmationRequired"_s}, {u"value"_s, 2}}));
    ProjectWidgetModel work(u"W"_s, u"Work"_s);
    work.title = u"Work"_s;
    const QVariantMap workMap{
        {u"identifier"_s, u"W"_s}, {u"displayString"_s, u"Work"_s}, {u"title"_s, u"Work"_s}};
    QCOMPARE(toTransport(ProjectWidgetModelResolutionResult::success(work)),
             (QVariantMap{{u"kind"_s, u"success"_s}, {u"value"_s, workMap}}));
    // Candidates travel as a list even when there is just one, whereas the success above carries
    // the bare map.
    QCOMPARE(toTransport(ProjectWidgetModelResolutionResult::disambiguation({work})),
             (QVariantMap{{u"kind"_s, u"disambiguation"_s}, {u"value"_s, QVariantList{workMap}}}));
    // With nothing to confirm, the value is an empty list and the key stays.
    QCOMPARE(toTransport(ProjectWidgetModelResolutionResult::confirmationRequired(std::nullopt)),
             (QVariantMap{{u"kind"_s, u"confirmationRequired"_s}, {u"value"_s, QVariantList()}}));
}

void TestLegacyIntentRecords::activitiesInTransport_data()
{
    QTest::addColumn<QString>("activityType");
    QTest::addColumn<QVariantMap>("activity");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("intentClass"); // empty: no intent carried

    QTest::newRow("a page") << u"com.quorvel.kairu.pagination"_s
                            << QVariantMap{{u"userInfo"_s, QVariantMap{{u"page"_s, u"Main"_s}}}} << QString()
                            << QString();
    // The intent's map does not name its class; the activity type serves as the class name. That
    // is why the next row, with a type that is no intent class, is refused with the type in its
    // error.
    QTest::newRow("an intent handed on")
        << u"StartSessionIntent"_s << QVariantMap{{u"intent"_s, QVariantMap{{u"durationMinute"_s, 25}}}}
        << QString() << u"StartSessionIntent"_s;
    QTest::newRow("an intent of no known class")
        << u"com.quorvel.kairu.pagination"_s << QVariantMap{{u"intent"_s, QVariantMap()}}
        << u"com.quorvel.kairu.pagination"_s << QString();
    // The intent decoder's own message has to come through, here the accepted range for a period
    // of 9.
    QTest::newRow("an intent that does not decode")
        << u"TotalFocusTimeIntent"_s << QVariantMap{{u"intent"_s, QVariantMap{{u"period"_s, 9}}}}
        << u"0 to 3"_s << QString();
    QTest::newRow("user information not a dictionary")
        << u"com.quorvel.kairu.pagination"_s << QVariantMap{{u"userInfo"_s, u"Main"_s}} << u"userInfo"_s
        << QString();
    QTest::newRow("a stray key") << u"x"_s << QVariantMap{{u"page"_s, u"Main"_s}} << u"page"_s << QString();
}

void TestLegacyIntentRecords::activitiesInTransport()
{
    QFETCH(QString, activityType);
    QFETCH(QVariantMap, activity);
    QFETCH(QString, refusal);
    QFETCH(QString, intentClass);
    const auto continued = userActivityFromTransport(activityType, activity);
    if (!refusal.isEmpty()) {
        QVERIFY(!continued);
        QVERIFY2(continued.error().contains(refusal), qPrintable(continued.error()));
        return;
    }
    QVERIFY(continued);
    QCOMPARE(continued->activityType, activityType);
    // Rows without "userInfo" expect an empty map, since toMap() on a missing value yields one.
    QCOMPARE(continued->userInfo, activity.value(u"userInfo"_s).toMap());
    QCOMPARE(continued->interactionIntent ? continued->interactionIntent->className() : QString(),
             intentClass);
    // Decoding only builds the record; it must not make the activity the current one.
    QVERIFY(!continued->isCurrent());
}

QTEST_GUILESS_MAIN(TestLegacyIntentRecords)
#include "test_legacyintentrecords.moc"
