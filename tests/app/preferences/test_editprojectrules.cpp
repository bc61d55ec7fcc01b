// The category editor's rules: what a save and an archive hand back, the palette and its marker, the alerts
// and the help page's address.
#include "app/design/types/AlertType.h"
#include "app/model/Localization.h"
#include "app/preferences/EditProjectRules.h"

#include <QTest>

using namespace kairu;

// These tests call the category editor's decision functions directly, with no window or store
// behind them. EditProjectState carries what the user typed and picked; projectToSave merges it
// into the original category, while archiveOrRefuse works from the original alone and returns
// either a changed category or an alert. Swatch lists, alert contents and the help link are
// checked as plain values. Translations are installed once before the first test, because an alert
// title is compared as finished text.
Q_DECLARE_METATYPE(kairu::ProjectListIntent)

namespace {

// The order defaults to a real number rather than nullopt, so a save or archive that dropped it
// would fail the comparison.
Project category(const QString& id, const QString& title, ProjectStatus status,
                 ColorHash color = ColorHash::two, std::optional<double> order = 8192.0)
{
    return Project{id, title, order, status, color};
}

// Every swatch, basic row first, that is marked for `active`, by raw value.
QStringList marked(const ColorHash& active)
{
    // Walks both grids completely instead of stopping at the first hit, so a colour marked twice
    // shows up as two names. The prefix tells which grid the mark was in.
    QStringList names;
    for (const ColorSwatch& swatch : basicSwatches())
        if (isSwatchMarked(swatch, active))
            names << u"basic "_qs + swatch.rawValue();
    for (const QList<ColorSwatch>& column : extendedSwatchColumns())
        for (const ColorSwatch& swatch : column)
            if (isSwatchMarked(swatch, active))
                names << u"extended "_qs + swatch.rawValue();
    return names;
}

} // namespace

class TestEditProjectRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The English texts, so that filled-in arguments can be seen.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void save_data();
    void save();
    void archive_data();
    void archive();
    void renameThenArchiveKeepsTheStoredName();
    void palette();
    void marker_data();
    void marker();
    void eachOpeningStartsFresh();
    void alertIds();
    void deleteAlert();
    void defaultCategoryAlert();
    void helpPage_data();
    void helpPage();
};

void TestEditProjectRules::save_data()
{
    QTest::addColumn<ProjectListIntent>("intent");
    QTest::addColumn<Project>("original");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ColorHash>("color");
    QTest::addColumn<Project>("expected");
    // A category not yet stored: it already has an id but no order, and saving must leave the
    // order unset.
    const Project fresh{u"5A1F"_qs, QString(), std::nullopt, ProjectStatus::active, ColorHash::one};
    QTest::newRow("add: pre-made id, no order, active")
        << ProjectListIntent::Add << fresh << u"Reading"_qs << ColorHash(ColorHash::four)
        << Project{u"5A1F"_qs, u"Reading"_qs, std::nullopt, ProjectStatus::active, ColorHash::four};
    // The original is archived, yet an add turns it active; its id and order 8192 are kept. The
    // edit rows below keep the original status instead.
    QTest::newRow("add is active whatever it was handed")
        << ProjectListIntent::Add << category(u"5A1F"_qs, QString(), ProjectStatus::archived) << u"R"_qs
        << ColorHash(ColorHash::two) << category(u"5A1F"_qs, u"R"_qs, ProjectStatus::active);
    QTest::newRow("edit active: id and order kept")
        << ProjectListIntent::Edit << category(u"a1"_qs, u"Work"_qs, ProjectStatus::active) << u"Deep work"_qs
        << ColorHash::colorTheme(u"red400"_qs)
        << category(u"a1"_qs, u"Deep work"_qs, ProjectStatus::active, ColorHash::colorTheme(u"red400"_qs));
    QTest::newRow("edit archived stays archived")
        << ProjectListIntent::Edit << category(u"a1"_qs, u"Work"_qs, ProjectStatus::archived) << u"Work"_qs
        << ColorHash(ColorHash::nine)
        << category(u"a1"_qs, u"Work"_qs, ProjectStatus::archived, ColorHash::nine);
    // No fallback to the old name Work: an empty text is returned as it is, so refusing it is not
    // this function's job.
    QTest::newRow("empty name handed back")
        << ProjectListIntent::Edit << category(u"a1"_qs, u"Work"_qs, ProjectStatus::active) << QString()
        << ColorHash(ColorHash::two) << category(u"a1"_qs, QString(), ProjectStatus::active);
    // The "%1" would be eaten if the name were ever used as a format string, and the outer spaces
    // would go if it were trimmed.
    QTest::newRow("name as typed: spaces and placeholders kept")
        << ProjectListIntent::Edit << category(u"a1"_qs, u"Work"_qs, ProjectStatus::active) << u" %1 Work "_qs
        << ColorHash(ColorHash::two) << category(u"a1"_qs, u" %1 Work "_qs, ProjectStatus::active);
}

