/*
 * Tests the onboarding checklist, the user page behind each tab and the tab buttons themselves by
 * building the widgets and reading their state, sizes and pixels. The tests share one manual
 * clock, scheduler and animator, and time moves when a test calls advance() or settle(). Single
 * sections come from a new tracker, while the progress page reads the shared one, which a test can
 * replace before it builds the page. The animation switch is reset before each test and the shared
 * tracker after it, so the order of the tests doesn't matter to either.
 */
#include "app/design/Palette.h"
#include "app/growth/OnboardingTracker.h"
#include "app/model/Localization.h"
#include "gui/design/PillShell.h"
#include "gui/growth/OnboardingItemView.h"
#include "gui/growth/OnboardingSectionView.h"
#include "gui/growth/TabItem.h"
#include "gui/growth/UserView.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QLayout>
#include <QtTest>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Takes a copy out of a temporary tracker, so the result doesn't depend on the shared one. value()
// answers an index out of range with a default section and doesn't fail, so a wrong index shows up
// as an empty section.
OnboardingSection section(int index)
{
    return OnboardingTracker().onboardingItems.value(index);
}

// How many pixels of `area` are within reach of `color`.
int pixelsNear(const QImage& image, const QRect& area, const QColor& color, int tolerance = 40)
{
    int count = 0;
    // bottom() and right() are the last row and column inside the rectangle, hence <= in both
    // loops. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += colorsMatch(image.pixelColor(x, y), color, tolerance) ? 1 : 0;
    return count;
}

} // namespace

// The checklist's section and step views and the user page's tabs, offscreen on virtual time.
class TestOnboardingViews : public QObject
{
    Q_OBJECT

    ManualClock m_clock;
    // Members are initialised in the order they are declared, and each is built on the ones above
    // it. The clock must stay ahead of the scheduler, and the animator must stay last.
    ManualScheduler m_scheduler{m_clock};
    ui::FixedAnimationSettings m_settings{false};
    ui::Animator m_animator{m_clock, m_scheduler, m_settings};

