/*
 * Checks the suggestion list and its row types: geometry, highlight, hover, click, colours and the
 * cutting of long text. The list tests use a fixture that joins a box model to the view and writes
 * down each render, hover and click; a hover goes from the row to the model, and the changed
 * selection comes back to the rows as their highlight. Row types are also tested alone on a
 * backdrop by comparing single pixels with the palette. Animations run on a virtual clock, so
 * tests advance time themselves, and a fixture's window must be shown before the pointer is moved.
 */
#include "app/design/Palette.h"
#include "app/input/types/SuggestionBoxModel.h"
#include "app/model/Localization.h"
#include "app/model/project/Project.h"
#include "gui/design/ProjectTagItem.h"
#include "gui/design/ViewFixtures.h"
#include "gui/input/AddSuggestionProjectItem.h"
#include "gui/input/SuggestionItem.h"
#include "gui/input/SuggestionProjectItem.h"
#include "gui/input/SuggestionTextItem.h"
#include "gui/input/SuggestionsView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

using TextBox = SuggestionBoxModel<QString>;

// A list of plain-text rows over a box whose pointer always shows, in a window 300 points wide; every hover
// and click is written down.
struct ListFixture : VirtualAnimator
{
    // A selected of -1 means that no row is chosen.
    explicit ListFixture(const QStringList& items, int selected = -1, bool disableAnimation = false)
        : VirtualAnimator(disableAnimation), box(TextBox::SuggestionBoxModelParams{items, false, nullptr})
    {
        // Done before the list is made, so the first render already sees the selection.
        box.setIndex(selected);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Called when a row is built, not when a highlight moves, so the entries in rendered count
        // built rows. The second of three items when selected gives the entry b 1 1.
        list = SuggestionsView::of<QString>(box, [this](const QString& item, int index, bool isSelected) {
            rendered << u"%1 %2 %3"_qs.arg(item).arg(index).arg(isSelected);
            return new SuggestionTextItem(
                animator, item,
                [this, index] {
                    calls << u"hover %1"_qs.arg(index);
                    // The row only reports the hover; selecting is up to the model. Without this
                    // call the pointer would change no highlight.
                    box.onHover(index);
                },
                [this, item] {
                    calls << u"click "_qs + item;
                    // Runs as the last step because it may replace the suggestions, and with them
                    // the row whose click is being handled.
                    if (afterClick)
                        afterClick();
                },
                isSelected);
        });
        layout->addWidget(list);
        // Takes up the spare height of the window, so the list keeps its own height, which the
        // tests compare.
        layout->addStretch();
        window.resize(300, 200);
    }

    bool show() { return showActive(window); }
    // In window coordinates, as pointTo expects, and not in those of the row.
    QPoint rowCentre(int index) const
    {
        return list->rows().at(index)->mapTo(&window, list->rows().at(index)->rect().center());
    }
    // Moves over the native window so that Qt itself works out which row is entered or left. The
    // window handle does not exist before the window has been shown.
    void pointTo(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }

    TextBox box;
    // Rows hidden with the window still report the pointer leaving.
    QStringList rendered;
    QStringList calls;
    std::function<void()> afterClick;
    // Declared after the members the row callbacks use, so it is destroyed before them and a late
    // hover still finds a live model and log.
    QWidget window;
    SuggestionsView* list = nullptr;
};

QStringList activeFlags(const SuggestionsView& list)
{
    QStringList flags;
    for (const SuggestionRow* row : list.rows())
        flags << (row->isRowActive() ? u"on"_qs : u"off"_qs);
    return flags;
}

QColor resolved(const ui::NamedColor& color, Appearance appearance)
{
    return color.resolved(appearance == Appearance::dark);
}

