/*
 * Tests the two kinds of menu entry, the rail's MainMenuItem and the tab bar's TabBarItem, mostly
 * through their common type MenuEntry. One test checks the numbers from menuEntryGeometry();
 * others use the same function to find the icon or dot in a rendered picture and then compare
 * pixels. Entries run on a virtual clock, so an effect is either checked with no time passed or
 * after the clock was moved past its animation.
 */
#include "MenuFixture.h"

#include "gui/main/MainMenuItem.h"
#include "gui/main/TabBarItem.h"
#include "platform/ui/Layer.h"

#include <QHBoxLayout>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;
using M = MainMenuSelector;

namespace {

// The colour is fixed rather than dependent on the appearance, so screenshots() can expect the
// same accent in light and dark.
const ui::NamedColor red = ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43));

// The entry is handed the clock's animator, so callers declare the clock first and it is destroyed
// last.
std::unique_ptr<MenuEntry> makeEntry(test::VirtualAnimator& time, bool tabBar, MenuItemModel model)
{
    if (tabBar)
        return std::make_unique<TabBarItem>(time.animator, std::move(model));
    return std::make_unique<MainMenuItem>(time.animator, std::move(model));
}

} // namespace

class TestMenuEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void geometry_data();
    void geometry();
    void dotShowsAtOnceAndKeepsItsPlace_data();
    void dotShowsAtOnceAndKeepsItsPlace();
    void payloadsShareTheIcon_data();
    void payloadsShareTheIcon();
    void clickAnywhereRunsTheActionOnce_data();
    void clickAnywhereRunsTheActionOnce();
    void disabledEntryIsGreyedWithoutHover_data();
    void disabledEntryIsGreyedWithoutHover();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestMenuEntries::geometry_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("iconSide");
    QTest::addColumn<QRectF>("icon");
    // For the rail entry the icon starts at (48 - 18) / 2 = 15 and ends at 33. The dot is centred
    // at (48 - 4) / 2 = 22, with its top at 33 - 4 + 8 = 37.
    QTest::addColumn<QRectF>("dot");
    // The dot's square sits on the icon's bottom edge, then 8 points lower: its top 4 points below the icon.
    QTest::newRow("rail entry") << QSizeF(48, 48) << MainMenuItem::iconSize << QRectF(15, 15, 18, 18)
                                << QRectF(22, 37, 4, 4);
    // The same sums for a wide button: the icon is at (130 - 20) / 2 = 55 and (48 - 20) / 2 = 14,
    // the dot at (130 - 4) / 2 = 63 and 34 - 4 + 8 = 38.
    QTest::newRow("tab bar button") << QSizeF(130, 48) << TabBarItem::iconSize << QRectF(55, 14, 20, 20)
                                    << QRectF(63, 38, 4, 4);
}

void TestMenuEntries::geometry()
{
    QFETCH(QSizeF, size);
    QFETCH(qreal, iconSide);
    QFETCH(QRectF, icon);
    QFETCH(QRectF, dot);
    const MenuEntryGeometry g = menuEntryGeometry(size, iconSide);
    QCOMPARE(g.icon, icon);
    QCOMPARE(g.dot, dot);
}

void TestMenuEntries::dotShowsAtOnceAndKeepsItsPlace_data()
{
    QTest::addColumn<bool>("tabBar");
    QTest::newRow("rail entry") << false;
    QTest::newRow("tab bar button") << true;
}

void TestMenuEntries::dotShowsAtOnceAndKeepsItsPlace()
{
    QFETCH(bool, tabBar);
    test::VirtualAnimator time;
    auto entry = makeEntry(time, tabBar, {.menu = M::Calendar(), .color = red});
    entry->resize(120, 48);
    // The geometry depends on the size and the icon's side, so this comparison fails if becoming
    // active changes either of them.
    const QRectF iconBefore = menuEntryGeometry(entry->size(), entry->iconSide()).icon;
    QVERIFY(!test::showsDot(*entry));
    const QImage inactive = grabView(*entry, Appearance::light);

    // No time passes: the dot is there in the very next picture.
    entry->setModel({.menu = M::Calendar(), .color = red, .isActive = true});
    QVERIFY(test::showsDot(*entry));
    // Nothing may be left running, or the dot could still be on its way in.
    QVERIFY(!time.animator.isAnimating());
    QCOMPARE(menuEntryGeometry(entry->size(), entry->iconSide()).icon, iconBefore);
    // A running session changes nothing drawn.
    entry->setModel({.menu = M::Calendar(), .color = red, .isSession = true, .isActive = false});
    // The model is inactive again, so matching the first picture also shows that the dot vanished
    // without any time passing.
    QCOMPARE(grabView(*entry, Appearance::light), inactive);
    QCOMPARE(entry->sizeHint().height(), 48);
}

void TestMenuEntries::payloadsShareTheIcon_data()
{
    QTest::addColumn<MainMenuSelector>("plain");
    QTest::addColumn<MainMenuSelector>("withPayload");
    QTest::newRow("analytics") << M::Analytics() << M::Analytics(AnalyticsDateRange::custom(14));
    QTest::newRow("settings") << M::Settings() << M::Settings(PreferenceMenu::Window);
}

