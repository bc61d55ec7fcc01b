// The category row and the category chip: the row's geometry and painting, its hover, its edit target that
// takes the click before the row; the chip's click shape, hover dimming and Ctrl+Shift+C.
#include "app/design/Palette.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ProjectTagItem.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/ProjectListItem.h"
#include "gui/preferences/ProjectTagItemWithKeyboardShortcut.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

// QFETCH moves the column through a QVariant, which needs the type declared by this macro at
// global scope.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

Project category(const QString& id, const QString& title, ColorHash color = ColorHash::three)
{
    return Project{id, title, std::nullopt, ProjectStatus::active, color};
}

// One row 320 wide in a window of the app's background, on virtual time.
struct RowFixture : VirtualAnimator
{
    explicit RowFixture(ProjectListItem::Props props, bool disableAnimation = false)
        : VirtualAnimator(disableAnimation)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Replaces any onEdit the caller set, so the row has an edit target and its calls land in
        // edits.
        props.onEdit = [this](const Project& project) { edits << project.title; };
        row = new ProjectListItem(animator, props);
        QObject::connect(row, &ProjectListItem::clicked, [this] { ++rowClicks; });
        layout->addWidget(row);
        // The stretch keeps the row at the top with its own height and leaves free window below
        // it. The hover test rests the pointer there, at y 60 and 70.
        layout->addStretch();
        window.resize(320, 80);
    }

    bool show() { return showActive(window); }
    // Needs show() first: windowHandle() is null until the native window exists.
    void pointTo(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }
    // A click where the window shows `at`, on whatever child stands there.
    void clickAt(QPointF at)
    {
        // QTest::mouseClick hands the event straight to the widget it is given, so the child under
        // the point has to be found first and the point mapped into its coordinates. Where no
        // child stands, the window itself gets the click.
        QWidget* target = window.childAt(at.toPoint());
        if (!target)
            target = &window;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at.toPoint()));
    }

    QWidget window;
    ProjectListItem* row = nullptr;
    QStringList edits;
    int rowClicks = 0;
};

// Lays top over an opaque under, channel by channel, weighted by top's alpha; the result is
// opaque. A channel of 255 under 0 at alpha 0.05 gives 255 * 0.95 = 242.25, rounded to 242.
QColor over(const QColor& under, const QColor& top)
{
    const double a = top.alphaF();
    const auto mix = [a](int u, int o) { return int(std::lround(u * (1 - a) + o * a)); };
    return QColor(mix(under.red(), top.red()), mix(under.green(), top.green()),
                  mix(under.blue(), top.blue()));
}

} // namespace

class TestProjectListItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void trailingPartsFromTheRight();
    void rows_data();
    void rows();
    void hover_data();
    void hover();
    void editTakesTheClickBeforeTheRow();
    void chipClickInsideItsShape();
    void chipHover_data();
    void chipHover();
    void chipKeyNotWhileTyping();
};

// Checks the arithmetic alone, without a widget. In a row 300 wide the parts are placed from the
// right with a padding of 32 and gaps of 8: the check, 17 wide, starts at 300 - 32 - 17 = 251, the
// edit ends at 243 and is 28 wide, the tag ends at 207 and is 48 wide. From the left the dot
// stands at 32 and the title at 32 + 8 + 8 = 48.
void TestProjectListItem::trailingPartsFromTheRight()
{
    const ProjectListItemTexts texts{50, QSizeF(40, 12), QSizeF(20, 14)};
    const ProjectListItemGeometry g = projectListItemGeometry(300, texts, true);
    QCOMPARE(g.row, QRectF(0, 0, 300, 44));
    QCOMPARE(g.dot, QRectF(32, 18, 8, 8));
    QCOMPARE(g.check, QRectF(251, 13.5, 17, 17));
    QCOMPARE(g.edit, QRectF(215, 11, 28, 22));
    QCOMPARE(g.tag, QRectF(159, 14, 48, 16));
    QCOMPARE(g.title, QRectF(48, 6, 50, 32));
    // A long title gives way to the trailing parts, and stops one spacing short of them.
    QCOMPARE(projectListItemGeometry(300, {500, QSizeF(40, 12), QSizeF(20, 14)}, true).title.right(), 151.0);
    // Without them the title may run to the padding.
    const ProjectListItemGeometry bare = projectListItemGeometry(300, {500, {}, {}}, false);
    // Absent parts are empty rectangles and take no gap either, so the title's limit is 300 - 32 =
    // 268.
    QVERIFY(bare.check.isEmpty() && bare.edit.isEmpty() && bare.tag.isEmpty());
    QCOMPARE(bare.title.right(), 268.0);
}