void TestEditProjectRules::save()
{
    QFETCH(ProjectListIntent, intent);
    QFETCH(Project, original);
    QFETCH(QString, text);
    QFETCH(ColorHash, color);
    QFETCH(Project, expected);
    // The state's last field, the pending alert, is left empty; the result is built from the
    // intent, the original, the text and the colour.
    QCOMPARE(projectToSave(intent, original, EditProjectState{text, color, std::nullopt}), expected);
}

void TestEditProjectRules::archive_data()
{
    QTest::addColumn<Project>("original");
    QTest::addColumn<ProjectStatus>("status"); // after the flip
    QTest::newRow("active becomes archived")
        << category(u"a1"_qs, u"Work"_qs, ProjectStatus::active) << ProjectStatus::archived;
    QTest::newRow("archived becomes active")
        << category(u"a1"_qs, u"Work"_qs, ProjectStatus::archived) << ProjectStatus::active;
    // REST_KEY gets the same flip as any ordinary id; the refusal tested further down is for the
    // default category.
    QTest::newRow("break category: no special case")
        << category(REST_KEY, u"Break"_qs, ProjectStatus::active) << ProjectStatus::archived;
}

void TestEditProjectRules::archive()
{
    QFETCH(Project, original);
    QFETCH(ProjectStatus, status);
    const auto outcome = archiveOrRefuse(original);
    QVERIFY(std::holds_alternative<Project>(outcome));
    // Copies the original and changes the status alone, so the comparison also proves that id,
    // title, order and colour survive the flip.
    Project expected = original;
    expected.status = status;
    QCOMPARE(std::get<Project>(outcome), expected);
}

void TestEditProjectRules::renameThenArchiveKeepsTheStoredName()
{
    const Project original = category(u"a1"_qs, u"Work"_qs, ProjectStatus::active, ColorHash::three);
    EditProjectState state = EditProjectState::opening(original);
    // These edits sit in the state only. archiveOrRefuse is not given the state, so the result
    // keeps Work and colour three: archiving discards unsaved typing.
    state.text = u"Renamed"_qs;
    state.activeHex = ColorHash::colorTheme(u"teal500"_qs);
    const auto outcome = archiveOrRefuse(original);
    QCOMPARE(std::get<Project>(outcome),
             category(u"a1"_qs, u"Work"_qs, ProjectStatus::archived, ColorHash::three));

    // The default category is refused, and the refusal changes nothing it is handed.
    const Project general{QString(), u"General"_qs, std::nullopt, ProjectStatus::active, ColorHash::one};
    // The outcome is a variant, and a refusal holds the alert to show in place of a category.
    // Check which one it holds before std::get, which throws on the wrong alternative.
    const auto refused = archiveOrRefuse(general);
    QVERIFY(std::holds_alternative<EditAlertType>(refused));
    QCOMPARE(std::get<EditAlertType>(refused), EditAlertType::showErrorDeleteNoCategory());
}