// `over` drawn at its alpha on the opaque `under`.
QColor blend(const QColor& under, const QColor& over)
{
    // Mixes each channel by the upper colour's alpha and rounds: white at 0.15 over a channel of
    // 100 gives 100 * 0.85 + 255 * 0.15 = 123.25, so 123. The result is opaque.
    const double a = over.alphaF();
    const auto mix = [a](int u, int o) { return int(std::lround(u * (1 - a) + o * a)); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}

Project category(const QString& id, const QString& title, ColorHash color)
{
    return Project{id, title, 1, ProjectStatus::active, color};
}

} // namespace

class TestSuggestionsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        installTranslations(*qApp);
    }
    void listGeometry_data();
    void listGeometry();
    void rowsFollowTheModel_data();
    void rowsFollowTheModel();
    void rowHighlight_data();
    void rowHighlight();
    void hoverSelectsThroughTheModel_data();
    void hoverSelectsThroughTheModel();
    void oneClickPerRow();
    void breakCategoryDotIsGrey_data();
    void breakCategoryDotIsGrey();
    void createRowNamesTheTypedText();
    void longSuggestionIsCutAndChipStays();
    void screenshots_data() { addAppearanceRows(); }
    void screenshots();
};

// A row is 34 high and the scroll height is 68 more than the rows together: three rows give 102
// and 170. With no rows the height is 0, the scroll height stays at 68 and the opacity falls to
// 0.1.
void TestSuggestionsView::listGeometry_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("scrollHeight");
    QTest::addColumn<double>("opacity");
    QTest::newRow("no rows: dimmed, nothing high") << 0 << 0.0 << 68.0 << 0.1;
    QTest::newRow("one row") << 1 << 34.0 << 102.0 << 1.0;
    QTest::newRow("three rows") << 3 << 102.0 << 170.0 << 1.0;
    QTest::newRow("ten rows, all shown") << 10 << 340.0 << 408.0 << 1.0;
    QTest::newRow("a negative count is none") << -2 << 0.0 << 68.0 << 0.1;
}

void TestSuggestionsView::listGeometry()
{
    QFETCH(int, count);
    QFETCH(qreal, height);
    QFETCH(qreal, scrollHeight);
    QFETCH(double, opacity);
    const SuggestionsListGeometry g = suggestionsListGeometry(count, 250);
    QCOMPARE(g.height, height);
    QCOMPARE(g.scrollHeight, scrollHeight);
    QCOMPARE(g.opacity, opacity);
    // A negative count must give an empty list of rectangles, as for zero, so it is clamped in the
    // expectation as well.
    QCOMPARE(g.rows.size(), qMax(0, count));
    for (int i = 0; i < g.rows.size(); ++i)
        QCOMPARE(g.rows[i], QRectF(0, 34.0 * i, 250, 34));
}

// The rendered strings hold item, index and selection flag, with the flag printed as 0 or 1.
void TestSuggestionsView::rowsFollowTheModel_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("rendered");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("opacity");
    QTest::newRow("three, the second selected")
        << QStringList{u"a"_qs, u"b"_qs, u"c"_qs} << 1 << QStringList{u"a 0 0"_qs, u"b 1 1"_qs, u"c 2 0"_qs}
        << 102 << 1.0;
    QTest::newRow("nothing selected")
        << QStringList{u"a"_qs, u"b"_qs} << -1 << QStringList{u"a 0 0"_qs, u"b 1 0"_qs} << 68 << 1.0;
    QTest::newRow("empty") << QStringList{} << -1 << QStringList{} << 0 << 0.1;
}

