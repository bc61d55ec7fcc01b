/*
 * Exercises the analytics pane and period pickers, their tiles, the tile group and the corner
 * positioning as real widgets, by clicking, hovering and reading back pixels. Tests of a picker or
 * a tile start from a fixture that joins temporary defaults, a set clock and an animator on
 * virtual time, so dates and animation steps come out the same on each run. Defaults are written
 * first, then the menu is created from them, then the widgets are built over the menu. Results are
 * read from three places: the menu's properties, the stored keys and the grabbed image. Tests with
 * a `_data` partner run once per row of its table.
 */
#include "app/analytics/AnalyticsMenu.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/settings/PrefKey.h"
#include "app/settings/SessionNotification.h"
#include "gui/analytics/CalendarOrTimelinePicker.h"
#include "gui/analytics/DayWeekMonthPickerMac.h"
#include "gui/analytics/DayWeekMonthPickeriOS.h"
#include "gui/analytics/MenuItem.h"
#include "gui/analytics/MenuItemGroup.h"
#include "gui/analytics/OverviewOrTimelinePicker.h"
#include "gui/analytics/PositionViewOn.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Icons.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TransitionSlot.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

// Lets the position enum travel through QVariant as a column of the test table. The macro has to
// stand outside any namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(kairu::PositionViewOn::Position)

namespace {

// The analytics menu over fresh defaults, on virtual time, 10 March 2025 mid-afternoon.
struct MenuFixture : test::VirtualAnimator
{
    // A test declares the fixture before its widgets, so that these are destroyed first, while the
    // menu and animator they were given still exist. Passing true makes hover changes land at once
    // instead of running over virtual time.
    explicit MenuFixture(bool disableAnimation = false) : test::VirtualAnimator(disableAnimation)
    {
        // The seven-day period ending on this day starts on 6 March, which the custom period test
        // relies on.
        clock.set(QDateTime(QDate(2025, 3, 12), QTime(15, 0)));
        // Parks the pointer far from the test windows, so that no tile is hovered until a test
        // moves the pointer there.
        QCursor::setPos(QPoint(5000, 5000));
    }
    AnalyticsMenu& menu()
    {
        // Created on the first call, not with the fixture, so a test can put values in `defaults`
        // beforehand and have the menu start from them. Later calls return the same menu.
        if (!m_menu)
            m_menu = std::make_unique<AnalyticsMenu>(defaults, clock, SessionNotification::shared());
        return *m_menu;
    }

    // The order of these members matters: `defaults` takes its path from `dir`, so `dir` must be
    // constructed first. Destruction runs the other way round: the menu goes first, then this
    // reference to the defaults, then the directory with its file.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));

private:
    std::unique_ptr<AnalyticsMenu> m_menu;
};

// A window in the highlight colour around `view`, with room for what it paints past its edges.
class Stage : public QWidget
{
public:
    // Becomes the parent of `view` and so deletes it, which means the view must be made with new.
    // `at` is the margin on all four sides: a 52 by 52 tile at the default 40 gives a window of
    // 132 by 132.
    explicit Stage(QWidget* view, QPoint at = QPoint(40, 40))
    {
        view->setParent(this);
        view->move(at);
        view->resize(view->sizeHint());
        resize(view->width() + 2 * at.x(), view->height() + 2 * at.y());
    }

    // Must succeed before `pointAt` is used, because the native window that receives the mouse
    // moves exists only once the stage is shown.
    bool showExposed()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }
    // Moves the pointer over `at` of `widget` by way of the stage's corner, so the move always counts.
    void pointAt(QWidget* widget, QPoint at)
    {
        QTest::mouseMove(windowHandle(), QPoint(1, 1));
        // `at` is in the widget's own coordinates, while the event goes to the window, so it is
        // mapped first: (26, 26) of a tile placed at (40, 40) becomes (66, 66).
        QTest::mouseMove(windowHandle(), widget->mapTo(this, at));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
    }
};

// Pure red behind everything, so what a panel lets through or darkens shows.
class RedStage : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Names the lit entries in picker order, by icon where there is one and by rendered text
// otherwise. This is why the custom period shows up as "CUSTOM" among symbol names. An empty list
// means that nothing is lit.
QStringList active(const QList<MenuItem*>& items)
{
    QStringList texts;
    for (MenuItem* item : items)
        if (item->isActive())
            texts << (item->iconName().isEmpty() ? item->renderedText() : item->iconName());
    return texts;
}

