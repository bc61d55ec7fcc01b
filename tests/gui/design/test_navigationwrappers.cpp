/*
 * Checks the navigation wrappers and the small parts used with them: where bars, slots and content
 * land, what Escape and the buttons do, where divider lines go, and how the menu and the badge
 * behave. The rules for bar sizes and divider lines are tested as plain functions on tables of
 * input, then again through real widgets. Tests of the sheets build a Chrome first for the clock,
 * theme and app state, put the wrapper in a host window and count its callbacks. Input goes in as
 * simulated keys and clicks, so the window must be shown, and for Escape active, beforehand.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/BaseNavigationWrapper.h"
#include "gui/design/ColorFill.h"
#include "gui/design/Divided.h"
#include "gui/design/Divider.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/MaybeSystemImageBadge.h"
#include "gui/design/NormalizedMenu.h"
#include "gui/design/SheetNavigationWrapper.h"
#include "gui/design/SimpleNavigationWrapper.h"
#include "gui/design/SmallButton.h"
#include "gui/design/XButton.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;
using V = BarNavigationWrapperVariant;

Q_DECLARE_METATYPE(kairu::BarNavigationWrapperVariant)

namespace {

// A widget of a fixed preferred size, as a slot's or a page's content.
class Block final : public ColorFill
{
public:
    Block(QSize size, ui::NamedColor color = DSAccent()) : ColorFill(std::move(color)), m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

// Owns the app state, clock and theme that the sheets are built on. environment() hands out these
// same objects, so tests declare the Chrome before the window, which is then destroyed first.
struct Chrome
{
    Chrome()
    {
        // Comes before make(), so the app state is created after the clearing and not on top of
        // what an earlier test left.
        test::AppStateFixture::clearDefaults();
        state.make();
    }
    AppState& appState() { return *state.appState; }
    ChromeEnvironment environment() { return {time.animator, *theme.theme, appState()}; }

    test::AppStateFixture state;
    test::VirtualAnimator time;
    test::ThemeFixture theme;
};

// A form in its wrapper, counting what its buttons do.
struct Form
{
    // The wrapper is a child of `window`, which deletes it. The button callbacks hold `this`, so a
    // Form has to stay where it was built. The counters are declared after `wrapper` but are
    // already zero here, since the wrapper is only made in the constructor's body.
    explicit Form(Chrome& chrome, bool closeDisabled = false, bool primaryDisabled = false)
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new QLineEdit);
        wrapper = new FormSheetNavigationWrapper(
            chrome.environment(),
            {.pageTitle = QStringLiteral("$select_category"),
             .primaryButton = PrimaryButtonVariant::button(
                 QStringLiteral("$open_changelog"), [this] { ++saves; }, primaryDisabled),
             .secondaryButton = SecondaryButtonVariant::button(QStringLiteral("$day"), [this] { ++seconds; }),
             .closeButton = {closeDisabled, [this] { ++closes; }},
             .content = content},
            &window);
        window.resize(540, 700);
        // Placed by hand to fill the window; the position checks in formSheetEscape() rely on this
        // width of 540 and height of 700.
        wrapper->setGeometry(window.rect());
    }

    test::Host window{QSize(540, 700)};
    FormSheetNavigationWrapper* wrapper;
    int saves = 0;
    int seconds = 0;
    int closes = 0;
};

// Clicks the middle of the widget and then flushes deferred updates, so that a test can read the
// outcome on the next line.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

} // namespace

class TestNavigationWrappers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // The wrappers are given keys such as "$select_category"; simpleWrapperSlots() expects the
        // English text in their place.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void barGeometry_data();
    void barGeometry();
    void wrapperPlacesBarsAndContent_data();
    void wrapperPlacesBarsAndContent();
    void formSheetEscape_data();
    void formSheetEscape();
    void disabledPrimary_data();
    void disabledPrimary();
    void sheetWrapperEscape_data();
    void sheetWrapperEscape();
    void sheetWrapperFocusesFirstControlOneTurnLater();
    void simpleWrapperSlots();
    void dividedLines_data();
    void dividedLines();
    void dividedLayout();
    void normalizedMenu();
    void badgePaintsTintedRoundedSquare();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

// Bars are 400 wide and 64 high, with 16 kept free at each end. A view is centred on the height,
// so one 20 high starts at (64 - 20) / 2 = 22 and one 30 high at 17. An empty slot still has a
// place: a rectangle of no size at half height, at the left end (16), the middle (200) or the
// right end (384).
void TestNavigationWrappers::barGeometry_data()
{
    QTest::addColumn<V>("variant");
    QTest::addColumn<QSizeF>("leading");
    QTest::addColumn<QSizeF>("center");
    QTest::addColumn<QSizeF>("trailing");
    QTest::addColumn<bool>("hasView");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QRectF>("expectedLeading");
    QTest::addColumn<QRectF>("expectedCenter");
    QTest::addColumn<QRectF>("expectedTrailing");

    // A default QSizeF is invalid, -1 by -1, not 0 by 0. The expected rectangles for such slots
    // have size 0, so the negative size must not leak into the result.
    const QSizeF none;
    // 400 wide: the centre column is 100…300; each side column (400 - 32 - 200 - 16) / 2 = 76 wide.
    QTest::newRow("strict, empty, still 64 high")
        << V::strict << none << none << none << false << 64.0 << QRectF(16, 32, 0, 0) << QRectF(200, 32, 0, 0)
        << QRectF(384, 32, 0, 0);
    // The leading view asks for 500 and is cut to its column's 76. The centre stays at 200 - 60 /
    // 2 = 170, and the trailing view ends at 384, so it starts at 354.
    QTest::newRow("strict, long leading keeps the centre centred")
        << V::strict << QSizeF(500, 20) << QSizeF(60, 20) << QSizeF(30, 30) << true << 64.0
        << QRectF(16, 22, 76, 20) << QRectF(170, 22, 60, 20) << QRectF(354, 17, 30, 30);
    // The 390 asked for is cut to the centre column's 200, even though both sides are empty.
    QTest::newRow("strict, wide centre gets half the bar")
        << V::strict << none << QSizeF(390, 20) << none << true << 64.0 << QRectF(16, 32, 0, 0)
        << QRectF(100, 22, 200, 20) << QRectF(384, 32, 0, 0);
    // With no view at all a flexible bar has height 0 and its rectangles are null, unlike the
    // strict bar above, which keeps both its height and its places.
    QTest::newRow("flexible, all empty collapses")
        << V::flexible << none << none << none << false << 0.0 << QRectF() << QRectF() << QRectF();
    QTest::newRow("flexible, one slot keeps 64")
        << V::flexible << none << none << QSizeF(30, 30) << true << 64.0 << QRectF(16, 32, 0, 0)
        << QRectF(200, 32, 0, 0) << QRectF(354, 17, 30, 30);
    // The limit here is 400 - 32 = 368, not half the bar. The centre may then lie over the leading
    // view, which keeps its own 40.
    QTest::newRow("flexible, wide centre gets the full width")
        << V::flexible << QSizeF(40, 20) << QSizeF(390, 20) << none << true << 64.0 << QRectF(16, 22, 40, 20)
        << QRectF(16, 22, 368, 20) << QRectF(384, 32, 0, 0);
}

void TestNavigationWrappers::barGeometry()
{
    QFETCH(V, variant);
    QFETCH(QSizeF, leading);
    QFETCH(QSizeF, center);
    QFETCH(QSizeF, trailing);
    QFETCH(bool, hasView);
    // The namespace is needed: inside the class the plain name means the test slot, which hides
    // the function.
    const BarGeometry g = kairu::barGeometry(variant, 400, leading, center, trailing, hasView);
    QTEST(g.height, "height");
    QTEST(g.leading, "expectedLeading");
    QTEST(g.center, "expectedCenter");
    QTEST(g.trailing, "expectedTrailing");
}

void TestNavigationWrappers::wrapperPlacesBarsAndContent_data()
{
    QTest::addColumn<V>("variant");
    QTest::addColumn<bool>("withSlot");
    QTest::addColumn<int>("barHeight");
    QTest::newRow("strict, only content") << V::strict << false << 64;
    QTest::newRow("flexible, every slot empty") << V::flexible << false << 0;
    QTest::newRow("flexible, one real slot") << V::flexible << true << 64;
}

void TestNavigationWrappers::wrapperPlacesBarsAndContent()
{
    QFETCH(V, variant);
    QFETCH(bool, withSlot);
    QFETCH(int, barHeight);
    auto* background = new ColorFill(DSCard());
    auto* content = new Block(QSize(200, 100));
    BarSlots top;
    if (withSlot)
        top.trailing = new QWidget; // draws nothing, still present
    // The bottom bar gets no slots in any row, so with the flexible variant it collapses even
    // where the top bar has one.
    BaseNavigationWrapper wrapper({variant, variant, top, {}, background, content});
    wrapper.resize(400, 600);
    wrapper.show();
    QCOMPARE(wrapper.topBar()->geometry(), QRect(0, 0, 400, barHeight));
    QCOMPARE(wrapper.bottomBar()->height(), variant == V::strict ? 64 : 0);
    QCOMPARE(background->geometry(), wrapper.rect());
    // Centred between the bars.
    const int bottom = variant == V::strict ? 64 : 0;
    // The content takes the full width but keeps its preferred height of 100. Strict: 600 - 64 -
    // 64 - 100 = 372 is left over, so it starts at 64 + 186 = 250. Flexible with a slot: 436 is
    // left over, and it starts at 64 + 218 = 282.
    QCOMPARE(content->geometry(), QRect(0, barHeight + (600 - barHeight - bottom - 100) / 2, 400, 100));
}

void TestNavigationWrappers::formSheetEscape_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::newRow("enabled") << false;
    QTest::newRow("disabled") << true;
}

// `disabled` covers only the shortcut. A click on the X closes in both rows, so the count ends at
// 1 when Escape was off and at 2 when it was on.
void TestNavigationWrappers::formSheetEscape()
{
    QFETCH(bool, disabled);
    Chrome chrome;
    Form form(chrome, disabled);
    // The window has to be active before the key is sent, as Qt matches shortcuts against the
    // active window.
    QVERIFY(test::showActive(form.window));
    // The form wrapper's Escape ignores a focused input: only `disabled` turns it off.
    chrome.appState().setTemporarilyDisableKeyboardShortcut(true);
    QTest::keyClick(&form.window, Qt::Key_Escape);
    QCOMPARE(form.closes, disabled ? 0 : 1);
    click(form.wrapper->closeModalView());
    QCOMPARE(form.closes, disabled ? 1 : 2);
    // The title sits at the top left, the X at the top right, the actions along the bottom.
    QCOMPARE(form.wrapper->pageTitleContent()->x(), 16);
    // QRect::right() is the last column inside the rectangle, one less than x plus width. With a
    // margin of 16 that gives 540 - 16 - 1 = 523.
    QCOMPARE(form.wrapper->closeModalView()->geometry().right(), 540 - 16 - 1);
    QVERIFY(form.wrapper->secondaryView()->mapTo(form.wrapper, QPoint()).y() > 600);
    QCOMPARE(form.wrapper->primaryView()->geometry().right(), 540 - 16 - 1);
}

void TestNavigationWrappers::disabledPrimary_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("saves");
    QTest::newRow("enabled") << false << 1.0 << 1;
    QTest::newRow("disabled") << true << 0.6 << 0;
}

// A disabled primary button is dimmed to 0.6 and ignores the click, while the secondary button
// beside it still works.
void TestNavigationWrappers::disabledPrimary()
{
    QFETCH(bool, disabled);
    Chrome chrome;
    Form form(chrome, false, disabled);
    QVERIFY(form.window.showExposed());
    QWidget* primary = form.wrapper->primaryView();
    QVERIFY(qobject_cast<SmallButton*>(primary));
    QTEST(ui::layer(primary)->state().opacity, "opacity");
    click(primary);
    QTEST(form.saves, "saves");
    click(form.wrapper->secondaryView());
    QCOMPARE(form.seconds, 1);
}

void TestNavigationWrappers::sheetWrapperEscape_data()
{
    QTest::addColumn<bool>("inputFocused");
    QTest::addColumn<bool>("overlayShown");
    QTest::addColumn<int>("closes");
    QTest::newRow("free") << false << false << 1;
    QTest::newRow("input focused") << true << false << 0;
    QTest::newRow("overlay shown") << false << true << 0;
}

// Escape closes the sheet only when neither flag is set, unlike the form's Escape, which ignores
// the input flag. Both flags are set directly on the app state; no input is focused and no overlay
// is opened here.
void TestNavigationWrappers::sheetWrapperEscape()
{
    QFETCH(bool, inputFocused);
    QFETCH(bool, overlayShown);
    Chrome chrome;
    int closes = 0;
    test::Host window(QSize(450, 300));
    auto* wrapper = new SheetNavigationWrapper(
        chrome.time.animator, chrome.appState(), [&] { ++closes; }, new Block(QSize(200, 300)), &window);
    wrapper->setGeometry(window.rect());
    QVERIFY(test::showActive(window));
    chrome.appState().setTemporarilyDisableKeyboardShortcut(inputFocused);
    chrome.appState().setAnyOverlayViewisShown(overlayShown);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTEST(closes, "closes");
    // The X works whatever holds.
    click(wrapper->closeButton());
    // The click adds one to what Escape did: 1 + 1 in the "free" row, 0 + 1 in the others.
    QCOMPARE(closes, QTest::currentDataTag() == QByteArray("free") ? 2 : 1);
    // The X keeps 24 from the top and the right, where the form's keeps 16 at the right.
    QCOMPARE(wrapper->closeButton()->geometry().topRight(), QPoint(450 - 24 - 1, 24));
    // Narrow content is centred.
    QCOMPARE(wrapper->content()->geometry().center().x(), 224);
}

void TestNavigationWrappers::sheetWrapperFocusesFirstControlOneTurnLater()
{
    Chrome chrome;
    test::Host window(QSize(450, 300));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* first = new QLineEdit;
    column->addWidget(first);
    column->addWidget(new QLineEdit);
    auto* wrapper = new SheetNavigationWrapper(
        chrome.time.animator, chrome.appState(), [] {}, content, &window);
    wrapper->setGeometry(window.rect());
    QVERIFY(test::showActive(window));
    // The focus is set one turn after the sheet appears, so the event loop has to run before the
    // check. The second input is there to show that the first one is chosen.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), first);
}

void TestNavigationWrappers::simpleWrapperSlots()
{
    int runs = 0;
    using C = SimpleNavigationWrapper::ContentVariant;
    // The contents follow the two variants in a fixed order: the first is the top bar's title, and
    // the second lands at the right end of the bottom bar. The button's last argument, true,
    // disables it.
    SimpleNavigationWrapper wrapper({V::flexible, V::flexible, C::string(QStringLiteral("$select_category")),
                                     C::button(
                                         QStringLiteral("$day"), [&] { ++runs; }, true),
                                     C::empty(), C::empty(), new Block(QSize(100, 100))});
    wrapper.resize(400, 500);
    QVERIFY(QTest::qWaitForWindowExposed(&wrapper) ||
            (wrapper.show(), QTest::qWaitForWindowExposed(&wrapper)));
    // Every place is drawn as a widget, so neither flexible bar collapses.
    QCOMPARE(wrapper.topBar()->height(), 64);
    QCOMPARE(wrapper.bottomBar()->height(), 64);
    auto* title = wrapper.topBar()->findChild<ui::Text*>();
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Select a category"));
    // A width of 400 covers columns 0 to 399, whose centre rounds down to 199.
    QCOMPARE(title->geometry().center().x(), 199);
    auto* button = wrapper.bottomBar()->findChild<QPushButton*>();
    QVERIFY(button && !button->isEnabled());
    QCOMPARE(button->geometry().right(), 400 - 16 - 1);
    click(button);
    QCOMPARE(runs, 0);
}

// A line follows each child whose identity differs from that of the last child. The comparison is
// by identity and not by position, which the last two rows bring out.
void TestNavigationWrappers::dividedLines_data()
{
    using Ids = QList<std::optional<QString>>;
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<QList<bool>>("lines");
    QTest::newRow("none") << Ids{} << QList<bool>{};
    QTest::newRow("one") << Ids{u"a"_qs} << QList<bool>{false};
    QTest::newRow("three") << Ids{u"a"_qs, u"b"_qs, u"c"_qs} << QList<bool>{true, true, false};
    // The second child shares the identity "c" with the last one, so it gets no line either,
    // although "b" comes after it.
    QTest::newRow("repeated last identity")
        << Ids{u"a"_qs, u"c"_qs, u"b"_qs, u"c"_qs} << QList<bool>{true, false, true, false};
    // Two missing identities count as the same, so the first child is taken for the last and only
    // "a" gets a line.
    QTest::newRow("missing identities are equal")
        << Ids{std::nullopt, u"a"_qs, std::nullopt} << QList<bool>{false, true, false};
}

void TestNavigationWrappers::dividedLines()
{
    QFETCH(QList<std::optional<QString>>, ids);
    // Qualified because the test slot dividedLayout() hides the function of that name.
    QTEST(kairu::dividedLayout(ids), "lines");
}

// These rows are given no identity, yet the first two each get a line: children without one are
// told apart here, unlike the missing identities in dividedLines_data(). With no margins, a line
// is as wide as the column, 120.
void TestNavigationWrappers::dividedLayout()
{
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QList<DividedChild> rows;
    for (int i = 0; i < 3; ++i)
        rows << DividedChild{new Block(QSize(100, 20), DSCard())};
    divided(*layout, rows);
    column.resize(120, 200);
    column.show();
    QCOMPARE(layout->count(), 5); // row, line, row, line, row
    for (int i : {1, 3}) {
        auto* line = qobject_cast<Divider*>(layout->itemAt(i)->widget());
        QVERIFY(line);
        QCOMPARE(line->color(), DSBorder());
        QCOMPARE(line->height(), 1);
        QCOMPARE(line->width(), 120);
    }
    // The layout's spacing applies between a row and its line.
    QCOMPARE(layout->itemAt(1)->widget()->y() - rows[0].widget->geometry().bottom() - 1, 4);
}

void TestNavigationWrappers::normalizedMenu()
{
    int fallbacks = 0;
    int chosen = 0;
    auto* first = new QAction(QStringLiteral("Rename"));
    QObject::connect(first, &QAction::triggered, [&] { ++chosen; });
    test::Host window(QSize(200, 80));
    auto* menu = new NormalizedMenu({new Block(QSize(160, 40), DSCard()),
                                     [&] { ++fallbacks; },
                                     {first, new QAction(QStringLiteral("Delete"))}},
                                    &window);
    menu->setGeometry(10, 10, 160, 40);
    // Shown and active before the geometry is read and the clicks are sent.
    QVERIFY(test::showActive(window));

    // Default padding: 2 above and below the trigger, none at its sides.
    QCOMPARE(menu->trigger()->geometry(), QRect(160 - 13, 0, 13, 17));
    QStringList titles;
    for (QAction* action : menu->menu()->actions())
        titles << action->text();
    QCOMPARE(titles, (QStringList{"Rename", "Delete"}));

    // The label away from the trigger runs the fallback and opens nothing.
    QTest::mouseClick(menu->label(), Qt::LeftButton, {}, QPoint(20, 30));
    // The click at (20, 30) is far left of the trigger and below it, so only the label can take
    // it.
    QCOMPARE(fallbacks, 1);
    QVERIFY(!menu->menu()->isVisible());

    // The trigger opens the menu without waiting for it; the label's action does not run.
    click(menu->trigger());
    QCOMPARE(fallbacks, 1);
    // The menu opens after the click has returned, so the check is repeated until it shows or the
    // time runs out.
    QTRY_VERIFY(menu->menu()->isVisible());
    // The action is triggered directly, which runs its handler without needing the popup's layout.
    // The menu is then closed by hand, so that no popup is left open when the host goes.
    menu->menu()->actions().first()->trigger();
    QCOMPARE(chosen, 1);
    menu->menu()->close();
}

void TestNavigationWrappers::badgePaintsTintedRoundedSquare()
{
    const ui::NamedColor tint = ui::NamedColor::fixed(QColor(0x30, 0x80, 0xE0));
    MaybeSystemImageBadge badge(QStringLiteral("bell"), tint);
    badge.resize(badge.sizeHint());
    QCOMPARE(badge.size(), QSize(24, 24));
    const QImage image = grabView(badge, Appearance::light);
    // Near the top the tint is lightened, near the bottom darkened; the corner is cut by the rounding.
    const QColor top = image.pixelColor(12, 1);
    // Both samples lie in the middle column, one pixel in from the edge of the 24 high badge,
    // clear of the rounded corners.
    const QColor bottom = image.pixelColor(12, 22);
    QVERIFY(!colorsMatch(image.pixelColor(0, 0), top, 40));
    QVERIFY2(top.lightness() > QColor(0x30, 0x80, 0xE0).lightness(), qPrintable(top.name()));
    // Held against the top sample and not the tint, so this checks the direction of the shading.
    QVERIFY2(bottom.lightness() < top.lightness(), qPrintable(bottom.name()));
    saveScreenshot(badge, QStringLiteral("badge"));
}

// Draws five kinds of scene in the row's appearance and saves them under fixed names. It compares
// no pixels, so a change in looks shows up only in the saved pictures.
void TestNavigationWrappers::screenshots()
{
    QFETCH(Appearance, appearance);
    Chrome chrome;
    Form form(chrome);
    grabView(form.window, appearance);
    saveScreenshot(form.window, QStringLiteral("form-sheet"));

    // A second form on the same Chrome: the two share the app state, theme and clock, but each has
    // its own window and counters.
    Form disabled(chrome, false, true);
    grabView(disabled.window, appearance);
    saveScreenshot(disabled.window, QStringLiteral("form-sheet-disabled-primary"));

    test::Host sheet(QSize(450, 300), DSCard());
    auto* wrapper = new SheetNavigationWrapper(
        chrome.time.animator, chrome.appState(), [] {}, new Block(QSize(300, 300), DSBackground()), &sheet);
    wrapper->setGeometry(sheet.rect());
    grabView(sheet, appearance);
    saveScreenshot(sheet, QStringLiteral("sheet-wrapper"));

    using C = SimpleNavigationWrapper::ContentVariant;
    test::Host page(QSize(640, 400));
    auto* simple = new SimpleNavigationWrapper(
        {V::strict, V::strict, C::string(QStringLiteral("$select_category")),
         C::button(QStringLiteral("$open_changelog"), [] {}),
         C::button(
             QStringLiteral("$day"), [] {}, true),
         C::string(QStringLiteral("$month")), new Block(QSize(200, 100), DSCard())},
        &page);
    simple->setGeometry(page.rect());
    grabView(page, appearance);
    saveScreenshot(page, QStringLiteral("simple-wrapper"));

    test::Host menuHost(QSize(200, 80));
    // A menu without actions is enough here, as only the label and the trigger are drawn and
    // nothing is opened.
    auto* menu = new NormalizedMenu({new Block(QSize(160, 40), DSCard()), [] {}, {}}, &menuHost);
    menu->setGeometry(20, 20, 160, 40);
    grabView(menuHost, appearance);
    saveScreenshot(menuHost, QStringLiteral("normalized-menu"));

    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    QList<DividedChild> rows;
    for (int i = 0; i < 3; ++i)
        rows << DividedChild{new Block(QSize(200, 32), DSCard())};
    divided(*layout, rows);
    test::Backdrop backdrop(list);
    grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("divided"));
}

QTEST_MAIN(TestNavigationWrappers)
#include "test_navigationwrappers.moc"