void TestEditProjectRules::palette()
{
    QCOMPARE(basicSwatches().size(), 9);
    QCOMPARE(basicSwatches().first().rawValue(), u"one"_qs);
    QCOMPARE(basicSwatches().last().rawValue(), u"nine"_qs);
    QCOMPARE(basicSwatches().at(3).fill, ColorHash(ColorHash::four).color());
    const QList<QList<ColorSwatch>>& columns = extendedSwatchColumns();
    QCOMPARE(columns.size(), 9);
    QStringList tops;
    for (const QList<ColorSwatch>& column : columns) {
        // Nine columns of six make 54 swatches. Each column is one colour family, and the red one
        // runs from red400 at the top to red900 at the bottom.
        QCOMPARE(column.size(), 6);
        tops << column.first().rawValue();
    }
    QCOMPARE(tops, (QStringList{u"red400"_qs, u"orange400"_qs, u"yellow400"_qs, u"green400"_qs, u"teal400"_qs,
                                u"blue400"_qs, u"indigo400"_qs, u"purple400"_qs, u"pink400"_qs}));
    QCOMPARE(columns.first().last().rawValue(), u"red900"_qs);
    QCOMPARE(columns.first().first().fill, paletteFill(u"red400"_qs));
    // Guards against a lookup that gives every shade of a family the same fill.
    QVERIFY(columns.first().first().fill != paletteFill(u"red900"_qs));
    // A name the palette lacks is filled grey.
    QCOMPARE(paletteFill(u"sand500"_qs).resolved(false), QColor(Qt::gray));
}

void TestEditProjectRules::marker_data()
{
    QTest::addColumn<ColorHash>("active");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("new category: one") << ColorHash(ColorHash::one) << QStringList{u"basic one"_qs};
    // Goes through fromRawValue, as a stored colour would, to show that the parsed value still
    // matches its swatch.
    QTest::newRow("stored red400 marks it again")
        << ColorHash::fromRawValue(u"red400") << QStringList{u"extended red400"_qs};
    QTest::newRow("pink900, the grid's last")
        << ColorHash::colorTheme(u"pink900"_qs) << QStringList{u"extended pink900"_qs};
    QTest::newRow("unknown marks nothing") << ColorHash(ColorHash::unknown) << QStringList{};
    // The red column starts at red400, so red300 is a valid colour value with no swatch to mark.
    QTest::newRow("a palette name off the grid") << ColorHash::colorTheme(u"red300"_qs) << QStringList{};
    QTest::newRow("gray is no family of the grid") << ColorHash::colorTheme(u"gray500"_qs) << QStringList{};
}

void TestEditProjectRules::marker()
{
    QFETCH(ColorHash, active);
    QFETCH(QStringList, marked);
    // The fetched column is also called marked and hides the helper, so the leading :: is needed
    // to reach the function.
    QCOMPARE(::marked(active), marked);
}

void TestEditProjectRules::eachOpeningStartsFresh()
{
    const Project first = category(u"a1"_qs, u"Work"_qs, ProjectStatus::archived, ColorHash::three);
    EditProjectState state = EditProjectState::opening(first);
    QCOMPARE(state, (EditProjectState{u"Work"_qs, ColorHash::three, std::nullopt}));
    // Changes every field of the first state, alert included, so anything carried over into the
    // next opening would be seen.
    state.text = u"typed"_qs;
    state.activeHex = ColorHash::colorTheme(u"blue600"_qs);
    state.alertType = EditAlertType::confirmDelete(4);
    const Project second = category(u"b2"_qs, u"Play"_qs, ProjectStatus::active, ColorHash::unknown);
    // An unknown colour is kept as unknown rather than replaced by a default, and no alert is
    // pending.
    QCOMPARE(EditProjectState::opening(second),
             (EditProjectState{u"Play"_qs, ColorHash::unknown, std::nullopt}));
}