// The opaque colour seen when `over` is laid on `under` at strength `alpha`, worked out per
// channel and rounded. With 255 under 205 at 0.4 the result is 153 + 82 = 235. The alpha channels
// of the two colours themselves are ignored.
QColor mixed(const QColor& under, const QColor& over, double alpha)
{
    const auto mix = [alpha](int u, int o) { return int(std::lround(u * (1 - alpha) + o * alpha)); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}

} // namespace

class TestHeaderPickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other tests, and a failure here keeps them from running at
    // all.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void insertionRule_data();
    void insertionRule();
    void paneClicksAssignAndStore_data();
    void paneClicksAssignAndStore();
    void activePeriodEntry_data();
    void activePeriodEntry();
    void periodClickBringsThePagerBack();
    void periodPickerLayout();
    void itemGeometry_data();
    void itemGeometry();
    void hoverLightsTheGlyphOnly_data();
    void hoverLightsTheGlyphOnly();
    void hoverFollowsTheSpring();
    void hoverOutlastsOtherChanges();
    void groupCornersAndShadows();
    void positionViewOn_data();
    void positionViewOn();
    void periodSymbolsAreOurs();
    void screenshots_data();
    void screenshots();
};

void TestHeaderPickers::insertionRule_data()
{
    QTest::addColumn<int>("picker"); // 0: overview or timeline, 1: calendar or overview
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("afterwards");
    // An invalid QVariant stands for a key that is left unset, as opposed to one holding an empty
    // or zero value.
    const QVariant nothing;
    QTest::newRow("overview/timeline, nothing stored") << 0 << nothing << "Overview";
    // An integer under a key that otherwise holds pane names. The menu reads it as the text "0",
    // which matches no pane, so both pickers fall back to Overview.
    QTest::newRow("overview/timeline, first-run index 0") << 0 << QVariant(qint64(0)) << "Overview";
    QTest::newRow("overview/timeline, Timeline") << 0 << QVariant("Timeline") << "Timeline";
    QTest::newRow("overview/timeline, Overview") << 0 << QVariant("Overview") << "Overview";
    QTest::newRow("overview/timeline, Calendar") << 0 << QVariant("Calendar") << "Overview";
    // The one row where nothing gets written: the menu's default, Calendar, is an entry of this
    // picker, so the rule has nothing to replace.
    QTest::newRow("calendar/overview, nothing stored") << 1 << nothing << "Calendar";
    QTest::newRow("calendar/overview, first-run index 0") << 1 << QVariant(qint64(0)) << "Overview";
    QTest::newRow("calendar/overview, Timeline") << 1 << QVariant("Timeline") << "Overview";
    QTest::newRow("calendar/overview, Overview") << 1 << QVariant("Overview") << "Overview";
}

// Through the slot's insertion hook: the rule runs when the picker is put in, and again at each insertion.
void TestHeaderPickers::insertionRule()
{
    QFETCH(int, picker);
    QFETCH(QVariant, stored);
    QFETCH(QString, afterwards);
    MenuFixture f;
    // The type of the variant decides how the value is stored, so the index 0 goes in as an
    // integer and not as the string "0".
    if (stored.typeId() == QMetaType::LongLong)
        f.defaults->setInteger(PrefKey::analyticsSelectedIndex, stored.toLongLong());
    else if (stored.isValid())
        f.defaults->setString(PrefKey::analyticsSelectedIndex, stored.toString());
    AnalyticsMenu& menu = f.menu();
    // Before any picker is inserted the menu reports the stored value unchanged, even one no
    // picker offers, and Calendar when the key is unset.
    QCOMPARE(menu.selectedAnalyticsView(), stored.isValid() ? stored.toString() : u"Calendar"_qs);

    ui::TransitionSlot slot(f.animator);
    const auto content = [&] {
        return picker == 0 ? OverviewOrTimelinePicker::content(f.animator, menu)
                           : CalendarOrTimelinePicker::content(f.animator, menu);
    };
    slot.setContent(content());
    QCOMPARE(menu.selectedAnalyticsView(), afterwards);
    // A replaced value must reach the defaults as well as the menu. Only the row with nothing
    // stored that stays on Calendar expects the key to be still missing, which `value_or` turns
    // into an empty string.
    QCOMPARE(f.defaults->stringForKey(PrefKey::analyticsSelectedIndex).value_or(QString()),
             stored.isValid() || afterwards != "Calendar" ? afterwards : QString());
    auto* shown = qobject_cast<PanePicker*>(slot.currentWidget());
    QVERIFY(shown);
    // Exactly one entry is lit, which would fail if the menu were left on a value the picker has
    // no entry for.
    QCOMPARE(active(shown->items()).size(), 1);

    // Out and in again: a pane selected meanwhile that the picker lacks gives way once more.
    slot.clear();
    menu.setSelectedAnalyticsView(u"Timeline"_qs);
    // With the slot empty no picker corrects the menu, so it can hold a pane the next one lacks:
    // Calendar for picker 0, Timeline for picker 1. The second insertion then has to bring it to
    // Overview.
    menu.setSelectedAnalyticsView(picker == 0 ? u"Calendar"_qs : u"Timeline"_qs);
    slot.setContent(content());
    QCOMPARE(menu.selectedAnalyticsView(), u"Overview"_qs);
}

