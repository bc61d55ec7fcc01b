/*
 * Tests the week strip of day buttons together with the generator that holds the selected date,
 * plus the centred loading spinner. StripFixture joins a clock and scheduler on virtual time, a
 * mock project service, a generator and the strip; a test drives the strip by pointer or the
 * generator by calls, runs settle(), and then compares both sides. Settling matters because the
 * strip catches up through posted events and animations. Weekday names depend on a formatter made
 * once per process, so other locales are tested by starting this same executable again with
 * environment variables that main() and weekdaysOfThisLocale() read.
 */
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/design/Palette.h"
#include "app/settings/SessionNotification.h"
#include "app/store/ProjectService.h"
#include "gui/analytics/AnalyticsItemStyling.h"
#include "gui/analytics/CenteredActivityLoader.h"
#include "gui/analytics/DayItem.h"
#include "gui/analytics/DayWeekSelector.h"
#include "gui/design/Actionable.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/PagedView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// Set in a child run of this test: the locale the weekday formatter is made in.
constexpr char localeVariable[] = "KAIRU_TEST_LOCALE";
// Also set in a child run: the weekday captions it must find, Monday first and separated by
// commas.
constexpr char expectedVariable[] = "KAIRU_TEST_WEEKDAYS";

// Local time, at midnight unless an hour is given, which is the form in which the strip and the
// generator report their days.
QDateTime day(int year, int month, int dayOfMonth, int hour = 0)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0));
}

// A day strip over the daily generator on virtual time, in a window as wide as the strip.
struct StripFixture : test::VirtualAnimator
{
    // The members below are already initialised when this body runs, so defaults can be passed on
    // here. The clock is set before the generator and the strip are built on it, so both start
    // from the given moment.
    explicit StripFixture(const QDateTime& now, bool disableAnimation = false)
        : test::VirtualAnimator(disableAnimation)
    {
        clock.set(now);
        // Away from every window, so no day starts under the pointer.
        QCursor::setPos(QPoint(5000, 5000));
        projects = generateMockProjectService(scheduler, defaults);
        generator = std::make_unique<TimeSlideShowGenerator>(AnalyticsDateRange::daily(), clock);
        strip = std::make_unique<DayWeekSelector>(animator, clock, *projects, *generator);
        strip->resize(320, DayWeekSelector::stripHeight);
    }

    bool show()
    {
        strip->show();
        return QTest::qWaitForWindowExposed(strip.get());
    }
    // What waits for the event loop, then the animations to their ends.
    void settle()
    {
        // Posted events go first: what they start can then run to its end in the two virtual
        // seconds. The other way round, an animation begun by a posted event would still be at its
        // start when the test looks.
        QCoreApplication::sendPostedEvents(strip->pager());
        scheduler.advance(2s);
    }
    // The days of the week on show, in order.
    QList<DayItem*> shownItems() const
    {
        // The pager finds pages by key, so the current index is first turned into its key. Only
        // direct children of the page are taken, and they are sorted by x because child order need
        // not match the order on screen.
        QWidget* page = strip->pager()->pageWidget(strip->pager()->keys()[strip->pager()->currentIndex()]);
        QList<DayItem*> items = page->findChildren<DayItem*>(QString(), Qt::FindDirectChildrenOnly);
        std::sort(items.begin(), items.end(), [](DayItem* a, DayItem* b) { return a->x() < b->x(); });
        return items;
    }
    // Takes a pointer to one of DayItem's caption getters, so the same loop reads weekdays or day
    // numbers: texts(&DayItem::dayNumber) gives "09" to "15" for the week of 9 March.
    QStringList texts(ui::Text* (DayItem::*part)() const) const
    {
        QStringList texts;
        for (DayItem* item : shownItems())
            texts << (item->*part)()->text();
        return texts;
    }
    // Collects the dates whose flag is set. Comparing the whole list also catches a second item
    // that is flagged by mistake.
    QList<QDate> days(bool (DayItem::*flag)() const) const
    {
        QList<QDate> days;
        for (DayItem* item : shownItems())
            if ((item->*flag)())
                days << item->day().date();
        return days;
    }
    // A sideways drag over the strip's middle through the window's pointer.
    void swipe(int dx)
    {
        PagedView* pager = strip->pager();
        // In a strip 320 wide the press falls at x 160, y 5, inside the fourth day item (140 to
        // 179). The drag thus begins on a day button and must still turn the page instead of
        // selecting that day.
        const QPoint start = pager->mapToGlobal(QPoint(pager->width() / 2, 5));
        QWidget* target = pager->childAt(pager->mapFromGlobal(start));
        // On failure this QVERIFY leaves swipe() but not the calling test, which carries on
        // although it is already marked as failed.
        QVERIFY(target);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFromGlobal(start));
        for (int i = 1; i <= 4; ++i) {
            scheduler.advance(100ms);
            // Mapped from global coordinates at each step, because the target can move along with
            // its page. A dx of 120 gives pointer offsets of 30, 60, 90 and 120, each 100 virtual
            // milliseconds after the last.
            QTest::mouseMove(target, target->mapFromGlobal(start + QPoint(dx * i / 4, 0)));
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(start + QPoint(dx, 0)));
    }

    // The order of these members counts: defaults needs the path from dir, and destruction runs
    // backwards, so the strip goes before the generator and the projects it was given by
    // reference.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<TimeSlideShowGenerator> generator;
    std::unique_ptr<DayWeekSelector> strip;
};

