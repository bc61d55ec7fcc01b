/*
 * Checks change dictionaries: what diffed(newer, older) reports and what kairu::apply makes of it.
 * The main rule is the round trip, in which applying the difference to the older record gives the
 * newer one. Entries are keyed by the written JSON names and hold either a value, possibly JSON
 * null, or nothing, which means removal. A change that would leave a required field unreadable
 * returns the record as it was. Further tests cover the field-by-field shortcut, nested objects,
 * and the helpers for merging, prefixes and ids.
 */
#include "RecordsTestEnvironment.h"
#include "app/model/diff/Diffable.h"
#include "app/model/project/OptionalProject.h"
#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStructOptional.h"

using namespace kairu;

// Lets the dictionary be a test table column and be read by QFETCH. It must stand at global scope,
// before the first use as a column.
Q_DECLARE_METATYPE(kairu::ChangeDictionary)

namespace {

// The baseline of these tests, made anew on each call so that edits do not leak between them. It
// needs an order that is set, because several tests clear it and expect a change.
Project work()
{
    return Project{"W1", "Work", 2.0, ProjectStatus::active, ColorHash::three};
}

// A record holding a diffable record, as a settings profile holds its settings.
struct Holder
{
    QString id;
    Project inner;
    // The names given here are the keys nestedRecords looks up in the change and in the nested
    // object.
    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &Holder::id), field("inner", &Holder::inner)};
    }
    static constexpr bool isDiffable = true;
    friend bool operator==(const Holder&, const Holder&) = default;
};

} // namespace