void TestSuggestionsView::rowsFollowTheModel()
{
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    QFETCH(QStringList, rendered);
    QFETCH(int, height);
    QFETCH(double, opacity);
    ListFixture f(items, selected);
    QVERIFY(f.show());
    // An exact match also shows that showing the window built each row once and not again.
    QCOMPARE(f.rendered, rendered);
    QCOMPARE(f.list->height(), height);
    QCOMPARE(f.list->listOpacity(), opacity);
    QVERIFY(f.list->scrollArea()->height() >= height);
    for (int i = 0; i < f.list->rows().size(); ++i)
        QCOMPARE(f.list->rows()[i]->geometry(), QRect(0, 34 * i, 300, 34));

    // A new selection moves the highlight on the rows there are; new items build new rows.
    f.rendered.clear();
    // For the empty list this sets -1, which is again no selection, so the same steps serve all
    // data rows.
    f.box.setIndex(items.size() - 1);
    QVERIFY(f.rendered.isEmpty());
    QStringList flags;
    for (int i = 0; i < items.size(); ++i)
        flags << (i == items.size() - 1 ? u"on"_qs : u"off"_qs);
    QCOMPARE(activeFlags(*f.list), flags);
    f.box.setSuggestions({u"x"_qs});
    // One new row is rendered and it is not selected, although the last index was chosen just
    // before. Starting from the empty list, this also covers the way back from height 0 and
    // opacity 0.1.
    QCOMPARE(f.rendered, QStringList{u"x 0 0"_qs});
    QCOMPARE(f.list->height(), 34);
    QCOMPARE(f.list->listOpacity(), 1.0);
}

void TestSuggestionsView::rowHighlight_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("active");
    // Four row types in two states give eight data rows. The test body builds the create row for a
    // kind that is none of the first three.
    for (const QString& kind : {u"item"_qs, u"text"_qs, u"category"_qs, u"create"_qs}) {
        QTest::addRow("%s, active", qPrintable(kind)) << kind << true;
        QTest::addRow("%s, inactive", qPrintable(kind)) << kind << false;
    }
}

void TestSuggestionsView::rowHighlight()
{
    QFETCH(QString, kind);
    QFETCH(bool, active);
    VirtualAnimator v;
    const Project work = category(u"W"_qs, u"Work"_qs, ColorHash::two);
    SuggestionRow* row = nullptr;
    if (kind == u"item")
        row = new SuggestionItem(v.animator, u"Deep work"_qs, work, active, {}, {});
    else if (kind == u"text")
        row = new SuggestionTextItem(v.animator, u"25m Session"_qs, {}, {}, active);
    else if (kind == u"category")
        row = new SuggestionProjectItem(v.animator, work, {}, {}, active);
    else
        row = new AddSuggestionProjectItem(v.animator, u"Reading"_qs, {}, {}, active);
    Backdrop backdrop(row, 0, 300);
    backdrop.resize(300, 34);
    const QImage light = grabView(backdrop, Appearance::light);
    // The row must fill the backdrop exactly, as the pixel positions below are counted from its
    // corner.
    QCOMPARE(row->size(), QSize(300, 34));
    // The accent fill reaches the row's sides, left of the content's 8-point inset.
    const QColor expected = resolved(active ? DSAccent() : DSBackground(), Appearance::light);
    QCOMPARE(
        checkPixels(light, {{"left of the content", {4, 17}, expected}, {"right end", {296, 17}, expected}}),
        QString());
    // The rounded corners leave the very corner to the background.
    QCOMPARE(checkPixels(light, {{"corner", {0, 0}, resolved(DSBackground(), Appearance::light)}}),
             QString());
}

void TestSuggestionsView::hoverSelectsThroughTheModel_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<double>("level"); // -1: on its way
    // 75 ms is half of the 0.15 s animation. The level is only required to lie between 0.2 and
    // 0.8, so the test does not depend on the easing curve.
    QTest::newRow("on its way during 0.15 s") << false << 75 << -1.0;
    QTest::newRow("settled") << false << 200 << 1.0;
    QTest::newRow("animation off: at once") << true << 0 << 1.0;
}