// Wednesday 11 March 2026, mid-morning: the week of Monday the 9th.
const QDateTime wednesday = day(2026, 3, 11, 10);

} // namespace

class TestDayWeekSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void stripLayout();
    void styling_data();
    void styling();
    void dotAndHighlight_data();
    void dotAndHighlight();
    void dayNumbersHaveTwoDigits();
    void clickSelectsItsDayAndKeepsTheWeek_data();
    void clickSelectsItsDayAndKeepsTheWeek();
    void swipeSelectsADayOfTheNewWeek_data();
    void swipeSelectsADayOfTheNewWeek();
    void highlightFollowsTheReportPager();
    void overTheMenusDayPager();
    void weekdaysOfThisLocale();
    void weekdaysFollowTheLocale_data();
    void weekdaysFollowTheLocale();
    void hoverDarkens_data();
    void hoverDarkens();
    void loaderSitsInTheMiddle_data();
    void loaderSitsInTheMiddle();
    void screenshots_data();
    void screenshots();
};

void TestDayWeekSelector::stripLayout()
{
    StripFixture f(wednesday);
    QVERIFY(f.show());
    QCOMPARE(f.strip->sizeHint().height(), 54);
    QCOMPARE(f.strip->pager()->geometry(), f.strip->rect());
    // The strip must not take keyboard focus.
    QCOMPARE(f.strip->pager()->focusPolicy(), Qt::NoFocus);
    const QList<DayItem*> items = f.shownItems();
    QCOMPARE(items.size(), 7);
    // Seven 40-point squares 4 apart, centred in the width; each 49 high with its dot's place, centred in 54.
    const int rowWidth = 7 * 40 + 6 * 4;
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(items[i]->geometry(), QRect((320 - rowWidth) / 2 + i * 44, 2, 40, 49));
        QCOMPARE(items[i]->button()->geometry(), QRect(0, 0, 40, 40));
        // The 6-point dot is centred under the square, (40 - 6) / 2 = 17, with a gap of 3 below
        // it; 40 + 3 + 6 makes the item's 49.
        QCOMPARE(items[i]->dotRect(), QRect(17, 43, 6, 6));
        QCOMPARE(items[i]->weekday()->textStyle().size, 9.0);
        QCOMPARE(items[i]->dayNumber()->textStyle().size, 14.0);
        QCOMPARE(items[i]->dayNumber()->textStyle().weight, ui::FontWeight::medium);
        // The weekday over the day, both inside the square.
        QVERIFY(items[i]->weekday()->geometry().bottom() < items[i]->dayNumber()->geometry().top());
        QVERIFY(QRect(0, 0, 40, 40).contains(items[i]->button()->content()->geometry()));
    }
    // The clock stands at ten on Wednesday, yet the items carry midnights, from Monday to Sunday.
    QCOMPARE(items.first()->day(), day(2026, 3, 9));
    QCOMPARE(items.last()->day(), day(2026, 3, 15));
}

void TestDayWeekSelector::styling_data()
{
    QTest::addColumn<bool>("isActive");
    QTest::addColumn<ui::NamedColor>("background");
    QTest::addColumn<ui::NamedColor>("primary");
    // The secondary text colour has no column, since styling() expects the same one for both
    // states.
    QTest::newRow("active") << true << DSCard() << DSCardForeground();
    QTest::newRow("inactive") << false << DSMuted() << DSMutedForeground();
}