void TestHeaderPickers::paneClicksAssignAndStore_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("selected");
    // Clicking the lit entry must still assign: the change signal fires and the key is written
    // even though the value stays the same.
    QTest::newRow("the active entry again") << 0 << "Overview";
    QTest::newRow("the other entry") << 1 << "Timeline";
}

void TestHeaderPickers::paneClicksAssignAndStore()
{
    QFETCH(int, entry);
    QFETCH(QString, selected);
    MenuFixture f;
    f.defaults->setString(PrefKey::analyticsSelectedIndex, u"Overview"_qs);
    AnalyticsMenu& menu = f.menu();
    OverviewOrTimelinePicker picker(f.animator, menu);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // Attached after the picker is built, so that only what the click causes is counted.
    QSignalSpy assignments(&menu, &AnalyticsMenu::selectedAnalyticsViewChanged);
    // With the key gone, finding the value there afterwards proves that the click wrote it.
    // Otherwise the row that selects Overview again would pass on the value stored at the start.
    f.defaults->removeObject(PrefKey::analyticsSelectedIndex);

    // A click anywhere on the tile, its margin included.
    QTest::mouseClick(picker.items()[entry], Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(assignments.size(), 1);
    QCOMPARE(menu.selectedAnalyticsView(), selected);
    QCOMPARE(f.defaults->stringForKey(PrefKey::analyticsSelectedIndex), std::optional<QString>(selected));
    QCOMPARE(picker.items()[entry]->isActive(), true);
    // The picker has two entries, so `1 - entry` is the one not clicked.
    QCOMPARE(picker.items()[1 - entry]->isActive(), false);
}

void TestHeaderPickers::activePeriodEntry_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("lit");
    QTest::newRow("daily") << "Day" << QStringList{"01.square.fill"};
    QTest::newRow("monthly") << "Month" << QStringList{"30.square.fill"};
    QTest::newRow("seven days") << "Custom:7" << QStringList{"CUSTOM"};
    // A custom period lights the custom entry only when it is seven days long; fourteen days match
    // no entry, so the list is empty.
    QTest::newRow("fourteen days") << "Custom:14" << QStringList{};
}

void TestHeaderPickers::activePeriodEntry()
{
    QFETCH(QString, range);
    QFETCH(QStringList, lit);
    MenuFixture f;
    AnalyticsMenu& menu = f.menu();
    DayWeekMonthPickerMac mac(f.animator, menu);
    DayWeekMonthPickeriOS iOS(f.animator, menu);
    // Set after both pickers exist, so the test covers how they follow a change in the menu and
    // not just their state at construction.
    menu.setAnalyticsDateRange(AnalyticsDateRange::fromRawValue(range));
    QCOMPARE(active(mac.items()), lit);
    QCOMPARE(active(iOS.items()), lit);
}