    // The flush after the scheduler lets changes made by due callbacks reach the widgets before
    // the next check reads them.
    void advance(std::chrono::milliseconds by)
    {
        m_scheduler.advance(by);
        ui::flush();
    }
    // Two seconds in 20 steps and not in one jump: work that a flush starts then still gets time
    // in the steps that follow.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            advance(100ms);
    }
    // Flushes but doesn't advance time, so a test that wants the end of an animation calls
    // settle() after it. A null widget fails the test, but only this helper returns early.
    void click(QWidget* widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        ui::flush();
    }
    static void shoot(QWidget& view, const QString& state)
    {
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(&view, appearance);
            saveScreenshot(view, state);
        }
        // Lifts the forced appearance again; otherwise the view would stay dark, the last value of
        // the loop, for whatever the caller does next.
        ui::Theme::forceAppearance(&view, std::nullopt);
    }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // The "animation off" row of caretTurn() changes the shared switch, so it is put back before
    // each test and each row.
    void init() { m_settings.setDisableAnimation(false); }
    // Runs even when a test fails halfway, so the tracker that progressContent() installs can't
    // reach a later test.
    void cleanup() { OnboardingTracker::setShared(nullptr); }

    // A click on the header opens the steps, a second closes them; each step's mark follows the done set.
    void headerClicksOpenAndClose()
    {
        OnboardingSectionView view(m_animator, section(0), false);
        view.resize(420, view.sizeHint().height());
        view.show();
        settle();
        // A closed section has no step views at all, not hidden ones. They can be read only while
        // it is open, and the pointers in `items` below are not used again after the closing
        // click.
        QVERIFY(view.itemViews().isEmpty());
        const int closedHeight = view.sizeHint().height();

        click(view.header());
        settle();
        QVERIFY(view.isShown());
        const QList<OnboardingItemView*> items = view.itemViews();
        QCOMPARE(items.size(), 3);
        QList<bool> done;
        for (const OnboardingItemView* item : items)
            done << item->isCompleted();
        QCOMPARE(done, (QList<bool>{true, true, false}));
        // A lower bound of one RADIUS for each of the three steps. It shows that the steps take up
        // room without fixing a height that would vary with the font.
        QVERIFY(view.sizeHint().height() > closedHeight + 3 * int(OnboardingItemView::RADIUS));

        click(view.header());
        settle();
        QVERIFY(!view.isShown());
        QVERIFY(view.itemViews().isEmpty());
        QCOMPARE(view.sizeHint().height(), closedHeight);
    }

    void caretTurn_data()
    {
        QTest::addColumn<bool>("animationOff");
        QTest::newRow("animated") << false;
        QTest::newRow("animation off") << true;
    }

    // The caret turns down on the spring, part-way a few frames in; with animation off at once.
    void caretTurn()
    {
        QFETCH(bool, animationOff);
        m_settings.setDisableAnimation(animationOff);
        OnboardingSectionView view(m_animator, section(1), false);
        view.show();
        settle();
        QCOMPARE(view.caretTurn(), 0.0);
        view.toggle();
        advance(48ms);
        if (animationOff) {
            QCOMPARE(view.caretTurn(), 90.0);
        } else {
            // The spring's exact curve is left open: more than 5 degrees from either end is enough
            // to show that the turn is under way after 48 ms.
            QVERIFY2(view.caretTurn() > 5 && view.caretTurn() < 85,
                     qPrintable(QString::number(view.caretTurn())));
        }
        settle();
        QCOMPARE(view.caretTurn(), 90.0);
        view.toggle();
        settle();
        QCOMPARE(view.caretTurn(), 0.0);
    }

    void headerParts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("texts"); // in the header: the title, and per promise its pictograph and title
        QTest::newRow("without promises") << 0 << 1;
        // One promise adds two texts to the title: 1 + 2 = 3.
        QTest::newRow("one reward") << 1 << 3;
        QTest::newRow("one badge") << 2 << 3;
    }

    void headerParts()
    {
        QFETCH(int, index);
        QFETCH(int, texts);
        OnboardingSectionView view(m_animator, section(index), false);
        // findChildren() searches all levels below the header, so texts nested inside a promise
        // count too. The view needn't be shown for this.
        QCOMPARE(view.header()->findChildren<ui::Text*>().size(), texts);
    }

    // A done step's disc is the light green whatever the appearance; an open step shows only its ring.
    void completedDiscKeepsItsLightColour()
    {
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            OnboardingItemView done({u"1_SESSION"_qs, u"Do 1 Session"_qs}, true);
            OnboardingItemView open({u"1_BREAK"_qs, u"Do 1 break"_qs}, false);
            for (OnboardingItemView* item : {&done, &open})
                item->resize(240, item->sizeHint().height());
            const QImage doneImage = grabView(done, appearance);
            const QImage openImage = grabView(open, appearance);
            // Read from the done step but used on both pictures, so it relies on the two steps
            // placing their marks alike at this width.
            const QRectF mark = done.markRect();
            QCOMPARE(mark.size(), QSizeF(20, 20));
            // Left of the check, inside the disc.
            const QPoint inDisc = (mark.center() + QPointF(-7, 0)).toPoint();
            // Resolved for light in both passes, unlike the ring's colour below, which follows the
            // appearance. The sampled point is 7 left of the centre in a disc of radius 10, so 3
            // pixels remain to the edge.
            const QColor green = DSGreen().resolved(false);
            QVERIFY(checkPixels(doneImage, {{u"disc"_qs, inDisc, green}}).isEmpty());
            QVERIFY(!colorsMatch(openImage.pixelColor(inDisc), green, 30));
            QVERIFY(colorsMatch(openImage.pixelColor(QPoint(int(mark.left()), int(mark.center().y()))),
                                DSLightGray().resolved(appearance == ui::Appearance::dark), 40));
        }
    }

    // Ten collapsed cards in table order; an empty checklist leaves the padded stack empty.
    void progressContent()
    {
        // The page comes without a parent, so the test owns it and has to delete it.
        std::unique_ptr<QWidget> progress(UserView::SelectedView(UserView::MenuItems::Progress, m_animator));
        QCOMPARE(progress->findChildren<PillShell*>().size(), 10);
        QStringList ids;
        // Siblings are found in the order in which they were added, so the first and last ids
        // speak for the order of the cards on the page.
        for (const OnboardingSectionView* view : progress->findChildren<OnboardingSectionView*>()) {
            ids << view->onboardingSection().id;
            QVERIFY(!view->isShown());
        }
        QCOMPARE(ids.size(), 10);
        QCOMPARE(ids.first(), u"GET_STARTED_WITH_KAIRU"_qs);
        QCOMPARE(ids.last(), u"KEYBOARD_SHORTCUT"_qs);
        QCOMPARE(progress->layout()->spacing(), 12);

        // Bytes that aren't a table give a tracker without sections. It has to be installed before
        // the second page is built, because the page takes its cards from the shared tracker.
        OnboardingTracker::setShared(std::make_shared<OnboardingTracker>(QByteArray("not a table")));
        std::unique_ptr<QWidget> empty(UserView::SelectedView(UserView::MenuItems::Progress, m_animator));
        QVERIFY(empty->findChildren<PillShell*>().isEmpty());
        QCOMPARE(empty->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    }

    // The other tabs: a red fill, and nothing at all.
    void otherTabs()
    {
        std::unique_ptr<QWidget> badges(UserView::SelectedView(UserView::MenuItems::Badges, m_animator));
        // Given a size by hand so that there is a fill to grab; the point checked is in its
        // middle.
        badges->resize(40, 40);
        QVERIFY(checkPixels(grabView(*badges, ui::Appearance::light),
                            {{u"red"_qs, {20, 20}, QColor(255, 59, 48)}})
                    .isEmpty());
        std::unique_ptr<QWidget> account(UserView::SelectedView(UserView::MenuItems::Account, m_animator));
        // children() lists layouts as well as widgets, so an empty list means that there isn't
        // even a layout.
        QVERIFY(account->children().isEmpty());
        QStringList ids;
        for (const UserView::MenuItems item : enumAllCases<UserView::MenuItems>())
            ids << id(item);
        QCOMPARE(ids, (QStringList{u"Progress"_qs, u"Badges"_qs, u"$account"_qs}));
    }

    // The selected tab is bold and underlined; the other is regular with no line; a click runs the action set
    // last.
    void tabItems()
    {
        TabItem active(true, u"Progress"_qs, {});
        TabItem inactive(false, u"Progress"_qs, {});
        for (TabItem* tab : {&active, &inactive})
            tab->resize(160, tab->sizeHint().height());
        // The height is the text and its padding alone: the 2-pixel underline adds nothing to it.
        QCOMPARE(active.height(), active.text()->sizeHint().height() + 2 * TabItem::verticalPadding);
        const QImage on = grabView(active, ui::Appearance::light);
        const QImage off = grabView(inactive, ui::Appearance::light);
        const QColor ink = DSDarkGray().resolved(false);
        const QRect underline(0, on.height() - 2, on.width(), 2);
        // Each pixel of the strip must match, so a line that stops short of either side fails. At
        // a width of 160 that is 160 * 2 = 320 pixels.
        QCOMPARE(pixelsNear(on, underline, ink, 10), underline.width() * underline.height());
        QCOMPARE(pixelsNear(off, underline, ink, 10), 0);
        const QRect label(0, 0, on.width(), on.height() - 2);
        // Bold must cover over a quarter more pixels than regular. The underline's rows are left
        // out of `label`, since they would favour the selected tab. Multiplying before dividing
        // keeps the integer arithmetic close: 100 gives 125.
        QVERIFY(pixelsNear(on, label, ink) > pixelsNear(off, label, ink) * 5 / 4);

        int runs = 0;
        int replaced = 0;
        TabItem tab(false, u"Badges"_qs, [&runs] { ++runs; });
        tab.resize(160, tab.sizeHint().height());
        tab.show();
        click(&tab);
        tab.setAction([&replaced] { ++replaced; });
        click(&tab);
        // One run each after two clicks: the new action takes the place of the old one and isn't
        // added to it.
        QCOMPARE(runs, 1);
        QCOMPARE(replaced, 1);
    }

    void screenshots()
    {
        QWidget tabs;
        auto* row = new QHBoxLayout(&tabs);
        row->setContentsMargins(0, 0, 0, 0);
        // Only Progress is built as selected, so one picture shows both looks of a tab side by
        // side.
        for (const UserView::MenuItems item : enumAllCases<UserView::MenuItems>())
            row->addWidget(new TabItem(item == UserView::MenuItems::Progress, label(item), {}));
        tabs.resize(420, tabs.sizeHint().height());
        shoot(tabs, u"tab-items"_qs);

        std::unique_ptr<QWidget> progress(UserView::SelectedView(UserView::MenuItems::Progress, m_animator));
        progress->resize(480, 1100);
        progress->show();
        settle();
        shoot(*progress, u"progress-collapsed"_qs);
        const QList<OnboardingSectionView*> sections = progress->findChildren<OnboardingSectionView*>();
        // Index 5 needs at least six sections on the page; progressContent() checks that there are
        // ten.
        for (int i : {0, 1, 5})
            sections[i]->toggle();
        settle();
        shoot(*progress, u"progress-expanded"_qs);
    }
};

QTEST_MAIN(TestOnboardingViews)
#include "test_onboardingviews.moc"