void TestSuggestionsView::hoverSelectsThroughTheModel()
{
    QFETCH(bool, disableAnimation);
    QFETCH(int, afterMs);
    QFETCH(double, level);
    ListFixture f({u"a"_qs, u"b"_qs, u"c"_qs}, 0, disableAnimation);
    QVERIFY(f.show());
    // The three rows end at 102, so both points lie below them. Starting from there makes the
    // later move a real entry into the row, and the log is cleared after any hover this causes.
    f.pointTo({140, 150});
    f.pointTo({150, 160});
    QCoreApplication::processEvents();
    f.calls.clear();
    f.pointTo(f.rowCentre(2));
    QCOMPARE(f.calls, QStringList{u"hover 2"_qs});
    QCOMPARE(f.box.selectedIndex(), 2);
    // Advances the virtual clock, not real time, so the level read next does not depend on how
    // fast the machine is.
    f.scheduler.advance(std::chrono::milliseconds(afterMs));
    const qreal arriving = f.list->rows()[2]->fillLevel();
    const qreal leaving = f.list->rows()[0]->fillLevel();
    if (level < 0) {
        QVERIFY2(arriving > 0.2 && arriving < 0.8, qPrintable(QString::number(arriving)));
        // The two fills must be complementary half-way, so the highlight passes from one row to
        // the other without a gap or a surplus.
        QCOMPARE(leaving + arriving, 1.0);
    } else {
        QCOMPARE(arriving, level);
        QCOMPARE(leaving, 1 - level);
    }

    // Leaving tells the row again; the row does not ask which way the pointer went.
    f.pointTo({150, 150});
    // The second entry comes from the pointer leaving row 2. It selects the same index again, so
    // the highlight stays when the pointer is on no row.
    QCOMPARE(f.calls, (QStringList{u"hover 2"_qs, u"hover 2"_qs}));
    QCOMPARE(f.box.selectedIndex(), 2);
}

void TestSuggestionsView::oneClickPerRow()
{
    ListFixture f({u"a"_qs, u"b"_qs});
    QVERIFY(f.show());
    SuggestionRow* second = f.list->rows()[1];
    // Far right of the row, past its text: the whole row takes the click.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(290, 17));
    // The log is filtered to clicks because moving to the row may add hover entries as well.
    QCOMPARE(f.calls.filter(u"click"_qs), QStringList{u"click b"_qs});
    // A click that replaces the list (as choosing a suggestion does) removes the clicked row while its click
    // is still being handled.
    f.calls.clear();
    f.afterClick = [&f] { f.box.setSuggestions({u"c"_qs}); };
    // A QPointer turns null when its object is deleted, so the test can watch the row without
    // keeping it alive.
    QPointer<SuggestionRow> first = f.list->rows()[0];
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 17));
    QCOMPARE(f.calls.filter(u"click"_qs), QStringList{u"click a"_qs});
    // The new row is there at once, while the old widget may be deleted later by the event loop;
    // the next line therefore waits for it instead of checking immediately.
    QCOMPARE(f.list->rows().size(), 1);
    QTRY_VERIFY(!first);
}

void TestSuggestionsView::breakCategoryDotIsGrey_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("grey");
    // The stored colour is the same in both data rows; the id alone must turn the dot grey.
    QTest::newRow("break category with a stored colour") << REST_KEY << true;
    QTest::newRow("another category") << u"W"_qs << false;
}

void TestSuggestionsView::breakCategoryDotIsGrey()
{
    QFETCH(QString, id);
    QFETCH(bool, grey);
    VirtualAnimator v;
    const Project project = category(id, u"Break"_qs, ColorHash::two);
    auto* row = new SuggestionProjectItem(v.animator, project, {}, {}, false);
    Backdrop backdrop(row, 0, 300);
    backdrop.resize(300, 34);
    const QImage light = grabView(backdrop, Appearance::light);
    const QColor base = resolved(grey ? DSGray() : ColorHash(ColorHash::two).color(), Appearance::light);
    QColor white(Qt::white);
    // The dot is expected to carry a 15 percent white layer, so the compared colour is the base
    // with white blended over it and not the palette colour itself.
    white.setAlphaF(0.15f);
    const QPoint centre = row->dot()->mapTo(&backdrop, row->dot()->rect().center());
    QCOMPARE(row->dot()->size(), QSize(8, 8));
    QCOMPARE(checkPixels(light, {{"dot", centre, blend(base, white)}}, 8), QString());
}

