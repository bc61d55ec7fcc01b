/*
 * Checks session records and their overlays: JSON form, durations, kinds, comparison, diff, merge
 * and normalization. sample() and sampleJson() describe the same record as a value and as JSON, so
 * the two must change together. Tests alter a copy of one of them and follow it through the coder
 * or through the record's own methods. An overlay has the record's fields but may leave them
 * absent, apart from the id; diff() tells which fields differ and merge() applies the present
 * ones.
 */
#include "RecordsTestEnvironment.h"
#include "app/model/record/Overlay.h"
#include "app/model/session/AddSessionTaskPayload.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskStructOptional.h"
#include "app/model/session/TemporarySessionTaskStructOptional.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kairu;
using kairu::testing::utc;
using Offsets = QList<QPair<int, int>>; // seconds from the start

namespace {

// A focus session of 25 minutes, 9:00 to 9:25, with one pause from 9:05 to 9:06. Each call builds
// a new value, so a test can change its copy freely.
SessionTaskStruct sample()
{
    return SessionTaskStruct{
        "A1",
        "Write report",
        "first draft",
        utc(2024, 5, 1, 9, 0),
        utc(2024, 5, 1, 9, 25),
        SessionTaskType::fullFocus,
        "P1",
        {SessionMeta{SessionMetaType::PAUSE, utc(2024, 5, 1, 9, 5), utc(2024, 5, 1, 9, 6)}}};
}

// Written out by hand rather than encoded, so that a wrong key name or date format in the encoder
// is noticed. Dates are in UTC with whole seconds.
QJsonObject sampleJson()
{
    return QJsonDocument::fromJson(R"({"id":"A1","name":"Write report","notes":"first draft",
        "start_date":"2024-05-01T09:00:00Z","end_date":"2024-05-01T09:25:00Z","type":"fullFocus",
        "project_id":"P1","meta":[{"type":"PAUSE","start_date":"2024-05-01T09:05:00Z",
        "end_date":"2024-05-01T09:06:00Z"}]})")
        .object();
}

// Hands back the result unopened, so the failure tests can ask whether there is a value before
// anything dereferences it.
JsonResult<SessionTaskStruct> decodeTask(const QJsonObject& object)
{
    return decoder().decodeValue<SessionTaskStruct>(object);
}

} // namespace

class TestSessionTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonRoundTrip()
    {
        const SessionTaskStruct task = sample();
        const QJsonObject encoded = encoder().encodeValue(task)->toObject();
        // Comes before the decoding check on purpose: an error made alike in encoding and decoding
        // would survive the round trip but not this comparison.
        QCOMPARE(encoded, sampleJson());
        QCOMPARE(*decodeTask(encoded), task);
    }

    // Three keys may be missing or null without failing the record: id and project_id then read as
    // empty texts and meta as an empty list. The other keys are strict, see decodeFailures().
    void decodeLenientKeys_data()
    {
        QTest::addColumn<QJsonValue>("filler");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void decodeLenientKeys()
    {
        QFETCH(QJsonValue, filler);
        QJsonObject object = sampleJson();
        // The three keys are spoiled together, so one pass shows that their defaults do not depend
        // on each other.
        for (const char* key : {"id", "project_id", "meta"}) {
            object.remove(QLatin1String(key));
            if (!filler.isUndefined())
                object.insert(QLatin1String(key), filler);
        }
        const auto task = decodeTask(object);
        QVERIFY(task.has_value());
        QCOMPARE(task->id, QString());
        QCOMPARE(task->projectId, QString());
        QVERIFY(task->meta.isEmpty());
        QCOMPARE(task->name, QStringLiteral("Write report"));
    }

    void decodeFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        // Notes must be there even if they are blank: a missing key fails, unlike a missing id.
        QTest::newRow("no notes") << "notes" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null name") << "name" << QJsonValue(QJsonValue::Null);
        QTest::newRow("no start") << "start_date" << QJsonValue(QJsonValue::Undefined);
        // Only whole seconds are accepted in a date; half a second more makes the text unreadable
        // and fails the record.
        QTest::newRow("fractional end") << "end_date" << QJsonValue("2024-05-01T09:25:00.5Z");
        // Kinds are matched by exact text: "rest" is one, "Rest" is not.
        QTest::newRow("kind in other case") << "type" << QJsonValue("Rest");
        QTest::newRow("unknown kind") << "type" << QJsonValue("nap");
        QTest::newRow("number as name") << "name" << QJsonValue(3);
        // The fault sits inside an entry of meta, and it still fails the whole record instead of
        // dropping that pause.
        QTest::newRow("pause of another kind")
            << "meta"
            << QJsonValue(QJsonArray{QJsonObject{{"type", "pause"},
                                                 {"start_date", "2024-05-01T09:05:00Z"},
                                                 {"end_date", "2024-05-01T09:06:00Z"}}});
        QTest::newRow("pause without end")
            << "meta"
            << QJsonValue(QJsonArray{QJsonObject{{"type", "PAUSE"}, {"start_date", "2024-05-01T09:05:00Z"}}});
    }
    void decodeFailures()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object = sampleJson();
        // An undefined value in a row means that the key stays out; any other value is put back in
        // its place.
        object.remove(key);
        if (!value.isUndefined())
            object.insert(key, value);
        QVERIFY(!decodeTask(object).has_value());
    }

    // The writing side is stricter than the reading side: an empty id and an empty meta list are
    // still written, so a full record has eight keys whatever it holds.
    void encodeWritesEveryKey()
    {
        SessionTaskStruct task = sample();
        task.id.clear();
        task.meta.clear();
        const QJsonObject encoded = encoder().encodeValue(task)->toObject();
        QCOMPARE(encoded.size(), 8);
        QCOMPARE(encoded.value("id"), QJsonValue(QString()));
        QCOMPARE(encoded.value("meta"), QJsonValue(QJsonArray()));
    }

    void totals_data()
    {
        QTest::addColumn<Offsets>("pauses");
        QTest::addColumn<double>("expectedPause");
        QTest::addColumn<double>("expectedTotal");
        QTest::newRow("no pauses") << Offsets{} << 0.0 << 1500.0;
        // The pauses last 60 and 120 seconds, so 1500 - 180 leaves 1320.
        QTest::newRow("two pauses") << Offsets{{100, 160}, {300, 420}} << 180.0 << 1320.0;
        // The pause is counted in full, although its first minute lies before the start: 120
        // seconds, not 60. Durations do not clamp; normalize() does.
        QTest::newRow("pause partly outside") << Offsets{{-60, 60}} << 120.0 << 1380.0;
        // Lengths are signed: 70 - 100 gives -30, and taking that from 1500 makes the total 1530,
        // longer than the session itself.
        QTest::newRow("inverted pause") << Offsets{{100, 70}} << -30.0 << 1530.0;
    }
    void totals()
    {
        QFETCH(Offsets, pauses);
        QFETCH(double, expectedPause);
        QFETCH(double, expectedTotal);
        SessionTaskStruct task = sample();
        task.endDate = task.startDate.addSecs(1500);
        // Drops the sample's own pause of one minute, which would otherwise be added to the row's
        // figures.
        task.meta.clear();
        for (const auto& [from, to] : pauses)
            task.meta.append(SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(from),
                                         task.startDate.addSecs(to)});
        QCOMPARE(task.totalPausesSecond(), expectedPause);
        QCOMPARE(task.totalDurationSecond(), expectedTotal);
    }

    // Milliseconds count in a duration: 1500 ms give 1.5 and are not cut to whole seconds.
    void subSecondDurations()
    {
        SessionTaskStruct task = sample();
        task.meta.clear();
        task.endDate = task.startDate.addMSecs(1500);
        QCOMPARE(task.totalDurationSecond(), 1.5);
    }

    // The three focus kinds have a label and an arrow. A pause is neither focus nor break, so
    // isBreak() is not the opposite of isFocus().
    void kinds_data()
    {
        QTest::addColumn<SessionTaskType>("type");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("isBreak");
        QTest::addColumn<QString>("labelKey");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("fullFocus") << SessionTaskType::fullFocus << true << false << "$focused %1"
                                   << "\u2191";
        QTest::newRow("partialFocus") << SessionTaskType::partialFocus << true << false << "$neutral %1"
                                      << "\u2192";
        QTest::newRow("endEarly") << SessionTaskType::endEarly << true << false << "$distracted %1"
                                  << "\u2193";
        QTest::newRow("pause") << SessionTaskType::pause << false << false << ""
                               << "";
        QTest::newRow("rest") << SessionTaskType::rest << false << true << ""
                              << "";
    }
    void kinds()
    {
        QFETCH(SessionTaskType, type);
        QFETCH(bool, focus);
        QFETCH(bool, isBreak);
        QFETCH(QString, labelKey);
        QFETCH(QString, arrow);
        SessionTaskStruct task = sample();
        task.type = type;
        QCOMPARE(task.isFocus(), focus);
        QCOMPARE(task.isBreak(), isBreak);
        QCOMPARE(toArrow(type), arrow);
        // An emoji exists exactly for the focus kinds, so a caller must expect an empty text for
        // pause and rest.
        QCOMPARE(toEmoji(type).isEmpty(), !focus);
        const LocalizedKey withArrow = toLabel(type, true);
        const LocalizedKey withoutArrow = toLabel(type, false);
        QCOMPARE(withArrow.key, labelKey);
        QCOMPARE(withArrow.arguments, labelKey.isEmpty() ? QStringList() : QStringList{arrow});
        // Without the arrow the label still passes one argument, an empty text. The key contains
        // %1, and with no argument at all the marker would remain visible in the label.
        QCOMPARE(withoutArrow.arguments, labelKey.isEmpty() ? QStringList() : QStringList{QString()});
        QVERIFY(*SessionTaskTypeFromString(toString(type)) == type);
    }

    void caseLists()
    {
        QVERIFY(SessionTaskTypes::allCases().first() == SessionTaskType::fullFocus);
        QVERIFY(SessionTaskTypes::allCases().last() == SessionTaskType::endEarly);
        QCOMPARE(SessionTaskTypes::allCases().size(), 5);
        // A list of its own and not a filter over allCases(): it holds the three focus kinds and
        // runs the other way, from endEarly to fullFocus.
        QVERIFY(SessionTaskTypes::reflectionCases() ==
                (QList<SessionTaskType>{SessionTaskType::endEarly, SessionTaskType::partialFocus,
                                        SessionTaskType::fullFocus}));
        QVERIFY(!SessionTaskTypeFromString(u"Rest"));
        QVERIFY(!SessionMetaTypeFromString(u"pause"));
    }

    // The first pair writes the same name with U+00E9 and with e followed by U+0301. QString
    // compares code units and would call them different; the record treats them as equal, and the
    // hash has to follow.
    void equalityAndHash()
    {
        SessionTaskStruct composed = sample();
        composed.name = QStringLiteral("Caf\u00e9");
        SessionTaskStruct decomposed = composed;
        decomposed.name = QStringLiteral("Cafe\u0301");
        QCOMPARE(composed, decomposed);
        QCOMPARE(qHash(composed), qHash(decomposed));

        // The order of the pauses is part of equality: the same two pauses swapped make another
        // record.
        SessionTaskStruct reordered = sample();
        reordered.meta.append({SessionMetaType::PAUSE, utc(2024, 5, 1, 9, 10), utc(2024, 5, 1, 9, 12)});
        SessionTaskStruct swapped = reordered;
        std::swap(swapped.meta[0], swapped.meta[1]);
        QVERIFY(reordered != swapped);

        // A single millisecond is enough to tell two records apart, although the JSON form holds
        // whole seconds.
        SessionTaskStruct later = sample();
        later.endDate = later.endDate.addMSecs(1);
        QVERIFY(later != sample());
        QCOMPARE(qHash(sample().toOptional()), qHash(sample().toOptional()));
    }

    // Overlays.

    void fullOverlayHasNoDifference()
    {
        QVERIFY(sample().diff(sample().toOptional()).isNone());
        QCOMPARE(sample().merge(sample().toOptional()), sample());
    }

    void recordDiff_data()
    {
        QTest::addColumn<SessionTaskStructOptional>("overlay");
        QTest::addColumn<QStringList>("changed");
        SessionTaskStructOptional notes = sample().toOptional();
        notes.notes = QStringLiteral("second draft");
        // The id is changed as well but does not appear in the expected list, because ids are left
        // out of the comparison.
        notes.id = QStringLiteral("OTHER");
        QTest::newRow("notes only") << notes << QStringList{"notes"};
        // The record has a name and the overlay has none. diff() reports this as a change, whereas
        // merge() would keep the record's name.
        SessionTaskStructOptional noName = sample().toOptional();
        noName.name.reset();
        QTest::newRow("absent name counts") << noName << QStringList{"name"};
        // Set here as meta and then type, but reported as type and then meta: the order of the
        // fields decides, not the order of the changes.
        SessionTaskStructOptional several = sample().toOptional();
        several.meta = QList<SessionMeta>{};
        several.type = SessionTaskType::rest;
        QTest::newRow("in field order") << several << QStringList{"type", "meta"};
        SessionTaskStructOptional decomposed = sample().toOptional();
        decomposed.name = QStringLiteral("Write report").normalized(QString::NormalizationForm_D);
        QTest::newRow("canonically equal") << decomposed << QStringList{};
    }
    void recordDiff()
    {
        QFETCH(SessionTaskStructOptional, overlay);
        QFETCH(QStringList, changed);
        const auto outcome = sample().diff(overlay);
        // A result exists only if something changed, so the return below has to come before
        // result() is read.
        QCOMPARE(outcome.isResult(), !changed.isEmpty());
        if (changed.isEmpty())
            return;
        QCOMPARE(outcome.result().changedKeyPaths, changed);
        // Builds the expected difference field by field: the record's id, plus the overlay's value
        // for each changed name. When the overlay lacks the name, the difference lacks it too, and
        // the change can be seen in changedKeyPaths alone.
        SessionTaskStructOptional expected{.id = sample().id};
        overlay::forEachPair<SessionTaskStructOptional, SessionTaskStructOptional>([&](auto f, auto) {
            if (changed.contains(QLatin1String(f.name)))
                expected.*(f.member) = overlay.*(f.member);
        });
        QCOMPARE(outcome.result().difference, expected);
    }

    void overlayDiff()
    {
        SessionTaskStructOptional a{.id = "A1"};
        SessionTaskStructOptional b{.id = "B2"};
        QVERIFY(a.diff(b).isNone()); // ids never count; absent equals absent
        // A name that is present but blank is not the same as an absent one, so this single
        // assignment turns "no difference" into a result.
        b.name = QString();
        const auto outcome = a.diff(b);
        QVERIFY(outcome.isResult());
        QCOMPARE(outcome.result().changedKeyPaths, QStringList{"name"});
        // The difference carries the id of the side diff() was called on, while merge() below ends
        // up with the id of its argument.
        QCOMPARE(outcome.result().difference.id, QStringLiteral("A1"));
        QCOMPARE(a.merge(b), b);
    }

    // The overlay's id replaces the record's, together with its type. Passing an overlay made for
    // another record therefore changes which record the result stands for.
    void mergeTakesPresentFields()
    {
        SessionTaskStructOptional overlay{.id = "NEW"};
        overlay.type = SessionTaskType::endEarly;
        SessionTaskStruct expected = sample();
        expected.id = "NEW";
        expected.type = SessionTaskType::endEarly;
        QCOMPARE(sample().merge(overlay), expected);
    }

    // Absent fields write no key, so this overlay gives two. A full overlay has the same JSON as
    // the record, and either reads back to an equal overlay.
    void overlayJson()
    {
        SessionTaskStructOptional overlay{.id = "A1"};
        overlay.name = QStringLiteral("Plan");
        const QJsonObject encoded = encoder().encodeValue(overlay)->toObject();
        QCOMPARE(encoded, (QJsonObject{{"id", "A1"}, {"name", "Plan"}}));
        QCOMPARE(*decoder().decodeValue<SessionTaskStructOptional>(encoded), overlay);

        const QJsonObject full = encoder().encodeValue(sample().toOptional())->toObject();
        QCOMPARE(full, sampleJson());
        QCOMPARE(*decoder().decodeValue<SessionTaskStructOptional>(full), sample().toOptional());

        // The id is the one key an overlay cannot do without. A type that is present but not known
        // fails as well; it is not taken as absent.
        QVERIFY(!decoder().decodeValue<SessionTaskStructOptional>(QJsonObject{{"name", "Plan"}}));
        QVERIFY(
            !decoder().decodeValue<SessionTaskStructOptional>(QJsonObject{{"id", "A1"}, {"type", "nap"}}));
        // A null reads as an absent field, so JSON cannot ask for a name to be cleared by sending
        // null.
        const auto nulls = decoder().decodeValue<SessionTaskStructOptional>(
            QJsonObject{{"id", "A1"}, {"name", QJsonValue::Null}});
        QCOMPARE(*nulls, SessionTaskStructOptional{.id = "A1"});
    }

    void normalizeRecord_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QList<SessionMeta>>("meta");
        QTest::addColumn<QDateTime>("expectedEnd");
        QTest::addColumn<QList<SessionMeta>>("expectedMeta");
        const auto at = [](int h, int m) { return utc(2024, 5, 1, h, m); };
        const auto pause = [](QDateTime s, QDateTime e) { return SessionMeta{SessionMetaType::PAUSE, s, e}; };
        // The end moves from 9:50 to 10:05, five minutes past the start. The pause is still held
        // against the end as given: its start rises from 9:55 to 10:00 and its end falls from
        // 10:02 to 9:50.
        QTest::newRow("end before start") << at(10, 0) << at(9, 50) << QList{pause(at(9, 55), at(10, 2))}
                                          << at(10, 5) << QList{pause(at(10, 0), at(9, 50))};
        // The pause begins two minutes before the session, so its start moves from 9:58 to 10:00;
        // its end lies inside and stays.
        QTest::newRow("pause clamped") << at(10, 0) << at(10, 25) << QList{pause(at(9, 58), at(10, 3))}
                                       << at(10, 25) << QList{pause(at(10, 0), at(10, 3))};
        // A pause's start is only raised to the session's start and its end only lowered to the
        // session's end. 10:30 therefore stays, 10:40 becomes 10:25, and the pause is neither
        // dropped nor turned round.
        QTest::newRow("pause after the end kept, inverted")
            << at(10, 0) << at(10, 25) << QList{pause(at(10, 30), at(10, 40))} << at(10, 25)
            << QList{pause(at(10, 30), at(10, 25))};
        // Only an end earlier than the start is moved; an end equal to it stays, and the session
        // keeps its zero length.
        QTest::newRow("zero length stays")
            << at(10, 0) << at(10, 0) << QList<SessionMeta>{} << at(10, 0) << QList<SessionMeta>{};
    }
    void normalizeRecord()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QList<SessionMeta>, meta);
        QFETCH(QDateTime, expectedEnd);
        QFETCH(QList<SessionMeta>, expectedMeta);
        SessionTaskStruct task{"A1", "  Plan\n", "notes  ", start, end, SessionTaskType::rest, "P", meta};
        const SessionTaskStruct normal = task.normalize();
        QCOMPARE(normal.name, QStringLiteral("Plan"));
        // The name loses the blanks and the line break around it, but the notes keep their
        // trailing blanks.
        QCOMPARE(normal.notes, QStringLiteral("notes  "));
        QCOMPARE(normal.startDate, start);
        QCOMPARE(normal.endDate, expectedEnd);
        QCOMPARE(normal.meta, expectedMeta);
        QVERIFY(normal.type == SessionTaskType::rest);

        // The overlay and the temporary overlay have to reach the same values as the record. A
        // change to the rules in one of the three types must be made in the others too.
        SessionTaskStructOptional overlay = task.toOptional();
        const SessionTaskStructOptional normalOverlay = overlay.normalize();
        QCOMPARE(normalOverlay, normal.toOptional());
        const auto temporary = TemporarySessionTaskStructOptional::from(overlay).normalize();
        QCOMPARE(*temporary.endDate, expectedEnd);
        QCOMPARE(*temporary.meta, expectedMeta);
        QCOMPARE(*temporary.name, QStringLiteral("Plan"));
    }

    // Without a start there is no range to hold the pause against: it runs from 8:00 to 10:00,
    // past the end at 9:00, and stays as it is. The name is trimmed all the same.
    void normalizeOverlayWithOneDate()
    {
        SessionTaskStructOptional overlay{.id = "A1"};
        overlay.name = QStringLiteral(" Plan ");
        overlay.endDate = utc(2024, 5, 1, 9, 0);
        overlay.meta =
            QList{SessionMeta{SessionMetaType::PAUSE, utc(2024, 5, 1, 8, 0), utc(2024, 5, 1, 10, 0)}};
        SessionTaskStructOptional expected = overlay;
        expected.name = QStringLiteral("Plan");
        QCOMPARE(overlay.normalize(), expected);
    }

    // A payload can be built from a name and a start date; notes left out are blank, not a missing
    // value that needs a check.
    void addPayloadDefaults()
    {
        const AddSessionTaskPayload payload{.name = "Plan", .startDate = utc(2024, 1, 1)};
        QVERIFY(payload.notes.isEmpty());
    }
};

KAIRU_BERLIN_TEST_MAIN(TestSessionTask)
#include "test_sessiontask.moc"