void TestDayWeekSelector::styling()
{
    QFETCH(bool, isActive);
    QFETCH(ui::NamedColor, background);
    QFETCH(ui::NamedColor, primary);
    const AnalyticsItemStyling styling = generateAnalyticsItemStyling(isActive);
    QCOMPARE(styling.backgroundColor, background);
    QCOMPARE(styling.primaryTextColor, primary);
    QCOMPARE(styling.secondaryTextColor, DSMutedForeground());
    // The background repeats the fill; the outline and corners are the same either way.
    QCOMPARE(styling.backgroundShapeParams, BackgroundShapeParams(background, 3, BorderStroke{DSInput(), 1}));
}

void TestDayWeekSelector::dotAndHighlight_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("selectWithoutTurning"); // invalid: leave the selection
    QTest::addColumn<QList<QDate>>("dotted");
    QTest::addColumn<QList<QDate>>("active");
    QTest::newRow("today selected") << wednesday << QDateTime() << QList<QDate>{QDate(2026, 3, 11)}
                                    << QList<QDate>{QDate(2026, 3, 11)};
    QTest::newRow("another day of the week selected")
        << wednesday << day(2026, 3, 14) << QList<QDate>{QDate(2026, 3, 11)}
        << QList<QDate>{QDate(2026, 3, 14)};
    // The dot depends on the clock and the highlight on the selection. Selecting 18 March while
    // the week of the 9th stays on show therefore keeps the dot and leaves nothing highlighted.
    QTest::newRow("selection in another week")
        << wednesday << day(2026, 3, 18) << QList<QDate>{QDate(2026, 3, 11)} << QList<QDate>{};
}

void TestDayWeekSelector::dotAndHighlight()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, selectWithoutTurning);
    QFETCH(QList<QDate>, dotted);
    QFETCH(QList<QDate>, active);
    StripFixture f(now);
    QVERIFY(f.show());
    if (selectWithoutTurning.isValid())
        f.generator->setDate(selectWithoutTurning, true);
    f.settle();
    QCOMPARE(f.days(&DayItem::isToday), dotted);
    QCOMPARE(f.days(&DayItem::isSelected), active);

    const QImage image = grabView(*f.strip, Appearance::light);
    const QColor dot = f.projects->mutedPrimaryColor().resolved(false);
    // The items start at x 8 and y 2, so this pixel shows the bare strip. It is the colour
    // expected where an item has no dot.
    const QColor background = image.pixelColor(1, 1);
    for (DayItem* item : f.shownItems()) {
        const QPoint centre = item->mapTo(f.strip.get(), item->dotRect().center());
        // Three points in from the left edge lies past the 1-point outline, where the fill shows.
        const QPoint fill = item->mapTo(f.strip.get(), QPoint(3, 20));
        const QColor expectedFill = (item->isSelected() ? DSCard() : DSMuted()).resolved(false);
        // Checks both directions: the dot's colour under today, and plain background in the same
        // place under the other six days.
        QVERIFY2(colorsMatch(image.pixelColor(centre), item->isToday() ? dot : background, 8),
                 qPrintable(item->day().toString()));
        QVERIFY2(colorsMatch(image.pixelColor(fill), expectedFill, 6), qPrintable(item->day().toString()));
    }

    // A week on which today is not: no dot, every item keeps its height.
    f.generator->onConvenienceItemPageChange(3, true);
    f.generator->conveniencePage().jump(3);
    f.settle();
    QCOMPARE(f.shownItems().first()->day(), day(2026, 3, 16));
    QCOMPARE(f.days(&DayItem::isToday), QList<QDate>{});
    for (DayItem* item : f.shownItems())
        QCOMPARE(item->height(), 49);
}

void TestDayWeekSelector::dayNumbersHaveTwoDigits()
{
    // 1 June 2026 is a Monday, so this week holds just one-digit days, and the next one crosses
    // from 09 to 10.
    StripFixture f(day(2026, 6, 3, 9));
    QVERIFY(f.show());
    QCOMPARE(f.texts(&DayItem::dayNumber), QStringList({"01", "02", "03", "04", "05", "06", "07"}));
    f.generator->onConvenienceItemPageChange(3, true);
    f.generator->conveniencePage().jump(3);
    f.settle();
    QCOMPARE(f.texts(&DayItem::dayNumber), QStringList({"08", "09", "10", "11", "12", "13", "14"}));
}

