/*
 * Tests the selector at the bottom of a session page, which is either a bar of two icons or an
 * empty strip, depending on the variant and the number of panes. A click must write one of two
 * selections, the session pages' in activityMenu or the working pane's in the app state, and leave
 * the window's own page alone. SelectorWindow places the selector over a page of known colour, so
 * rendered pixels tell bar from page. Opacity changes on hover are stepped with the fixture's
 * virtual clock.
 */
#include "MenuFixture.h"

#include "gui/main/iOSMenuSelector.h"

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;
using Variant = iOSMenuSelector::Variant;
using M = MainMenuSelector;

Q_DECLARE_METATYPE(kairu::iOSMenuSelectorModel::Variant)

namespace {

// A dark page with the selector at its bottom, centred, as a session screen shows it.
struct SelectorWindow
{
    SelectorWindow(test::MenuFixture& f, Variant variant, bool doublePane)
    {
        selector =
            new iOSMenuSelector(f.time.animator, f.appState(), f.activityMenu, variant, doublePane, &window);
        window.resize(240, 100);
        // The selector is aligned to the window's bottom by its own size hint; an empty strip of
        // 24 points, for example, starts at y = 76.
        selector->setGeometry(0, 100 - selector->sizeHint().height(), 240, selector->sizeHint().height());
    }

    // Gives the point in window coordinates, as pointTo() takes it. The index must exist, so this
    // cannot be used with a variant that shows only the strip.
    QPoint entryCentre(int index) const
    {
        iOSMenuSelectorEntry* entry = selector->entries().at(index);
        return entry->mapTo(&window, entry->rect().center());
    }

    test::Host window{QSize(240, 100), ui::NamedColor::fixed(QColor(0x40, 0x60, 0x80))};
    iOSMenuSelector* selector;
};

// The values come in the order of the entries, so they can be compared with a plain list.
QList<double> opacities(const iOSMenuSelector& selector)
{
    QList<double> values;
    for (const iOSMenuSelectorEntry* entry : selector.entries())
        values << entry->currentIconOpacity();
    return values;
}

} // namespace

class TestMenuSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void barOrStrip_data();
    void barOrStrip();
    void clickWritesTheVariantsSelection_data();
    void clickWritesTheVariantsSelection();
    void hover_data();
    void hover();
    void entriesTakeNoFocus();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestMenuSelector::barOrStrip_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<bool>("doublePane");
    QTest::addColumn<int>("entries");
    QTest::newRow("working, one pane") << Variant::Working << false << 2;
    // The same variant as above: the second pane alone turns the bar into an empty strip.
    QTest::newRow("working, two panes") << Variant::Working << true << 0;
    QTest::newRow("scratchpad, two panes") << Variant::DoublepaneScratchpad << true << 2;
    QTest::newRow("main") << Variant::Main << false << 0;
    QTest::newRow("rest, two panes") << Variant::Rest << true << 0;
}

void TestMenuSelector::barOrStrip()
{
    QFETCH(Variant, variant);
    QFETCH(bool, doublePane);
    QFETCH(int, entries);
    test::MenuFixture f;
    SelectorWindow w(f, variant, doublePane);
    w.window.show();
    QCOMPARE(w.selector->entries().size(), entries);
    if (entries == 0) {
        // An empty strip that keeps the 24 points of bottom spacing.
        QVERIFY(!w.selector->bar()->isVisible());
        QCOMPARE(w.selector->sizeHint().height(), 24);
        const QImage image = grabView(w.window, Appearance::light);
        const QRect strip = w.selector->geometry();
        // The bar's grey must not appear anywhere in the strip, and its centre must show the
        // page's own colour.
        QVERIFY(!findColor(image, strip, QColor(38, 38, 38), 30));
        QCOMPARE(checkPixels(image, {{"strip", strip.center(), QColor(0x40, 0x60, 0x80)}}), QString());
        return;
    }
    QWidget* bar = w.selector->bar();
    // Two entries of 32 points with 16 at each end make a bar 96 points wide.
    QCOMPARE(bar->size(), QSize(16 + 32 * entries + 16, 44));
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so one more is taken
    // off to get the true gap.
    QCOMPARE(w.selector->height() - bar->geometry().bottom() - 1, 24);
    QCOMPARE(bar->x() + bar->width() / 2, w.selector->width() / 2);
    // Black under 15 % white, clipped to a capsule: the window shows past the rounded ends.
    const QImage image = grabView(w.window, Appearance::light);
    // White at 15 % over black gives 0.15 * 255, about 38. The first point is in the straight
    // middle of the top edge; (1, 1) is about 30 points from the centre of the rounded end at (22,
    // 22), beyond its radius of 22.
    const QPoint topLeft = bar->mapTo(&w.window, QPoint());
    QCOMPARE(checkPixels(image, {{"bar", topLeft + QPoint(bar->width() / 2, 2), QColor(38, 38, 38)},
                                 {"outside the capsule", topLeft + QPoint(1, 1), QColor(0x40, 0x60, 0x80)}}),
             QString());
}

void TestMenuSelector::clickWritesTheVariantsSelection_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<bool>("doublePane");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<M>("sessionPage");
    QTest::addColumn<M>("workingPane");
    // The working pane starts on the scratchpad.
    QTest::newRow("working: the scratchpad")
        << Variant::Working << false << 1 << M::Scratchpad() << M::Scratchpad();
    // Index 1 is the calendar in this variant but the scratchpad in the working one. In each row
    // the selection that is not written keeps its starting value.
    QTest::newRow("pane: the calendar")
        << Variant::DoublepaneScratchpad << true << 1 << M::Main() << M::Calendar();
}

