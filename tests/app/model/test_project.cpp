/*
 * Checks how a project and its colour are looked up, encoded, compared, merged and searched. Most
 * project tests take a copy of work(), change one field and send it through the JSON coder or lay
 * an overlay on it. The colour tests come first because a project stores its colour as the raw
 * value of a ColorHash, so decoding a project relies on the fallback to "unknown" checked there.
 * Tests with a _data() partner run once per row. Each test builds its own projects, so no order
 * between them is needed.
 */
#include "FixedProjectService.h"
#include "RecordsTestEnvironment.h"
#include "app/model/project/OptionalProject.h"
#include "app/model/project/Project.h"
#include "app/model/project/ProjectWithRawHexColor.h"
#include "app/model/project/SettingColorTheme.h"
#include "app/model/project/StringId.h"
#include "platform/color/HexColor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <thread>

using namespace kairu;

// Checked while compiling: if either type stops meeting the concept, this test does not build.
static_assert(ListSortAndDragDrop<Project> && ListSortAndDragDrop<OptionalProject>);

namespace {

// The common starting project. Several expectations below spell out its id "W1", order 2.0 and
// colour "three", so a change here must be carried into them.
Project work()
{
    return Project{"W1", "Work", 2.0, ProjectStatus::active, ColorHash::three};
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the text read, the raw value kept, the hex text and the parsed colour. The
    // raw value is kept apart from the input because a refused name is replaced, not remembered.
    void colorFromRawValue_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expectedRaw");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("three") << "three"
                               << "three"
                               << "#CF982C" << QColor(0xCF, 0x98, 0x2C);
        QTest::newRow("nine") << "nine"
                              << "nine"
                              << "#ED4DCA" << QColor(0xED, 0x4D, 0xCA);
        QTest::newRow("palette name") << "teal500"
                                      << "teal500"
                                      << "#0694a2" << QColor(0x06, 0x94, 0xA2);
        // A name that looks like a palette entry but is not one becomes "unknown" and shows #444;
        // the text "teal550" is lost.
        QTest::newRow("not in palette") << "teal550"
                                        << "unknown"
                                        << "#444" << QColor(0x44, 0x44, 0x44);
        // Names match exactly: this row and the next two show that neither letter case nor a
        // trailing blank is forgiven.
        QTest::newRow("other letter case") << "Three"
                                           << "unknown"
                                           << "#444" << QColor(0x44, 0x44, 0x44);
        QTest::newRow("palette name in other case") << "Teal500"
                                                    << "unknown"
                                                    << "#444" << QColor(0x44, 0x44, 0x44);
        QTest::newRow("palette name with a blank") << "teal500 "
                                                   << "unknown"
                                                   << "#444" << QColor(0x44, 0x44, 0x44);
        QTest::newRow("design-system colour name") << "DSGray"
                                                   << "unknown"
                                                   << "#444" << QColor(0x44, 0x44, 0x44);
        QTest::newRow("unknown") << "unknown"
                                 << "unknown"
                                 << "#444" << QColor(0x44, 0x44, 0x44);
        QTest::newRow("empty") << ""
                               << "unknown"
                               << "#444" << QColor(0x44, 0x44, 0x44);
    }
    void colorFromRawValue()
    {
        QFETCH(QString, raw);
        QFETCH(QString, expectedRaw);
        QFETCH(QString, hex);
        QFETCH(QColor, colour);
        const ColorHash color = ColorHash::fromRawValue(raw);
        QCOMPARE(color.rawValue(), expectedRaw);
        QCOMPARE(color.hex(), hex);
        QCOMPARE(color.color(), ui::NamedColor::fixed(colour));
        // The text colour is white for each row, the grey fallback included.
        QCOMPARE(color.textColor(), ui::NamedColor::fixed(Qt::white));
    }