class TestChangeDiff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Not even the id is reported here, although it accompanies any change to another field.
    void equalRecordsGiveNothing() { QVERIFY(diffed(work(), work()).isEmpty()); }

    void changedColourWithId()
    {
        Project edited = work();
        edited.hexColor = ColorHash::seven;
        // The newer record comes first. There are two entries, the colour and the id, which is
        // unchanged but tells which record the change belongs to.
        const ChangeDictionary changes = diffed(edited, work());
        QCOMPARE(changes.size(), 2);
        // Both sides are in written form: the key is hex_color rather than the member's name
        // hexColor, and the enum value is its name as a string.
        QCOMPARE(changes.value("hex_color"), std::optional<QJsonValue>(QJsonValue("seven")));
        QCOMPARE(id(changes), std::optional<QString>("W1"));
        QCOMPARE(kairu::apply(work(), changes), edited);
    }

    void differentIdsCarryTheNewId()
    {
        Project other = work();
        other.id = "W2";
        const ChangeDictionary changes = diffed(other, work());
        // The id counts once, though it is both the changed field and the one that goes along with
        // a change.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(id(changes), std::optional<QString>("W2"));
    }

    void unsetOptionalIsNull()
    {
        Project unordered = work();
        unordered.order.reset();
        const ChangeDictionary changes = diffed(unordered, work());
        // A cleared optional is an entry holding JSON null, not a missing entry and not a removal;
        // otherwise apply could not tell it from an unchanged field.
        QCOMPARE(changes.value("order"), std::optional<QJsonValue>(QJsonValue(QJsonValue::Null)));
        QCOMPARE(kairu::apply(work(), changes), unordered);
    }

    void overlayAgainstRecord()
    {
        // An overlay with only a title, diffed from the full category: the unset fields count as changes.
        const OptionalProject overlay{.id = "W1", .title = "Work"};
        // Records of two types are compared by their written fields: the title is equal and left
        // out, while the status, unset in the overlay, becomes null.
        const ChangeDictionary changes = diffed(overlay, work());
        QCOMPARE(changes.value("status"), std::optional<QJsonValue>(QJsonValue(QJsonValue::Null)));
        QVERIFY(!changes.contains("title"));
        // Setting a required field to null cannot be applied: the record stays as it was.
        QCOMPARE(kairu::apply(work(), changes), work());
    }

    void nestedRecords()
    {
        const Holder before{"H", work()};
        Holder after = before;
        after.inner.title = "Deep work";
        const ChangeDictionary changes = diffed(after, before);
        // The entries are the holder's own id and inner. The nested object follows the same rule
        // and brings the project's id beside its new title.
        QCOMPARE(changes.size(), 2);
        const QJsonObject nested = changes.value("inner")->toObject();
        QCOMPARE(nested.value("title"), QJsonValue("Deep work"));
        QCOMPARE(nested.value("id"), QJsonValue("W1"));
        // The nested change is laid over the old inner project, so fields it does not mention,
        // such as the status, survive.
        QCOMPARE(kairu::apply(before, changes), after);
    }

    void removalAndUnknownKeys()
    {
        ChangeDictionary changes;
        // An entry without a value removes the key. That works for order, which may be absent, and
        // the unknown key beside it has no effect on the result.
        changes.insert("order", std::nullopt);
        changes.insert("colour_of_sky", QJsonValue("blue"));
        Project expected = work();
        expected.order.reset();
        QCOMPARE(kairu::apply(work(), changes), expected);

        ChangeDictionary dropTitle;
        // The title is required, so a record without it cannot be read back and apply returns its
        // input.
        dropTitle.insert("title", std::nullopt);
        QCOMPARE(kairu::apply(work(), dropTitle), work());
    }

    // Applied field by field to a decoded record, a change gives what the JSON round trip gives, or is
    // left to it.
    void fieldwiseEditsMatchTheRoundTrip_data()
    {
        QTest::addColumn<ChangeDictionary>("changes");
        // Whether appliedFieldwise is expected to return a record. An empty result means that the
        // change is left to the JSON round trip.
        QTest::addColumn<bool>("fieldwise");

        const auto row = [](const char* name,
                            std::initializer_list<std::pair<QString, std::optional<QJsonValue>>> c,
                            bool fieldwise) {
            ChangeDictionary changes;
            for (const auto& [key, value] : c)
                changes.insert(key, value);
            QTest::newRow(name) << changes << fieldwise;
        };
        row("title", {{"id", QJsonValue("W1")}, {"title", QJsonValue("Deep")}}, true);
        row("order and status", {{"order", QJsonValue(7)}, {"status", QJsonValue("archived")}}, true);
        row("colour under its written key", {{"hex_color", QJsonValue("five")}}, true);
        // An empty change still counts as applied: the result is the record itself, not an empty
        // optional.
        row("nothing", {}, true);
        // Null is left to the round trip even for a field that may be unset, and so is the removal
        // in the next row.
        row("null: read by the field's rule", {{"order", QJsonValue(QJsonValue::Null)}}, false);
        row("removal", {{"order", std::nullopt}}, false);
        row("key as the record names it, not as written", {{"hexColor", QJsonValue("five")}}, false);
        row("unknown key", {{"colour_of_sky", QJsonValue("blue")}}, false);
        row("object", {{"title", QJsonValue(QJsonObject{{"x", 1}})}}, false);
        row("value that does not read", {{"title", QJsonValue(5)}}, false);
        // All or nothing: the readable title must not come back in a half-changed record when the
        // status fails.
        row("one of two does not read", {{"title", QJsonValue("Deep")}, {"status", QJsonValue("gone")}},
            false);
    }

    void fieldwiseEditsMatchTheRoundTrip()
    {
        QFETCH(ChangeDictionary, changes);
        QFETCH(bool, fieldwise);
        // Encoded and decoded first, so that both ways start from a record as reading produces it
        // and differ only in how the change is applied.
        const Project decoded = *decoder().decodeValue<Project>(*encoder().encodeValue(work()));
        const std::optional<Project> applied = appliedFieldwise(decoded, changes);
        QCOMPARE(applied.has_value(), fieldwise);
        // Rows without a result check only that there is none; there is nothing to compare.
        if (applied)
            QCOMPARE(*applied, kairu::apply(decoded, changes));
    }

    void sessionOverlayPayload()
    {
        SessionTaskStructOptional overlay{.id = "A1"};
        overlay.notes = QStringLiteral("n");
        // The payload leaves unset fields out, whereas diffed reports a field that became unset as
        // null.
        QCOMPARE(toDifferencePayload(overlay), (QJsonObject{{"id", "A1"}, {"notes", "n"}}));
        overlay.startDate = QDateTime::fromSecsSinceEpoch(1714554000, Qt::UTC);
        SessionTaskStructOptional older = overlay;
        // The older overlay starts at 09:01 and the newer at 09:00, so the string below shows
        // which side the difference takes its value from.
        older.startDate = overlay.startDate->addSecs(60);
        const ChangeDictionary changes = diffed(overlay, older);
        QCOMPARE(changes.value("start_date"), std::optional<QJsonValue>(QJsonValue("2024-05-01T09:00:00Z")));
        QCOMPARE(kairu::apply(older, changes), overlay);
    }

    void mergeKeepsNestedNulls()
    {
        const QJsonObject base{{"a", QJsonObject{{"x", 1}, {"y", 2}}}, {"b", 3}};
        ChangeDictionary changes;
        changes.insert("a", QJsonValue(QJsonObject{{"x", QJsonValue::Null}}));
        changes.insert("b", std::nullopt);
        // Objects are merged key by key, so y stays although the change names only x. A JSON null
        // inside is stored as null, while b, with no value, is dropped.
        const QJsonObject merged = merge(base, changes);
        QCOMPARE(merged, (QJsonObject{{"a", QJsonObject{{"x", QJsonValue::Null}, {"y", 2}}}}));
    }

    void helpers()
    {
        QCOMPARE(trimmingPrefix("__KAIRU__token", "__KAIRU__"), QStringLiteral("token"));
        QCOMPARE(trimmingPrefix("token", "__KAIRU__"), QStringLiteral("token"));
        // The prefix is removed once, not as often as it repeats.
        QCOMPARE(trimmingPrefix("aaab", "a"), QStringLiteral("aab"));
        ChangeDictionary numeric;
        numeric.insert("id", QJsonValue(3));
        // An id that is not a string counts as no id, instead of being turned into "3".
        QVERIFY(!id(numeric));
        QVERIFY(!id(ChangeDictionary{}));
    }
};

KAIRU_BERLIN_TEST_MAIN(TestChangeDiff)
#include "test_changediff.moc"