void TestDayWeekSelector::clickSelectsItsDayAndKeepsTheWeek_data()
{
    QTest::addColumn<QDate>("clicked");
    // By the time of the click the test has moved the selection on to 12 March, so this row goes
    // back to the day it started from.
    QTest::newRow("the selected day again") << QDate(2026, 3, 11);
    QTest::newRow("another day") << QDate(2026, 3, 13);
}

void TestDayWeekSelector::clickSelectsItsDayAndKeepsTheWeek()
{
    QFETCH(QDate, clicked);
    StripFixture f(wednesday);
    QVERIFY(f.show());
    // The report's pager stands somewhere else first.
    f.generator->onNextClick();
    f.settle();
    // Weeks and item pointers are recorded before the click. Equal pointers afterwards show that
    // the day widgets were kept and not built anew.
    const QList<QList<QDateTime>> weeks = f.generator->convenienceItems();
    const QList<DayItem*> items = f.shownItems();
    // Created after settle(), so that it counts only page turns caused by the click.
    QSignalSpy turns(f.strip->pager(), &PagedView::pageChanged);

    // Items are looked up by the midnight of their day.
    DayItem* item = f.strip->dayItem(clicked.startOfDay());
    QTest::mouseClick(item->button(), Qt::LeftButton, {}, QPoint(20, 20));
    f.settle();
    QCOMPARE(f.generator->selectedDate(), clicked.startOfDay());
    // The report's pager stands on the day, in the middle of days around it.
    QCOMPARE(f.generator->page().index(), 2);
    QCOMPARE(f.generator->items()[2], clicked.startOfDay());
    // The strip stays as it was: same weeks, same page, same items; only the highlight moves.
    QCOMPARE(f.generator->convenienceItems(), weeks);
    QCOMPARE(f.generator->conveniencePage().index(), 2);
    QCOMPARE(f.shownItems(), items);
    QCOMPARE(f.days(&DayItem::isSelected), QList<QDate>{clicked});
    QCOMPARE(turns.size(), 0);
}

void TestDayWeekSelector::swipeSelectsADayOfTheNewWeek_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QDate>("firstShown");
    // Dragging right brings in the earlier week. The day selected is the one nearest to the week
    // just left: Sunday the 8th going back, Monday the 16th going forward. A drag of 120 out of
    // 320 is enough to turn the page.
    QTest::newRow("back: the Sunday before") << 120 << QDate(2026, 3, 8) << QDate(2026, 3, 2);
    QTest::newRow("forward: the Monday after") << -120 << QDate(2026, 3, 16) << QDate(2026, 3, 16);
}

void TestDayWeekSelector::swipeSelectsADayOfTheNewWeek()
{
    QFETCH(int, dx);
    QFETCH(QDate, selected);
    QFETCH(QDate, firstShown);
    StripFixture f(wednesday);
    QVERIFY(f.show());
    f.swipe(dx);
    f.settle();
    QCOMPARE(f.generator->selectedDate(), selected.startOfDay());
    QCOMPARE(f.shownItems().first()->day(), firstShown.startOfDay());
    QCOMPARE(f.days(&DayItem::isSelected), QList<QDate>{selected});
    // A whole-number offset equal to the index means the pager has come to rest on the page and is
    // not left between two weeks.
    QCOMPARE(f.strip->pager()->offset(), qreal(f.generator->conveniencePage().index()));
    // The report's pager must follow too, so the item on its current page is the newly selected
    // day.
    QCOMPARE(f.generator->items()[f.generator->page().index()], selected.startOfDay());
    // The turned-to week sits on screen without a jump when weeks were added around it.
    QCOMPARE(f.strip->pager()->pageWidget(QVariant(firstShown.startOfDay()))->x(), 0);
}