// In the highlighted column an isActive of true is what counts; selection brings the check mark
// but no highlight, as the third case shows.
void TestProjectListItem::rows_data()
{
    QTest::addColumn<Project>("project");
    QTest::addColumn<bool>("withEdit");
    QTest::addColumn<std::optional<bool>>("isActive");
    QTest::addColumn<bool>("isSelected");
    QTest::addColumn<bool>("tag");
    QTest::addColumn<ui::NamedColor>("dot");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("default category: tag whatever its title")
        << category("", "Work", ColorHash::one) << true << std::optional(true) << true << true
        << ColorHash(ColorHash::one).color() << true;
    QTest::newRow("break: grey dot whatever it stores")
        << category(REST_KEY, "Break", ColorHash::three) << true << std::optional(false) << false << false
        << DSGray() << false;
    QTest::newRow("isActive absent: like false")
        << category("a1", "General") << true << std::optional<bool>() << true << false
        << ColorHash(ColorHash::three).color() << false;
    QTest::newRow("no onEdit, not selected") << category("a1", "%1 <b>x</b>") << false << std::optional(true)
                                             << false << false << ColorHash(ColorHash::three).color() << true;
}

void TestProjectListItem::rows()
{
    QFETCH(Project, project);
    QFETCH(bool, withEdit);
    QFETCH(std::optional<bool>, isActive);
    QFETCH(bool, isSelected);
    QFETCH(bool, tag);
    QFETCH(ui::NamedColor, dot);
    QFETCH(bool, highlighted);
    VirtualAnimator v;
    ProjectListItem::Props props{.project = project, .isActive = isActive, .isSelected = isSelected};
    if (withEdit)
        props.onEdit = [](const Project&) {};
    const ProjectListItemGeometry g = ProjectListItem::geometry(320, props);
    QCOMPARE(!g.tag.isEmpty(), tag);
    QCOMPARE(!g.edit.isEmpty(), withEdit);
    QCOMPARE(!g.check.isEmpty(), isSelected);
    QCOMPARE(ProjectListItem::dotColor(project), dot);

    Backdrop backdrop(new ProjectListItem(v.animator, props), 0);
    backdrop.resize(320, 44);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = grabView(backdrop, appearance);
        const bool dark = appearance == Appearance::dark;
        const QColor background = DSBackground().resolved(dark);
        QColor shade = DSBlack().resolved(dark);
        // An active row is expected to show the background under the black colour at 5 % of its
        // own alpha.
        shade.setAlphaF(float(shade.alphaF() * 0.05));
        const QColor ground = highlighted ? over(background, shade) : background;
        // The first point lies in the left padding, where nothing but the ground shows. The second
        // is the centre of the dot, which spans 32 to 40 across and 18 to 26 down.
        QList<PixelCheck> checks{{"left of the dot", {12, 22}, ground},
                                 {"dot", {36, 22}, ui::underWhiteLayer(dot.resolved(dark), 0.15)}};
        QCOMPARE(checkPixels(image, checks, 3), QString());
        // The check mark is green; nothing green stands there without it.
        const QRect checkBox = QRect(320 - 32 - 17, 13, 17, 18);
        QCOMPARE(findColor(image, checkBox, DSGreen().resolved(dark), 40).has_value(), isSelected);
        // The title is drawn verbatim: "%1" is not a placeholder, "<b>" no markup.
        saveScreenshot(backdrop, QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0));
    }
}

// The fade lasts 150 ms, so 75 is caught on the way and 160 is past the end. With animation off
// the level must be full without the clock moving.
void TestProjectListItem::hover_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<double>("level"); // -1: on its way
    QTest::newRow("on its way during 0.15 s") << false << 75 << -1.0;
    QTest::newRow("settled") << false << 160 << 1.0;
    QTest::newRow("animation off: at once") << true << 0 << 1.0;
}

void TestProjectListItem::hover()
{
    QFETCH(bool, disableAnimation);
    QFETCH(int, afterMs);
    QFETCH(double, level);
    RowFixture f({.project = category("a1", "Reading")}, disableAnimation);
    QVERIFY(f.show());
    // Starts below the row, which ends at y 44, so that moving to y 22 is a real entry. The 200 ms
    // let any earlier fade run out.
    f.pointTo({150, 60});
    f.pointTo({160, 70});
    f.scheduler.advance(200ms);
    QCOMPARE(f.row->highlight(), 0.0);
    f.pointTo({160, 22});
    QVERIFY(f.row->isHovered());
    f.scheduler.advance(std::chrono::milliseconds(afterMs));
    // Midway just a band is required, so the test does not depend on the exact easing curve.
    if (level < 0)
        QVERIFY2(f.row->highlight() > 0.2 && f.row->highlight() < 0.8,
                 qPrintable(QString::number(f.row->highlight())));
    else
        QCOMPARE(f.row->highlight(), level);
    f.pointTo({160, 70});
    QVERIFY(!f.row->isHovered());
    f.scheduler.advance(200ms);
    QCOMPARE(f.row->highlight(), 0.0);
    // The keyboard's row stays lit when the pointer leaves it.
    f.row->setActive(true);
    f.scheduler.advance(200ms);
    QCOMPARE(f.row->highlight(), 1.0);
}