    // Category colours are asked for on every redraw: a hex text is parsed once, and later requests get the
    // stored colour, also when they come from several threads at once.
    void colourParsedOncePerHexText()
    {
        // Addresses are compared, not values: equal colours parsed twice would pass a value check
        // but lie in two places. The named case and the palette name must both lead to the one
        // stored object.
        QCOMPARE(&ColorHash::fromRawValue(u"three").color(), &ColorHash(ColorHash::three).color());
        QCOMPARE(&ColorHash::colorTheme("indigo700").color(), &cachedColorByHex("#5145cd"));
        QCOMPARE(*settingColorTheme(u"indigo700"), ColorHash::colorTheme("indigo700").color());
        QVERIFY(!settingColorTheme(u"indigo750"));
        // Keys are exact texts: the short and the long form are two entries of the same colour.
        QVERIFY(&cachedColorByHex("#444") != &cachedColorByHex("#444444"));
        // In the short form each digit counts twice, so #444 and #444444 mean the same colour
        // although they are stored apart.
        QCOMPARE(cachedColorByHex("#444"), cachedColorByHex("#444444"));

        QStringList texts;
        // Gives 64 different six-digit texts: 1 becomes #010203 and 63 becomes #3f7ebd. The
        // largest byte is 63 * 3 = 189, so no byte carries into the next and the texts stay
        // distinct.
        for (int i = 0; i < 64; ++i)
            texts << QStringLiteral("#%1").arg(i * 0x10203, 6, 16, QLatin1Char('0'));
        // One result list per thread, so the threads share nothing writable here but the colour
        // store under test. The outer vector has its full size before the first thread starts,
        // which keeps the captured references valid.
        std::vector<std::vector<const ui::NamedColor*>> seen(8);
        std::vector<std::thread> threads;
        for (auto& mine : seen)
            threads.emplace_back([&texts, &mine] {
                for (const QString& text : texts)
                    mine.push_back(&cachedColorByHex(text));
            });
        // The lists may be read only after the joins; before them a thread could still be
        // appending.
        for (auto& thread : threads)
            thread.join();
        // Equal lists of pointers mean that the threads got the same stored objects in the same
        // order. A text parsed and stored twice in a race would show up as a differing address.
        for (const auto& mine : seen)
            QCOMPARE(mine, seen.front());
        QCOMPARE(seen.front().back()->light, ui::colorFromHex(texts.back()));
    }

    // Equality follows the raw value and not the way the colour was made, so the hashes of both
    // forms of "one" must agree too. A palette name that exists, such as red500, stays distinct
    // from the fallback.
    void colorEqualityByRawValue()
    {
        QVERIFY(ColorHash::colorTheme("one") == ColorHash(ColorHash::one));
        QCOMPARE(qHash(ColorHash::colorTheme("one")), qHash(ColorHash(ColorHash::one)));
        QVERIFY(ColorHash::colorTheme("red500") != ColorHash(ColorHash::unknown));
        QCOMPARE(ColorHash::allCases().size(), 9);
        QCOMPARE(ColorHash::allCases().first().rawValue(), QStringLiteral("one"));
        QCOMPARE(ColorHash::allCases().last().rawValue(), QStringLiteral("nine"));
        QCOMPARE(ColorHash::allColors(), ColorHash::allCases());
    }

    // The key hex_color holds the raw value "three", not a hex text. Comparing with a written-out
    // object pins the key names, which a round trip alone would not notice changing.
    void projectJson()
    {
        const QJsonObject encoded = encoder().encodeValue(work())->toObject();
        QCOMPARE(encoded, (QJsonObject{{"id", "W1"},
                                       {"title", "Work"},
                                       {"order", 2.0},
                                       {"status", "active"},
                                       {"hex_color", "three"}}));
        QCOMPARE(*decoder().decodeValue<Project>(encoded), work());

        Project unordered = work();
        // An absent order leaves its key out instead of writing null, and the missing key decodes
        // back to an absent order.
        unordered.order.reset();
        const QJsonObject noOrder = encoder().encodeValue(unordered)->toObject();
        QVERIFY(!noOrder.contains("order"));
        QCOMPARE(*decoder().decodeValue<Project>(noOrder), unordered);

        // A palette colour survives the round trip.
        Project themed = work();
        themed.hexColor = ColorHash::colorTheme("indigo700");
        QCOMPARE(*decoder().decodeValue<Project>(encoder().encodeValue(themed)->toObject()), themed);
    }

    // The colour is read leniently: a value of the wrong type, a null or a name that is not known
    // gives "unknown", and the project still decodes. A missing key is another matter, see
    // projectDecodeFailures().
    void projectDecodeColours_data()
    {
        QTest::addColumn<QJsonValue>("color");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << QJsonValue(5) << "unknown";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "unknown";
        QTest::newRow("unknown name") << QJsonValue("mauve") << "unknown";
        QTest::newRow("five") << QJsonValue("five") << "five";
    }
    void projectDecodeColours()
    {
        QFETCH(QJsonValue, color);
        QFETCH(QString, expected);
        QJsonObject object = encoder().encodeValue(work())->toObject();
        object.insert("hex_color", color);
        const auto project = decoder().decodeValue<Project>(object);
        QVERIFY(project.has_value());
        QCOMPARE(project->hexColor.rawValue(), expected);
    }