void TestMenuEntries::payloadsShareTheIcon()
{
    QFETCH(MainMenuSelector, plain);
    QFETCH(MainMenuSelector, withPayload);
    test::VirtualAnimator time;
    TabBarItem a(time.animator, {.menu = plain, .color = red});
    TabBarItem b(time.animator, {.menu = withPayload, .color = red});
    // Both buttons get the same size, since the pictures are compared as a whole.
    a.resize(60, 48);
    b.resize(60, 48);
    const QImage picture = grabView(a, Appearance::light);
    // Two blank pictures would be equal too, so the first must have something drawn.
    QVERIFY(coveredPixels(picture) > 0);
    QCOMPARE(grabView(b, Appearance::light), picture);
}

void TestMenuEntries::clickAnywhereRunsTheActionOnce_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("icon") << QPoint(100, 24);
    QTest::newRow("top left corner") << QPoint(1, 1);
    // The entry is 200 by 48, so its last pixel is (199, 47); this point lies one pixel inside,
    // like its counterpart at the top left.
    QTest::newRow("bottom right corner") << QPoint(198, 46);
}

void TestMenuEntries::clickAnywhereRunsTheActionOnce()
{
    QFETCH(QPoint, at);
    test::VirtualAnimator time;
    int clicks = 0;
    test::Host host(QSize(240, 80));
    // The action captures the counter by reference, so the counter is declared before the host
    // that holds the entry.
    auto* entry = host.place(new TabBarItem(time.animator, {.menu = M::Main(), .action = [&] { ++clicks; }}),
                             QPoint(20, 16), QSize(200, 48));
    QVERIFY(host.showExposed());
    QTest::mouseClick(entry, Qt::LeftButton, {}, at);
    QCOMPARE(clicks, 1);
    // Qt passes a mouse press that a widget ignores on to its parent. A count of 0 shows that the
    // entry kept it.
    QCOMPARE(host.presses, 0);
}

void TestMenuEntries::disabledEntryIsGreyedWithoutHover_data()
{
    QTest::addColumn<bool>("tabBar");
    QTest::newRow("rail entry") << false;
    QTest::newRow("tab bar button") << true;
}

// An entry that cannot act is greyed and does not answer the pointer; enabled again under the pointer, it
// does.
void TestMenuEntries::disabledEntryIsGreyedWithoutHover()
{
    QFETCH(bool, tabBar);
    test::VirtualAnimator time;
    test::Host host(QSize(140, 68));
    MenuEntry* entry = host.place(makeEntry(time, tabBar, {.menu = M::Calendar(), .color = red}).release(),
                                  QPoint(10, 10), QSize(120, 48));
    QVERIFY(host.showExposed());
    // The icon's rectangle is widened to whole pixels and moved by the entry's position, because
    // the pictures are taken of the host.
    const QRect icon =
        menuEntryGeometry(entry->size(), entry->iconSide()).icon.toAlignedRect().translated(entry->pos());
    // Returns the lowest grey value inside the icon, from 0 for black to 255 for white. Each call
    // takes a new picture, so it reflects the entry's state at that moment.
    const auto darkest = [&host, icon] {
        const QImage image = grabView(host, Appearance::light);
        int lightness = 255;
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x)
                lightness = std::min(lightness, qGray(image.pixel(x, y)));
        return lightness;
    };
    const int enabled = darkest();
    const QImage plain = grabView(host, Appearance::light);
    // Under the pointer an enabled entry darkens.
    host.pointTo({1, 1});
    host.pointTo(entry->geometry().center());
    time.scheduler.advance(1s);
    QVERIFY(entry->isHovered());
    QVERIFY(grabView(host, Appearance::light) != plain);

    // Disabled under the pointer: greyed, and the darkening goes.
    entry->setEnabled(false);
    time.scheduler.advance(1s);
    const QImage disabled = grabView(host, Appearance::light);
    // Greying must lift the icon's darkest pixel by more than 60 of 255 steps, which a slight
    // change in drawing would not reach.
    QVERIFY2(darkest() > enabled + 60, qPrintable(u"%1 against %2"_qs.arg(darkest()).arg(enabled)));
    // This point is inside the entry but away from the centred icon, so it shows the background
    // alone. It must match the picture taken before hovering.
    const QPoint background = entry->pos() + QPoint(6, 6);
    QCOMPARE(disabled.pixelColor(background), plain.pixelColor(background));
    // The pointer leaving and coming back changes nothing.
    host.pointTo({1, 1});
    host.pointTo(entry->geometry().center());
    time.scheduler.advance(1s);
    // The whole picture is compared here, so neither a hover background nor a change in the icon
    // can slip through.
    QCOMPARE(grabView(host, Appearance::light), disabled);
}

void TestMenuEntries::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<M> menus{M::Main(),    M::Calendar(), M::Analytics(),
                         M::Account(), M::Tutorial(), M::Settings()};
    for (const M& menu : menus)
        layout->addWidget(
            new TabBarItem(time.animator, {.menu = menu, .color = red, .isActive = menu == M::Main()}));
    auto* rail = new MainMenuItem(time.animator, {.menu = M::Scratchpad(), .color = red, .isActive = true});
    rail->setFixedWidth(48);
    layout->addWidget(rail);
    test::Backdrop backdrop(row, 12, 480);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("entries"));
    // The first button's dot in the accent, under its icon.
    auto* first = row->findChild<TabBarItem*>();
    // M::Main() was added first and is the active menu, so the first TabBarItem found is the one
    // with a dot. Its place is worked out from the size the layout gave the button.
    const QRectF dot = menuEntryGeometry(first->size(), first->iconSide()).dot;
    QCOMPARE(
        checkPixels(image, {{"dot", first->mapTo(&backdrop, dot.center().toPoint()), red.resolved(false)}}),
        QString());
}

QTEST_MAIN(TestMenuEntries)
#include "test_menuentries.moc"