void TestDayWeekSelector::highlightFollowsTheReportPager()
{
    // Starts on a Monday, the first day of its week, so that one step back from it crosses into
    // another week.
    StripFixture f(day(2026, 3, 9, 10));
    QVERIFY(f.show());
    QSignalSpy turns(f.strip->pager(), &PagedView::pageChanged);
    f.generator->onNextClick();
    f.settle();
    QCOMPARE(f.days(&DayItem::isSelected), QList<QDate>{QDate(2026, 3, 10)});

    // Back over the week's start: the generator turns the strip to the week before, which keeps the Sunday.
    f.generator->onPrevClick();
    // From the 10th, the first step back returns to Monday the 9th and this one reaches Sunday the
    // 8th.
    f.generator->onPrevClick();
    f.settle();
    QCOMPARE(f.generator->selectedDate(), day(2026, 3, 8));
    QCOMPARE(f.shownItems().first()->day(), day(2026, 3, 2));
    QCOMPARE(f.days(&DayItem::isSelected), QList<QDate>{QDate(2026, 3, 8)});
    // pageChanged stays silent although the strip did change weeks: a turn made by the generator
    // is not reported like one made by the user.
    QCOMPARE(turns.size(), 0);
}

// Whatever kind the report shows, the strip is the day pager's.
void TestDayWeekSelector::overTheMenusDayPager()
{
    // Supplies the clock, defaults, projects and animator here; its own strip is never shown. The
    // strip under test is declared after the menu it refers to, so it is destroyed first.
    StripFixture f(wednesday);
    AnalyticsMenu menu(f.defaults, f.clock, SessionNotification::shared());
    menu.setAnalyticsDateRange(AnalyticsDateRange::weekly());
    DayWeekSelector strip(f.animator, f.clock, *f.projects, menu);
    strip.resize(320, DayWeekSelector::stripHeight);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    DayItem* friday = strip.dayItem(day(2026, 3, 13));
    QVERIFY(friday);
    QVERIFY(strip.dayItem(day(2026, 3, 11))->isSelected());
    QTest::mouseClick(friday->button(), Qt::LeftButton, {}, QPoint(20, 20));
    // There is no settle() after the click, so the selection and the highlight have to change at
    // once. The weekly selection stays on Monday the 9th.
    QCOMPARE(menu.DaySlideShow().selectedDate(), day(2026, 3, 13));
    QCOMPARE(menu.WeekSlideShow().selectedDate(), day(2026, 3, 9));
    QVERIFY(friday->isSelected());
}

void TestDayWeekSelector::weekdaysOfThisLocale()
{
    // Unset in a normal run, where main() has made US English the default and the English names
    // apply. A child run gets its list from weekdaysFollowTheLocale().
    const QByteArray expected = qgetenv(expectedVariable);
    StripFixture f(wednesday);
    QVERIFY(f.show());
    QCOMPARE(f.texts(&DayItem::weekday), expected.isEmpty()
                                             ? QStringList({"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"})
                                             : QString::fromUtf8(expected).split(u','));
}

void TestDayWeekSelector::weekdaysFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("weekdays");
    QTest::newRow("German") << "de_DE" << u"MO,DI,MI,DO,FR,SA,SO"_qs;
    // The full stops belong to the French short names and must survive the change to capitals.
    QTest::newRow("French") << "fr_FR" << u"LUN.,MAR.,MER.,JEU.,VEN.,SAM.,DIM."_qs;
}

// The weekday formatter keeps the locale it was made in, so each locale gets a run of its own.
void TestDayWeekSelector::weekdaysFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, weekdays);
    QProcess child;
    // Starts from the parent's whole environment, so the child keeps the settings it needs to run
    // and gains just the two variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(localeVariable), locale);
    environment.insert(QString::fromLatin1(expectedVariable), weekdays);
    child.setProcessEnvironment(environment);
    // Puts the child's error output into what readAll() returns, so its report appears in this
    // test's failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Naming one function limits the child to that test. Without the argument it would run this
    // function too and start further children.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("weekdaysOfThisLocale")});
    QVERIFY(child.waitForFinished(120000));
    // The exit code is the result of qExec() returned by main(): the number of failed tests, so 0
    // means the names matched.
    QVERIFY2(child.exitCode() == 0, child.readAll().constData());
}

void TestDayWeekSelector::hoverDarkens_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off") << true;
}