void TestHeaderPickers::periodClickBringsThePagerBack()
{
    MenuFixture f;
    AnalyticsMenu& menu = f.menu();
    // The week is already the selected period, so the click on its entry below changes no range.
    // What it must do is move the pager from two weeks back to the current week.
    menu.setAnalyticsDateRange(AnalyticsDateRange::weekly());
    DayWeekMonthPickerMac picker(f.animator, menu);
    picker.resize(picker.sizeHint().width(), 500);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    const QDateTime thisWeek = menu.WeekSlideShow().selectedDate();
    menu.WeekSlideShow().onPrevClick();
    menu.WeekSlideShow().onPrevClick();
    QVERIFY(menu.WeekSlideShow().selectedDate() < thisWeek);
    // Cleared so that "Week" can only be there again if the click on the already selected period
    // stored it.
    f.defaults->removeObject(PrefKey::analyticsSummaryView);

    QTest::mouseClick(picker.items()[1], Qt::LeftButton, {}, QPoint(26, 26));
    QCOMPARE(menu.selectedAnalyticsDateRange(), AnalyticsDateRange::weekly());
    QCOMPARE(menu.WeekSlideShow().selectedDate(), thisWeek);
    QCOMPARE(f.defaults->stringForKey(PrefKey::analyticsSummaryView), std::optional<QString>(u"Week"_qs));

    // Custom: the seven days that end today.
    QTest::mouseClick(picker.items()[3], Qt::LeftButton, {}, QPoint(26, 26));
    QCOMPARE(menu.selectedAnalyticsDateRange(), AnalyticsDateRange::custom(7));
    // Counting today, 12 March, seven days reach back to the 6th, and the pager's date is the
    // midnight that starts that day.
    QCOMPARE(menu.CustomSlideShow().selectedDate(), QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
}

void TestHeaderPickers::periodPickerLayout()
{
    MenuFixture f;
    DayWeekMonthPickerMac picker(f.animator, f.menu());
    picker.resize(picker.sizeHint().width(), 500);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // A column of 52-point tiles from 80 points down, the separator along the trailing edge.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(picker.items()[i]->geometry(), QRect(0, 80 + 52 * i, 52, 52));
    // 52 points of tile and 1 point of separator, which makes x = 52 the separator's column in the
    // pixel check.
    QCOMPARE(picker.width(), 53);
    // 368 in all: the four tiles take 208, with 80 free above and below. The picker is shown at
    // 500, so the tiles are seen to stay at the top instead of spreading out.
    QCOMPARE(picker.sizeHint().height(), 80 + 4 * 52 + 80);
    const QImage image = grabView(picker, Appearance::light);
    // The tiles cover y from 80 to 288, so the points at 40 and 400 hit bare rail. `checkPixels`
    // gives back a text that is empty when all the points match.
    const QString failures =
        checkPixels(image, {{"separator", QPoint(52, 250), DSLineSeparator().resolved(false)},
                            {"rail below the entries", QPoint(26, 400), DSHighlight().resolved(false)},
                            {"rail above the entries", QPoint(26, 40), DSHighlight().resolved(false)}});
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

void TestHeaderPickers::itemGeometry_data()
{
    // The first four columns are the arguments of `menuItemGeometry` and the last three what is
    // expected. An icon side of 0 means that no asset icon is laid out, as in the rows that prefer
    // text.
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("preferText");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("symbolShown");
    QTest::addColumn<qreal>("iconSide");
    QTest::addColumn<qreal>("dotOffset");
    QTest::newRow("asset icon") << "calendar"
                                << "CAL" << false << false << false << 22.0 << 8.0;
    QTest::newRow("compact asset icon") << "calendar"
                                        << "CAL" << false << true << false << 8.0 << 8.0;
    QTest::newRow("symbol over text") << "07.square.fill"
                                      << "WEEK" << true << false << true << 0.0 << 6.0;
    QTest::newRow("symbol over text, compact") << "07.square.fill"
                                               << "WEEK" << true << true << true << 0.0 << 6.0;
    QTest::newRow("no symbol: the text alone") << ""
                                               << "CUSTOM" << true << true << false << 0.0 << 6.0;
}

void TestHeaderPickers::itemGeometry()
{
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(bool, preferText);
    QFETCH(bool, compact);
    QFETCH(bool, symbolShown);
    QFETCH(qreal, iconSide);
    QFETCH(qreal, dotOffset);
    const MenuItemGeometry g = menuItemGeometry(icon, text, preferText, compact);
    const QRectF tile(0, 0, 52, 52);
    QCOMPARE(g.glyph.center(), tile.center());
    QCOMPARE(g.icon.width(), iconSide);
    QCOMPARE(g.symbol.isEmpty(), !symbolShown);
    QCOMPARE(g.text.isEmpty(), !preferText);
    if (symbolShown) {
        // These are QRectF, whose bottom is top plus height, so the difference is the true gap of
        // 4 points. With QRect it would be one off.
        QCOMPARE(g.text.top() - g.symbol.bottom(), 4.0);
        QCOMPARE(g.symbol.top(), g.glyph.top());
    } else if (preferText) {
        // Without a symbol there is nothing to stack, and the text gets the whole glyph area.
        QCOMPARE(g.text, g.glyph);
    }
    // The dot sits centred at the glyph's bottom, moved down.
    QCOMPARE(g.dot.size(), QSizeF(4, 4));
    QCOMPARE(g.dot.center().x(), g.glyph.center().x());
    QCOMPARE(g.dot.bottom(), g.glyph.bottom() + dotOffset);
    // With text, `compact` changes nothing.
    if (preferText) {
        // Only the glyph, symbol and text are compared with `compact` flipped.
        const MenuItemGeometry other = menuItemGeometry(icon, text, preferText, !compact);
        QCOMPARE(other.glyph, g.glyph);
        QCOMPARE(other.symbol, g.symbol);
        QCOMPARE(other.text, g.text);
    }
}

void TestHeaderPickers::hoverLightsTheGlyphOnly_data()
{
    QTest::addColumn<bool>("isActive");
    QTest::addColumn<bool>("overGlyph");
    QTest::addColumn<bool>("lit");
    QTest::newRow("inactive, over the glyph") << false << true << true;
    QTest::newRow("inactive, over the margin") << false << false << false;
    // Here the tile is hovered but must not look it: the active colour wins over the hover tint.
    QTest::newRow("active, over the glyph") << true << true << false;
}

void TestHeaderPickers::hoverLightsTheGlyphOnly()
{
    QFETCH(bool, isActive);
    QFETCH(bool, overGlyph);
    QFETCH(bool, lit);
    MenuFixture f(true);
    auto* item = new MenuItem(f.animator, false, u"calendar"_qs, u"CAL"_qs, isActive, false, false);
    Stage stage(item);
    QVERIFY(stage.showExposed());
    stage.pointAt(item, overGlyph ? QPoint(26, 26) : QPoint(4, 4));
    // The hover arrives through the event loop, so it is waited for. Over the margin there is no
    // change to wait for.
    if (overGlyph)
        QTRY_VERIFY(item->isHovered());
    QCOMPARE(item->isHovered(), overGlyph);
    const QColor highlight = DSHighlight().resolved(false);
    const QColor background = DSBackground().resolved(false);
    // An active tile is plain light gray, a hovered one light gray at 0.4 over the stage's
    // background, and an idle one shows the highlight.
    const QColor expected = isActive ? DSLightGray().resolved(false)
                            : lit    ? mixed(background, DSLightGray().resolved(false), 0.4)
                                     : highlight;
    const QImage image = grabView(stage, Appearance::light);
    // Read at (2, 2), in the tile's margin: the pointer has to be over the glyph to start the
    // hover, but the tint covers the tile out to here.
    QVERIFY(colorsMatch(image.pixelColor(item->mapTo(&stage, QPoint(2, 2))), expected, 3));
}

// On the short spring: half-way at a fixed instant, there by half a second; at once with animation off.
void TestHeaderPickers::hoverFollowsTheSpring()
{
    for (bool disableAnimation : {false, true}) {
        MenuFixture f(disableAnimation);
        auto* item = new MenuItem(f.animator, false, u"list"_qs, u"TL"_qs, false, false, true);
        Stage stage(item);
        QVERIFY(stage.showExposed());
        stage.pointAt(item, QPoint(26, 26));
        QTRY_VERIFY(item->isHovered());
        if (disableAnimation) {
            QCOMPARE(item->hoverLevel(), 1.0);
            continue;
        }
        // Virtual time has not moved yet, so the level is still exactly 0 although the item
        // already counts as hovered.
        QCOMPARE(item->hoverLevel(), 0.0);
        f.scheduler.advance(80ms);
        const double early = item->hoverLevel();
        // The bounds are wide on purpose of the check: they tell a running animation from one that
        // has not started or has already jumped to its end, without fixing the spring's exact
        // curve.
        QVERIFY2(early > 0.2 && early < 0.95, qPrintable(QString::number(early)));
        f.scheduler.advance(600ms);
        QCOMPARE(item->hoverLevel(), 1.0);
    }
}

void TestHeaderPickers::hoverOutlastsOtherChanges()
{
    MenuFixture f(true);
    auto* item = new MenuItem(f.animator, false, u"bar-chart-2"_qs, u"OV"_qs, false, false, false);
    Stage stage(item);
    QVERIFY(stage.showExposed());
    stage.pointAt(item, QPoint(26, 26));
    QTRY_VERIFY(item->isHovered());
    // Switching the active state there and back, with the pointer left where it is, must not reset
    // the hover or its level.
    item->setActive(true);
    item->setActive(false);
    QVERIFY(item->isHovered());
    QCOMPARE(item->hoverLevel(), 1.0);
    // Made hovered, it starts lit.
    MenuItem hovered(f.animator, true, u"list"_qs, u"TL"_qs, false, false, false);
    QCOMPARE(hovered.hoverLevel(), 1.0);
}

void TestHeaderPickers::groupCornersAndShadows()
{
    MenuFixture f;
    RedStage stage;
    auto* content = new QWidget;
    content->setFixedSize(104, 52);
    auto* group = new MenuItemGroup(content, &stage);
    group->setGeometry(40, 40, 104, 52);
    // The group's 104 by 52 plus 40 on each side, which leaves room for the shadows to fade out
    // before the window's edge.
    stage.resize(184, 132);
    stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    const QImage image = grabView(stage, Appearance::light);
    // Inside: the highlight. The corner pixel is cut away by the mask: the red behind, under the shadows.
    QVERIFY(colorsMatch(image.pixelColor(92, 66), DSHighlight().resolved(false), 2));
    // The top left pixel of the group. The shadows may darken the red here, so the check asks for
    // red well above green instead of an exact colour.
    const QColor corner = image.pixelColor(40, 40);
    QVERIFY2(corner.red() > corner.green() + 100, qPrintable(corner.name()));
    // Shadows: darker than the red right outside the edge, fading with distance, gone far out.
    const QColor near = image.pixelColor(92, 38);
    // The group's top edge is at y = 40, so `near` is 2 pixels above it, `far` 20 and the last
    // check 40. A dark shadow over pure red lowers the red channel and leaves green near 0, so red
    // alone measures its strength.
    const QColor far = image.pixelColor(92, 20);
    QVERIFY2(near.red() < 235 && near.green() < 10, qPrintable(near.name()));
    QVERIFY2(far.red() > near.red() && far.red() < 255, qPrintable(far.name()));
    QCOMPARE(image.pixelColor(92, 0), QColor(Qt::red));
}

void TestHeaderPickers::positionViewOn_data()
{
    QTest::addColumn<PositionViewOn::Position>("position");
    QTest::addColumn<QRect>("expected");
    // The content keeps its fixed 50 by 30 and sits 24 from the side and the bottom of the 400 by
    // 300 view: at (24, 246) here and at (326, 246) on the right.
    QTest::newRow("left bottom") << PositionViewOn::Position::leftBottom << QRect(24, 300 - 24 - 30, 50, 30);
    QTest::newRow("right bottom") << PositionViewOn::Position::rightBottom
                                  << QRect(400 - 24 - 50, 300 - 24 - 30, 50, 30);
}

void TestHeaderPickers::positionViewOn()
{
    QFETCH(PositionViewOn::Position, position);
    QFETCH(QRect, expected);
    auto* content = new QWidget;
    content->setFixedSize(50, 30);
    PositionViewOn view(position, content);
    // Much larger than the content, so that a view which stretched or centred it would give a
    // different rectangle.
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(content->geometry(), expected);
}

void TestHeaderPickers::periodSymbolsAreOurs()
{
    for (const QString& name : {u"01.square.fill"_qs, u"07.square.fill"_qs, u"30.square.fill"_qs}) {
        QVERIFY2(!ui::Icons::symbolFile(name).isEmpty(), qPrintable(name));
        // A filled square with its number cut out: solid at the edge, clear inside a stroke of a digit.
        const QImage picture = ui::Icons::symbol(name, 48, 1, Qt::black).toImage();
        // Near the top in the middle, above the digits, where the square must be fully opaque.
        QCOMPARE(picture.pixelColor(24, 8).alpha(), 255);
        QVERIFY(picture.pixelColor(4, 4).alpha() < 128); // the rounded corner
        int clear = 0;
        for (int y = 16; y < 32; ++y)
            for (int x = 12; x < 36; ++x)
                clear += picture.pixelColor(x, y).alpha() == 0 ? 1 : 0;
        // The scanned box is 24 by 16, or 384 pixels. Only fully transparent ones are counted, so
        // the soft edges of the digits do not help to reach the 40.
        QVERIFY2(clear > 40, qPrintable(name));
    }
}

void TestHeaderPickers::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

void TestHeaderPickers::screenshots()
{
    QFETCH(Appearance, appearance);
    // Animation is off, so a tile has its final hover look as soon as it reports being hovered,
    // and the pictures do not depend on timing.
    MenuFixture f(true);
    f.defaults->setString(PrefKey::analyticsSelectedIndex, u"Overview"_qs);
    AnalyticsMenu& menu = f.menu();

    auto* overview = new OverviewOrTimelinePicker(f.animator, menu);
    Stage overviewStage(overview);
    QVERIFY(overviewStage.showExposed());
    overviewStage.pointAt(overview->items()[1], QPoint(26, 26));
    QTRY_VERIFY(overview->items()[1]->isHovered());
    // The returned image is not needed here, but the call is: it is the only one that is told the
    // appearance, as `saveScreenshot` gets just the stage and a name.
    grabView(overviewStage, appearance);
    saveScreenshot(overviewStage, u"overview-or-timeline"_qs);

    auto* calendar = new CalendarOrTimelinePicker(f.animator, menu);
    Stage calendarStage(calendar);
    QVERIFY(calendarStage.showExposed());
    calendarStage.pointAt(calendar->items()[1], QPoint(26, 26));
    QTRY_VERIFY(calendar->items()[1]->isHovered());
    grabView(calendarStage, appearance);
    saveScreenshot(calendarStage, u"calendar-or-overview"_qs);

    menu.setAnalyticsDateRange(AnalyticsDateRange::weekly());
    auto* mac = new DayWeekMonthPickerMac(f.animator, menu);
    // Stage resizes its view to the size hint, 368 high, but the fixed height holds it at 400, so
    // the picture also shows rail below the last entry's usual space.
    mac->setFixedHeight(400);
    // No margin, so the rail fills the window from edge to edge.
    Stage macStage(mac, QPoint(0, 0));
    QVERIFY(macStage.showExposed());
    macStage.pointAt(mac->items()[2], QPoint(26, 26));
    QTRY_VERIFY(mac->items()[2]->isHovered());
    grabView(macStage, appearance);
    saveScreenshot(macStage, u"period-rail"_qs);

    auto* iOS = new DayWeekMonthPickeriOS(f.animator, menu);
    Stage iOSStage(iOS);
    QVERIFY(iOSStage.showExposed());
    iOSStage.pointAt(iOS->items()[0], QPoint(26, 26));
    QTRY_VERIFY(iOS->items()[0]->isHovered());
    // Kept, unlike the earlier grabs, because the checks below read the active tile from it.
    const QImage row = grabView(iOSStage, appearance);
    saveScreenshot(iOSStage, u"period-row"_qs);
    // The week's entry is the active one: darker tile, dot under the glyph.
    MenuItem* week = iOS->items()[1];
    QVERIFY(colorsMatch(row.pixelColor(week->mapTo(&iOSStage, QPoint(2, 2))),
                        DSLightGray().resolved(appearance == Appearance::dark), 3));
    // The dot is only 4 points across and its centre is rounded to a whole point, so the pixel may
    // take in some of the tile's colour. The tolerance is therefore 24 and not 3.
    QVERIFY(colorsMatch(row.pixelColor(week->mapTo(&iOSStage, week->parts().dot.center().toPoint())),
                        DSDarkGray().resolved(appearance == Appearance::dark), 24));
}

// Provides `main` with the QApplication that widgets need. The moc output has to be included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestHeaderPickers)
#include "test_headerpickers.moc"