    void projectDecodeFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        // Unlike an unknown colour, an unknown status has no fallback and fails the whole project.
        QTest::newRow("deleted status") << "status" << QJsonValue("deleted");
        QTest::newRow("no colour key") << "hex_color" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no id") << "id" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no title") << "title" << QJsonValue(QJsonValue::Undefined);
    }
    void projectDecodeFailures()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject bad = encoder().encodeValue(work())->toObject();
        // Removing first serves both sorts of row: an undefined value leaves the key out, and
        // another value then takes its place.
        bad.remove(key);
        if (!value.isUndefined())
            bad.insert(key, value);
        QVERIFY(!decoder().decodeValue<Project>(bad));
        // One bad entry fails the whole list, even though the project before it is good.
        const QJsonArray list{encoder().encodeValue(work())->toObject(), bad};
        QVERIFY(!decoder().decodeValue<QList<Project>>(list));
    }

    // An absent order is not the same as order 0.0, so code that fills in a zero changes the
    // project's identity in comparisons.
    void projectEquality()
    {
        Project zero = work();
        zero.order = 0.0;
        Project none = work();
        none.order.reset();
        QVERIFY(zero != none);
        // -0.0 and 0.0 compare equal although their bits differ. The hash has to agree with that,
        // or equal projects could land in different buckets of a hash table.
        Project negativeZero = work();
        negativeZero.order = -0.0;
        QCOMPARE(zero, negativeZero);
        QCOMPARE(qHash(zero), qHash(negativeZero));
    }

    void createAndDefaults()
    {
        // Upper-case hex digits in groups of 8-4-4-4-12 without braces; QUuid's own text is lower
        // case and would not match.
        const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        // Without a colour argument the result is only known to be one of allCases(), so
        // membership is checked, over fifty projects. The order stays absent until something sets
        // it.
        for (int i = 0; i < 50; ++i) {
            const Project p = Project::create("Reading");
            QVERIFY(ColorHash::allCases().contains(p.hexColor));
            QVERIFY(uuid.match(p.id).hasMatch());
            QVERIFY(!p.order.has_value());
            QVERIFY(p.status == ProjectStatus::active);
        }
        QCOMPARE(Project::create("Reading", ColorHash::two).hexColor.rawValue(), QStringLiteral("two"));
        QVERIFY(Project::create("A").id != Project::create("A").id);

        const Project general = Project::makeDefault();
        QVERIFY(general.isDefault());
        QCOMPARE(general.title, QStringLiteral("General"));
        QCOMPARE(general.hexColor.rawValue(), QStringLiteral("one"));
        QCOMPARE(DEFAULT_PROJECT(), QList<Project>{general});
        // Title and colour stay as they were; changing the id alone ends the default status, so
        // isDefault() depends on the id.
        Project named = general;
        named.id = "X";
        QVERIFY(!named.isDefault());
        QCOMPARE(Project::DEFAULT_PROJECT_KEY(), QStringLiteral("__DEFAULT_PROJECT__"));
    }

    // The break id is drawn in grey whatever colour it carries: with "three" stored, color() still
    // gives DSGray(). Other ids show their own colour.
    void colorOfCategory_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("grey");
        QTest::newRow("break id, stored colour ignored") << REST_KEY << "three" << true;
        QTest::newRow("break id, unknown colour") << REST_KEY << "unknown" << true;
        QTest::newRow("other id") << "A1"
                                  << "three" << false;
        QTest::newRow("default category") << ""
                                          << "one" << false;
    }
    void colorOfCategory()
    {
        QFETCH(QString, id);
        QFETCH(QString, raw);
        QFETCH(bool, grey);
        const Project p{id, "Any", std::nullopt, ProjectStatus::active, ColorHash::fromRawValue(raw)};
        QCOMPARE(p.color(), grey ? DSGray() : p.hexColor.color());
        // Guards the rows themselves: if a stored colour happened to equal DSGray(), the line
        // above could not tell the two branches apart.
        QCOMPARE(p.color() == DSGray(), grey);
    }

    // The overlay's title replaces the project's, while its id "OTHER" is ignored and the result
    // keeps "W1". Session tasks differ here: their merge takes the overlay's id. Absent fields
    // leave the project as it was.
    void mergeOverlay()
    {
        OptionalProject titleOnly{.id = "OTHER", .title = "Deep work"};
        Project expected = work();
        expected.title = "Deep work";
        QCOMPARE(work().merge(titleOnly), expected);
        QCOMPARE(work().merge(work().toOptionalProj()), work());
        QCOMPARE(work().merge(OptionalProject{.id = "W1"}), work());
    }

    // Overlays find their project by id. "NOPE" matches nothing and adds no project, and of the
    // two for "H1" the later one decides the title. The list keeps its order and size.
    void mergeList()
    {
        const Project home{"H1", "Home", std::nullopt, ProjectStatus::archived, ColorHash::five};
        const QList<Project> list{work(), home};
        QCOMPARE(merge(list, {}), list);
        const QList<OptionalProject> overlays{OptionalProject{.id = "H1", .title = "First"},
                                              OptionalProject{.id = "NOPE", .title = "Ignored"},
                                              OptionalProject{.id = "H1", .title = "Second"}};
        const QList<Project> merged = merge(list, overlays);
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged[0], work());
        QCOMPARE(merged[1].title, QStringLiteral("Second"));
        QCOMPARE(activeProjects(list), QList<Project>{work()});
    }

    // Fields that are absent write no key, so an overlay with an order alone gives two keys. The
    // id is required when decoding.
    void optionalProjectJson()
    {
        const OptionalProject overlay{.id = "W1", .order = 3.5};
        const QJsonObject encoded = encoder().encodeValue(overlay)->toObject();
        QCOMPARE(encoded, (QJsonObject{{"id", "W1"}, {"order", 3.5}}));
        QCOMPARE(*decoder().decodeValue<OptionalProject>(encoded), overlay);
        QVERIFY(!decoder().decodeValue<OptionalProject>(QJsonObject{{"title", "x"}}));
        // A full overlay and the project it came from have the same JSON form.
        QCOMPARE(encoder().encodeValue(work().toOptionalProj())->toObject(),
                 encoder().encodeValue(work())->toObject());
    }

    // This form carries the hex text in place of the raw value and drops the order, so it cannot
    // be turned back into the same project.
    void rawHexColor()
    {
        const ProjectWithRawHexColor raw = work().toRawWithHexColor();
        QCOMPARE(raw, (ProjectWithRawHexColor{"W1", "Work", ProjectStatus::active, "#CF982C"}));
        QCOMPARE(
            encoder().encodeValue(raw)->toObject(),
            (QJsonObject{{"id", "W1"}, {"title", "Work"}, {"status", "active"}, {"hex_color", "#CF982C"}}));
        Project unknown = work();
        unknown.hexColor = ColorHash::unknown;
        QCOMPARE(unknown.toRawWithHexColor().hexColor, QStringLiteral("#444"));
    }

    void keyByIdLaterWins()
    {
        Project second = work();
        second.title = "Later";
        const auto map = keyById(QList<Project>{work(), second});
        QCOMPARE(map.size(), 1);
        QCOMPARE(map.value("W1").title, QStringLiteral("Later"));
    }

    // The list holds eight active "Work n", one archived and one active "Reading": nine active in
    // all. The archived title also contains "work", so a search for "WO" that gave nine would mean
    // that the status was ignored.
    void sharedLookups()
    {
        QList<Project> list;
        for (int i = 0; i < 8; ++i)
            list.append(Project{QString::number(i), QStringLiteral("Work %1").arg(i), double(i),
                                ProjectStatus::active, ColorHash::one});
        list.append(Project{"A", "Archived work", 9.0, ProjectStatus::archived, ColorHash::one});
        list.append(Project{"R", "Reading", 10.0, ProjectStatus::active, ColorHash::one});
        const testing::FixedProjectService service(list, list.first());
        QCOMPARE(service.getActiveProjects().size(), 9);
        // The limit cuts the result short: six of nine active projects, and below six of eight
        // matches.
        QCOMPARE(service.getActiveProjects(6).size(), 6);
        QCOMPARE(service.getActiveProjectWith("WO").size(), 8);
        QCOMPARE(service.getActiveProjectWith("wo", 6).size(), 6);
        // The text may stand anywhere in the title, here at the end of "Reading", and "WO" above
        // shows that letter case does not count.
        QCOMPARE(service.getActiveProjectWith("ing").first().id, QStringLiteral("R"));
        QVERIFY(service.getActiveProjectWith("").isEmpty());
        QVERIFY(service.getActiveProjectWith("Archived").isEmpty());
    }
};

KAIRU_BERLIN_TEST_MAIN(TestProject)
#include "test_project.moc"