void TestDayWeekSelector::hoverDarkens()
{
    QFETCH(bool, disableAnimation);
    StripFixture f(wednesday, disableAnimation);
    QVERIFY(f.show());
    // Friday the 13th, neither today nor selected, so its resting fill is the muted colour that
    // the darkening is worked out from below.
    DayItem* item = f.shownItems()[4];
    // In by way of the strip's margin: a move to where the pointer already is would not count.
    QTest::mouseMove(f.strip->window()->windowHandle(), QPoint(1, 1));
    // Sent to the window and not to the button, so that Qt works out by itself which widget the
    // pointer enters.
    QTest::mouseMove(f.strip->window()->windowHandle(),
                     item->button()->mapTo(f.strip->window(), QPoint(20, 20)));
    QTRY_VERIFY(item->button()->isHovered());
    if (disableAnimation) {
        QCOMPARE(item->button()->hoverLevel(), 1.0);
    } else {
        // The wait above runs in real time while the scheduler stands still, so the fade is
        // exactly at its start. It must be under way after 75 virtual milliseconds and complete by
        // 175.
        QCOMPARE(item->button()->hoverLevel(), 0.0);
        f.scheduler.advance(75ms);
        QVERIFY(item->button()->hoverLevel() > 0.0 && item->button()->hoverLevel() < 1.0);
        f.scheduler.advance(100ms);
        QCOMPARE(item->button()->hoverLevel(), 1.0);
    }
    const QImage image = grabView(*f.strip, Appearance::light);
    const QColor muted = DSMuted().resolved(false);
    // Each channel at 93 percent, where the + 50 rounds to the nearest whole number: 245 gives
    // (22785 + 50) / 100 = 228.
    const QColor darkened((muted.red() * 93 + 50) / 100, (muted.green() * 93 + 50) / 100,
                          (muted.blue() * 93 + 50) / 100);
    QVERIFY(colorsMatch(image.pixelColor(item->mapTo(f.strip.get(), QPoint(3, 20))), darkened, 3));
}

void TestDayWeekSelector::loaderSitsInTheMiddle_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small page") << QSize(60, 40);
    QTest::newRow("wide page") << QSize(640, 300);
    QTest::newRow("tall page") << QSize(200, 700);
}

void TestDayWeekSelector::loaderSitsInTheMiddle()
{
    QFETCH(QSize, size);
    test::VirtualAnimator time;
    CenteredActivityLoader loader(time.animator);
    loader.resize(size);
    loader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loader));
    const QRect spinner = loader.indicator()->geometry();
    QCOMPARE(spinner.size(), QSize(16, 16));
    // QRect::center() rounds down for even sizes, on both sides alike: in a page of 60 by 40 the
    // centre is (29, 19), which a 16-point spinner has when it starts at (22, 12).
    QCOMPARE(spinner.center(), QRect(QPoint(), size).center());
    // Showing the loader is enough; the test makes no call to start the spinner.
    QVERIFY(loader.indicator()->isSpinning());
    // Expanding both ways lets a layout give the loader all the room there is, and the spinner is
    // then centred in it.
    QCOMPARE(loader.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(loader.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void TestDayWeekSelector::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

void TestDayWeekSelector::screenshots()
{
    QFETCH(Appearance, appearance);
    StripFixture f(wednesday);
    QVERIFY(f.show());
    // Selecting the 13th while today is the 11th puts the dot and the highlight on different days,
    // so the picture shows both.
    f.generator->setDate(day(2026, 3, 13), true);
    f.settle();
    const QImage strip = grabView(*f.strip, appearance);
    QVERIFY(
        colorsMatch(strip.pixelColor(f.strip->dayItem(day(2026, 3, 13))->mapTo(f.strip.get(), QPoint(3, 20))),
                    DSCard().resolved(appearance == Appearance::dark), 6));
    saveScreenshot(*f.strip, QStringLiteral("strip"));

    CenteredActivityLoader loader(f.animator);
    loader.resize(200, 120);
    loader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loader));
    grabView(loader, appearance);
    saveScreenshot(loader, QStringLiteral("loader"));
}

// Written by hand because the default locale must be set before any test runs. The arguments go on
// to qExec(), which is how a child run is limited to one function, and its result becomes the exit
// code that the parent checks.
int main(int argc, char** argv)
{
    // Before the first weekday is formatted: the formatter is made once, in the locale of that moment.
    const QByteArray locale = qgetenv(localeVariable);
    // Without the variable the locale is fixed to US English, so the expected names do not depend
    // on the machine's settings.
    QLocale::setDefault(locale.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QString::fromLatin1(locale)));
    QApplication app(argc, argv);
    TestDayWeekSelector test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dayweekselector.moc"