void TestSuggestionsView::createRowNamesTheTypedText()
{
    VirtualAnimator v;
    int hovers = 0;
    auto* row = new AddSuggestionProjectItem(
        v.animator, u"Reading"_qs, [&hovers] { ++hovers; }, {}, false);
    // The row has no parent widget, so this owner deletes it at the end of the test.
    std::unique_ptr<QWidget> owner(row);
    QCOMPARE(row->titleText()->text(), u"Create category “Reading”"_qs);
    // The text is filled in once: a "%1" typed by the user stays as typed.
    AddSuggestionProjectItem odd(v.animator, u"%1 <b>x</b>"_qs, {}, {}, false);
    QCOMPARE(odd.titleText()->text(), u"Create category “%1 <b>x</b>”"_qs);
}

void TestSuggestionsView::longSuggestionIsCutAndChipStays()
{
    VirtualAnimator v;
    const QString longText = u"Write the quarterly planning document for the whole team <i>now</i>"_qs;
    auto* row = new SuggestionItem(v.animator, longText, category(u"W"_qs, u"Work"_qs, ColorHash::two), false,
                                   {}, {});
    Backdrop backdrop(row, 0, 300);
    backdrop.resize(300, 34);
    backdrop.show();
    // Waits for the window to be exposed, so that the layout has been applied before widths and
    // positions are read.
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    auto* chip = row->findChild<ProjectTagItem*>();
    QVERIFY(chip);
    QCOMPARE(row->width(), 300);
    // The chip's right edge must stay 8 points from the row's end, at 292, however long the text
    // beside it is.
    QCOMPARE(chip->mapTo(row, QPoint(chip->width(), 0)).x(), 300 - 8);
    // Narrower than its size hint means that the text gave way, not the chip.
    QVERIFY(row->suggestionText()->width() < row->suggestionText()->sizeHint().width());
    // One line, however long.
    QVERIFY(row->suggestionText()->height() <= 20);
    // Cutting concerns the drawing only: the label still holds the full text, with the tags as
    // plain characters.
    QCOMPARE(row->suggestionText()->text(), longText);
    saveScreenshot(backdrop, u"long-suggestion"_qs);
}

void TestSuggestionsView::screenshots()
{
    QFETCH(Appearance, appearance);
    VirtualAnimator v;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const Project work = category(u"W"_qs, u"Work"_qs, ColorHash::two);
    layout->addWidget(new SuggestionItem(v.animator, u"Deep work"_qs, work, true, {}, {}));
    layout->addWidget(new SuggestionItem(v.animator, u"Reading"_qs, work, false, {}, {}));
    layout->addWidget(new SuggestionTextItem(v.animator, u"25m Session"_qs, {}, {}, false));
    layout->addWidget(new SuggestionProjectItem(v.animator, work, {}, {}, false));
    layout->addWidget(
        new SuggestionProjectItem(v.animator, category(REST_KEY, u"Break"_qs, ColorHash::two), {}, {}, true));
    layout->addWidget(new AddSuggestionProjectItem(v.animator, u"Reading"_qs, {}, {}, false));
    Backdrop backdrop(column, 8, 320);
    // Created before the window is shown, so that warnings from the first paint are collected as
    // well; the test ends by requiring that there were none.
    PainterWarnings warnings;
    QVERIFY(showActive(backdrop));
    grabView(backdrop, appearance);
    saveScreenshot(backdrop, u"rows"_qs);
    QCOMPARE(warnings.take(), QStringList());
}

QTEST_MAIN(TestSuggestionsView)
#include "test_suggestionsview.moc"