void TestEditProjectRules::alertIds()
{
    // The count is part of the id, so alerts for 1 and 2 sessions are different alerts; zero is
    // written out as well.
    QCOMPARE(EditAlertType::confirmDelete(0).id(), u"confirmDelete0"_qs);
    QCOMPARE(EditAlertType::confirmDelete(127).id(), u"confirmDelete127"_qs);
    QCOMPARE(EditAlertType::showErrorDeleteNoCategory().id(), u"showErrorDeleteNoCategory"_qs);
    QVERIFY(EditAlertType::confirmDelete(1) != EditAlertType::confirmDelete(2));
}

void TestEditProjectRules::deleteAlert()
{
    QStringList ran;
    // The title mixes a percent sign, markup and a placeholder, the characters most likely to be
    // damaged when text is filled in. The callbacks record their names so that the wiring can be
    // checked.
    const Alert alert = editAlert(
        EditAlertType::confirmDelete(7), u"50% <b>%1</b>"_qs, [&ran] { ran << u"confirm"_qs; },
        [&ran] { ran << u"cancel"_qs; });
    QCOMPARE(alert.title, AlertType::deleteTitle(u"50% <b>%1</b>"_qs));
    // One pass: the title's own "%1" is not filled with anything.
    QVERIFY(alert.title.text().contains(u"50% <b>%1</b>"_qs));
    QVERIFY(alert.message);
    QCOMPARE(alert.message->source(),
             u"$associated_sessions_will_be_deleted_this_action_cant_be_reversed %lld"_qs);
    // The count 7 travels as an argument beside the key, not inside the text.
    QCOMPARE(alert.message->arguments(), QStringList{u"7"_qs});
    QCOMPARE(alert.buttons.size(), 2);
    QCOMPARE(alert.buttons[0].role, AlertButton::Role::destructive);
    QCOMPARE(alert.buttons[0].label->source(), u"$yes_delete_it"_qs);
    QCOMPARE(alert.buttons[1].role, AlertButton::Role::cancel);
    // Run in the opposite order to the button list, so the recorded sequence shows that each
    // button reaches its own callback.
    alert.buttons[1].action();
    alert.buttons[0].action();
    QCOMPARE(ran, (QStringList{u"cancel"_qs, u"confirm"_qs}));
}

void TestEditProjectRules::defaultCategoryAlert()
{
    // Empty callbacks will do here, since this alert has no buttons that could call them.
    const Alert alert = editAlert(EditAlertType::showErrorDeleteNoCategory(), u"General"_qs, {}, {});
    QCOMPARE(alert.title.source(), u"$no_category_archive_error_title"_qs);
    QCOMPARE(alert.message->source(), u"$no_category_archive_error_details"_qs);
    QVERIFY(alert.buttons.isEmpty()); // the desktop's own dismiss button
}

void TestEditProjectRules::helpPage_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("expected"); // empty: no link
    QTest::newRow("no website built in") << QString() << QString();
    QTest::newRow("the site's root") << u"https://kairu.example"_qs
                                     << u"https://kairu.example/learn/kairu-url-scheme"_qs;
    // Only the scheme and host survive: "/home", "?ref=x" and "#top" are all dropped before the
    // help path is put on.
    QTest::newRow("a page given drops its path and query")
        << u"https://kairu.example/home?ref=x#top"_qs << u"https://kairu.example/learn/kairu-url-scheme"_qs;
    // Only https is accepted; an http address gives no link instead of being upgraded.
    QTest::newRow("plain http is refused") << u"http://kairu.example"_qs << QString();
    QTest::newRow("no host") << u"https://"_qs << QString();
}

void TestEditProjectRules::helpPage()
{
    QFETCH(QString, website);
    QFETCH(QString, expected);
    const std::optional<QUrl> url = urlSchemeUrlFor(website);
    // A missing link is mapped to an empty string so that one column can express both outcomes.
    QCOMPARE(url ? url->toString() : QString(), expected);
}

// The macro creates the application object before any test runs; initTestCase dereferences that
// instance to install the translations.
QTEST_MAIN(TestEditProjectRules)
#include "test_editprojectrules.moc"