// The row sits at the window's origin without margins, so a point in row coordinates can be
// clicked in window coordinates as it is. The two counters show who took each click: the edit's
// centre raises edits alone, its corner and the point at x 120 raise rowClicks alone.
void TestProjectListItem::editTakesTheClickBeforeTheRow()
{
    RowFixture f({.project = category("a1", "Reading")});
    QVERIFY(f.show());
    // Read after show(), once the layout has given the row its real width.
    const QRectF edit = ProjectListItem::geometry(f.row->width(), f.row->props()).edit;
    f.clickAt(edit.center());
    QCOMPARE(f.edits, QStringList{u"Reading"_qs});
    QCOMPARE(f.rowClicks, 0);
    // The edit's corner lies outside its rounded shape: that click is the row's.
    f.clickAt(edit.toAlignedRect().topLeft() + QPointF(1, 1));
    QCOMPARE(f.edits.size(), 1);
    QCOMPARE(f.rowClicks, 1);
    f.clickAt(QPointF(120, 22));
    QCOMPARE(f.rowClicks, 2);
    QCOMPARE(f.edits.size(), 1);
}

namespace {

// A chip for "Deep work" in a window with a text field, over a fresh app state; its runs are counted.
struct ChipFixture : VirtualAnimator
{
    // The member state is declared before appState and so is constructed first, as appState is
    // bound to what it makes. Both come ahead of the window, so the chip and the field, children
    // of the window, are destroyed while state still exists.
    explicit ChipFixture(bool disableAnimation = false)
        : VirtualAnimator(disableAnimation), appState(state.make())
    {
        window.resize(260, 90);
        ProjectTagItemWithKeyboardShortcutArgs args;
        args.project = ui::Binding<Project>::constant(category("a1", "Deep work", ColorHash::five));
        args.action = [this] { ++runs; };
        chip = new ProjectTagItemWithKeyboardShortcut(appState, animator, args, &window);
        chip->move(20, 20);
        chip->resize(chip->sizeHint());
        field = new QLineEdit(&window);
        field->setGeometry(20, 56, 200, 24);
        // Ties the field's focus to the app state, which the chip also gets; chipKeyNotWhileTyping
        // relies on this call.
        disableShortcutsWhileFocused(field, appState);
    }

    void pointTo(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }

    AppStateFixture state;
    AppState& appState;
    QWidget window;
    ProjectTagItemWithKeyboardShortcut* chip = nullptr;
    QLineEdit* field = nullptr;
    int runs = 0;
};

} // namespace

void TestProjectListItem::chipClickInsideItsShape()
{
    ChipFixture f;
    QVERIFY(showActive(f.window));
    QVERIFY(f.chip->tag()->props().withCaret);
    QCOMPARE(f.chip->height(), 24);
    QTest::mouseClick(f.chip, Qt::LeftButton, {}, f.chip->rect().center());
    QCOMPARE(f.runs, 1);
    // The rounded shape leaves the very corner out.
    QTest::mouseClick(f.chip, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(f.runs, 1);
    saveScreenshots(f.window, u"chip"_qs);
}

// Dimming goes from 1.0 to 0.8 in 150 ms. Half of that change would be 0.9, and at 75 ms the test
// accepts anything between 0.85 and 0.95.
void TestProjectListItem::chipHover_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<double>("opacity"); // -1: on its way
    QTest::newRow("on its way during 0.15 s") << false << 75 << -1.0;
    QTest::newRow("settled") << false << 160 << 0.8;
    QTest::newRow("animation off: at once") << true << 0 << 0.8;
}

void TestProjectListItem::chipHover()
{
    QFETCH(bool, disableAnimation);
    QFETCH(int, afterMs);
    QFETCH(double, opacity);
    ChipFixture f(disableAnimation);
    QVERIFY(showActive(f.window));
    f.pointTo({5, 5});
    QCOMPARE(f.chip->opacity(), 1.0);
    f.pointTo(f.chip->geometry().center());
    QVERIFY(f.chip->isHovered());
    f.scheduler.advance(std::chrono::milliseconds(afterMs));
    if (opacity < 0)
        QVERIFY2(f.chip->opacity() > 0.85 && f.chip->opacity() < 0.95,
                 qPrintable(QString::number(f.chip->opacity())));
    else
        QCOMPARE(f.chip->opacity(), opacity);
    // The chip's layer must carry the same opacity as the chip reports.
    QCOMPARE(ui::layer(f.chip)->state().opacity, f.chip->opacity());
    f.pointTo({5, 5});
    f.scheduler.advance(200ms);
    QCOMPARE(f.chip->opacity(), 1.0);
}

// The run count goes 1, 1, 2: the second press is held back by the field's focus, and the third
// shows that the shortcut comes back once the focus has left the field.
void TestProjectListItem::chipKeyNotWhileTyping()
{
    ChipFixture f;
    QVERIFY(showActive(f.window));
    f.window.setFocus();
    QTest::keyClick(&f.window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.runs, 1);
    f.field->setFocus();
    QTest::keyClick(f.field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.runs, 1);
    f.window.setFocus();
    QTest::keyClick(&f.window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.runs, 2);
}

QTEST_MAIN(TestProjectListItem)
#include "test_projectlistitem.moc"