void TestMenuSelector::clickWritesTheVariantsSelection()
{
    QFETCH(Variant, variant);
    QFETCH(bool, doublePane);
    QFETCH(int, clicked);
    QFETCH(M, sessionPage);
    QFETCH(M, workingPane);
    test::MenuFixture f;
    SelectorWindow w(f, variant, doublePane);
    QVERIFY(w.window.showExposed());
    test::click(w.selector->entries().at(clicked));
    QCOMPARE(f.activityMenu.activeMenu(), sessionPage);
    QCOMPARE(f.appState().doublePaneWorking(), workingPane);
    // The window's page stays.
    QCOMPARE(f.appState().activeMenu(), M::Main());
    QCOMPARE(f.navigations(), 0);
    // The clicked icon turns white with its dot; the other dims to 60 %.
    const iOSMenuSelectorEntry* picked = w.selector->entries().at(clicked);
    // With exactly two entries, 1 - clicked is the other one.
    const iOSMenuSelectorEntry* other = w.selector->entries().at(1 - clicked);
    QVERIFY(picked->isActive());
    // The clock has not been advanced, so both opacities must be right straight after the click.
    QCOMPARE(picked->currentIconOpacity(), 1.0);
    QVERIFY(!other->isActive());
    QCOMPARE(other->currentIconOpacity(), 0.6);
}

void TestMenuSelector::hover_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<int>("hovered");
    QTest::addColumn<double>("after100ms");
    QTest::addColumn<double>("settled");
    // The timer is the session pages' selection: it stays white; the scratchpad rises from 60 % to 80 %.
    QTest::newRow("inactive, animated") << false << 1 << 0.75 << 0.8;
    QTest::newRow("inactive, animation off") << true << 1 << 0.8 << 0.8;
    QTest::newRow("active") << false << 0 << 1.0 << 1.0;
}

void TestMenuSelector::hover()
{
    QFETCH(bool, disableAnimation);
    QFETCH(int, hovered);
    QFETCH(double, after100ms);
    QFETCH(double, settled);
    test::MenuFixture f(disableAnimation);
    SelectorWindow w(f, Variant::Working, false);
    QVERIFY(w.window.showExposed());
    // The pointer starts outside the entries, so the next move really enters one.
    w.window.pointTo({1, 1});
    w.window.pointTo(w.entryCentre(hovered));
    QCOMPARE(w.selector->hoveredItem(), std::optional(w.selector->entries().at(hovered)->menu()));
    const iOSMenuSelectorEntry* entry = w.selector->entries().at(hovered);
    // No time has passed yet. The opacity may be at its end value only if animation is off or the
    // entry is the active one, which stays at 1.0; otherwise it must not have arrived.
    QCOMPARE(entry->currentIconOpacity() == settled, disableAnimation || hovered == 0);
    f.time.scheduler.advance(100ms);
    // After 100 ms the rise from 0.6 to 0.8 should be about three quarters done. The tolerance
    // accepts 0.71 to 0.79, which excludes both ends of the animated case.
    QVERIFY2(std::abs(entry->currentIconOpacity() - after100ms) < 0.04,
             qPrintable(QString::number(entry->currentIconOpacity())));
    f.time.scheduler.advance(1s);
    QCOMPARE(entry->currentIconOpacity(), settled);
    // Leaving: back to rest.
    w.window.pointTo({1, 1});
    QCOMPARE(w.selector->hoveredItem(), std::nullopt);
    f.time.scheduler.advance(1s);
    // The timer at index 0 is active in every row of the table, so the result is the same
    // whichever entry was hovered.
    QCOMPARE(opacities(*w.selector), (QList<double>{1.0, 0.6}));
}

void TestMenuSelector::entriesTakeNoFocus()
{
    test::MenuFixture f;
    SelectorWindow w(f, Variant::Working, false);
    // A widget can hold focus only in an active window; without this the check below would pass
    // whatever the entry did.
    QVERIFY(test::showActive(w.window));
    for (iOSMenuSelectorEntry* entry : w.selector->entries()) {
        test::click(entry);
        QVERIFY(!entry->hasFocus());
        // The policy covers the Tab key as well, which the click does not test.
        QCOMPARE(entry->focusPolicy(), Qt::NoFocus);
    }
}

void TestMenuSelector::screenshots()
{
    QFETCH(Appearance, appearance);
    test::MenuFixture f;
    f.activityMenu.setActiveMenu(M::Scratchpad());
    SelectorWindow w(f, Variant::Working, false);
    const QImage image = grabView(w.window, appearance);
    saveScreenshot(w.window, QStringLiteral("selector"));
    // The active icon in white, its dot in white at 60 % over the bar.
    const iOSMenuSelectorEntry* active = w.selector->entries().at(1);
    // The icon is centred in the entry's 32 points of width, (32 - 16) / 2 = 8, and in the bar's
    // height of 44, (44 - 16) / 2 = 14.
    QVERIFY(findColor(image, QRect(active->mapTo(&w.window, QPoint(8, 14)), QSize(16, 16)), Qt::white, 10));
    // An alpha of 153 is 60 % of 255, so each channel comes to about 38 + 0.6 * (255 - 38) = 168.
    const QColor dot = test::blend(QColor(38, 38, 38), QColor(255, 255, 255, 153));
    QVERIFY(findColor(image, QRect(active->mapTo(&w.window, QPoint(14, 34)), QSize(4, 4)), dot, 12));
}

QTEST_MAIN(TestMenuSelector)
#include "test_menuselector.moc"
