/*
 * Checks the badge that marks a control whose tutorial tip is still pending: where it sits, when
 * it shows and what a click on it or its control does. Each widget test makes an AppState and a
 * TutorialManager, places controls in a host window and attaches tips with tutorial(). Finishing a
 * key in the app state then removes the badges of that key, while a click on a badged control sets
 * the shown tutorial item in place of the control's own action. Badges are looked up among the
 * window's visible children, so the window has to be shown first.
 */
#include "app/growth/TutorialManager.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/TutorialBadge.h"
#include "gui/design/TutorialTooltip.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"

#include <QPushButton>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

// Lets the key travel in a QVariant. The macro has to stand outside any namespace, hence the full
// name.
Q_DECLARE_METATYPE(kairu::TutorialItemKey)

namespace {

// Lists the badges a user could see. isVisible() is false while any parent is hidden, so the list
// is empty until the window is shown, and callers that are not sure of a badge use value(0), which
// gives null on an empty list.
QList<TutorialBadge*> badges(const QWidget& window)
{
    QList<TutorialBadge*> shown;
    for (TutorialBadge* badge : window.findChildren<TutorialBadge*>())
        if (badge->isVisible())
            shown << badge;
    return shown;
}

// Reads the whole map, sets one key and writes the map back, so tips finished earlier stay
// finished.
void finish(AppState& appState, TutorialItemKey key)
{
    TutorialItems items = appState.tutorialItem();
    items[key] = true;
    appState.setTutorialItem(items);
}

} // namespace

// The "?" on a control whose tip is pending, over the real app state.
class TestTutorialTooltip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // Runs before every test function and every data row, so a tip finished in one of them does
    // not count as finished in the next.
    void init() { AppStateFixture::clearDefaults(); }

    void geometry_data()
    {
        QTest::addColumn<QRectF>("content");
        QTest::addColumn<QSizeF>("text");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("disc");
        // The frame starts at the content's right edge, 8 above its top, and adds 16 to the text
        // in both directions: 8 by 16 becomes 24 by 32. The disc takes the shorter side, 24, and
        // is centred, so its top is 42 + (32 - 24) / 2 = 46.
        QTest::newRow("taller than wide")
            << QRectF(100, 50, 60, 30) << QSizeF(8, 16) << QRectF(160, 42, 24, 32) << QRectF(160, 46, 24, 24);
        // Here the height is the shorter side: the frame is 36 by 20, so the disc is 20 wide and
        // starts at 10 + (36 - 20) / 2 = 18. The negative top shows that the function does not
        // clamp to a window.
        QTest::newRow("wider than tall")
            << QRectF(0, 0, 10, 10) << QSizeF(20, 4) << QRectF(10, -8, 36, 20) << QRectF(18, -8, 20, 20);
    }

    void geometry()
    {
        QFETCH(QRectF, content);
        QFETCH(QSizeF, text);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, disc);
        const TutorialBadgeGeometry geometry = tutorialBadgeGeometry(content, text);
        QCOMPARE(geometry, (TutorialBadgeGeometry{frame, disc}));
        // Never over the control: its label and its clicks stay its own.
        QVERIFY(!geometry.frame.intersects(content));
    }

    void badgeFollowsTheTip_data()
    {
        QTest::addColumn<TutorialItems>("stored");
        QTest::addColumn<bool>("badged");
        // A missing key and a key stored as false both mean the tip is pending. Only true for this
        // very key takes the badge away.
        QTest::newRow("nothing stored") << TutorialItems{} << true;
        QTest::newRow("stored as false") << TutorialItems{{TutorialItemKey::takeABreak, false}} << true;
        QTest::newRow("another tip finished") << TutorialItems{{TutorialItemKey::miniPlayer, true}} << true;
        QTest::newRow("finished") << TutorialItems{{TutorialItemKey::takeABreak, true}} << false;
    }

    void badgeFollowsTheTip()
    {
        QFETCH(TutorialItems, stored);
        QFETCH(bool, badged);
        AppStateFixture f;
        AppState& appState = f.make();
        appState.setTutorialItem(stored);
        RecordingInstrumentation instr;
        TutorialManager manager(instr, appState);
        // Declared after the manager, so the window and its controls are destroyed first, while
        // the manager passed to tutorial() still exists.
        Host host(QSize(240, 120));
        auto* button = host.place(new QPushButton(u"Break"_qs), QPoint(60, 40), QSize(80, 30));
        // A neighbour made afterwards: the badge still lies above it.
        auto* neighbour = host.place(new QPushButton(u"Next"_qs), QPoint(176, 40), QSize(50, 30));
        tutorial(button, TutorialItemKey::takeABreak, manager);
        host.show();
        QCOMPARE(badges(host).size(), badged ? 1 : 0);
        if (!badged)
            return;
        TutorialBadge* badge = badges(host).first();
        // The control's right edge is 60 + 80 = 140. The badge begins there and reaches above the
        // control's top by its overhang.
        QCOMPARE(badge->x(), 60 + 80);
        QCOMPARE(badge->y(), 40 - int(TutorialBadge::overhang));
        QVERIFY(!badge->geometry().intersects(button->geometry()));
        // Later children are painted over earlier ones and get the mouse first, so a higher index
        // means the badge lies on top.
        QVERIFY(host.children().indexOf(badge) > host.children().indexOf(neighbour));
        // A screen restacking its layers raises a neighbour over it: the badge goes back on top.
        neighbour->raise();
        // No events are processed after raise(), so the badge must have gone back on top by the
        // time that call returns.
        QCOMPARE(host.children().last(), badge);
        // Moves with its control.
        button->move(20, 60);
        QCOMPARE(badge->geometry().topLeft(), QPoint(20 + 80, 60 - 8));
        button->hide();
        QVERIFY(!badge->isVisible());
    }

    // The badge takes the first place around its control that covers no neighbouring control and stays
    // inside the window: the places are tried in the order tutorialBadgePlaces gives them.
    void badgeTakesTheFirstFreePlace_data()
    {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QList<QRect>>("neighbours");
        QTest::addColumn<bool>("buttons"); // else plain widgets, which take no click
        QTest::addColumn<int>("place");
        const QRect middle(100, 60, 60, 30);
        QTest::newRow("nothing around") << middle << QList<QRect>{} << true << 0;
        // Has the same neighbour as the next row, but as a plain widget. Only controls that take
        // clicks block a place, so the badge keeps place 0.
        QTest::newRow("a plain widget on the right")
            << middle << QList<QRect>{QRect(164, 50, 40, 40)} << false << 0;
        // The button starts at 164, 4 points past the control's right edge, which is too narrow a
        // gap for the badge.
        QTest::newRow("a button on the right")
            << middle << QList<QRect>{QRect(164, 50, 40, 40)} << true << 2; // above the control's right end
        QTest::newRow("buttons on the right and above")
            << middle << QList<QRect>{QRect(164, 20, 40, 70), QRect(100, 20, 60, 36)} << true
            << 3; // beside, on the left
        // The right neighbour ends at y = 60, where the control begins, so the space beside the
        // control's lower right corner is still open.
        QTest::newRow("buttons all round but below")
            << middle << QList<QRect>{QRect(164, 0, 60, 60), QRect(40, 0, 56, 90), QRect(100, 0, 60, 56)}
            << true << 6; // beside the lower right corner
        QTest::newRow("at the window's right edge")
            << QRect(200, 60, 40, 30) << QList<QRect>{} << true << 2; // above the control's right end
        // The control touches the top and the right edge of the window, so places that reach past
        // either are ruled out and the choice falls further down the list.
        QTest::newRow("at the window's top right corner")
            << QRect(200, 0, 40, 30) << QList<QRect>{} << true << 8; // beside the lower left corner
        // The four buttons leave a gap of only 4 points around the control. With no free place
        // left the badge falls back to place 0, even though it then covers a neighbour.
        QTest::newRow("boxed in") << middle
                                  << QList<QRect>{QRect(0, 0, 240, 56), QRect(0, 56, 96, 104),
                                                  QRect(164, 56, 76, 104), QRect(100, 94, 60, 66)}
                                  << true << 0;
    }

    void badgeTakesTheFirstFreePlace()
    {
        QFETCH(QRect, control);
        QFETCH(QList<QRect>, neighbours);
        QFETCH(bool, buttons);
        QFETCH(int, place);
        AppStateFixture f;
        AppState& appState = f.make();
        RecordingInstrumentation instr;
        TutorialManager manager(instr, appState);
        Host host(QSize(240, 160));
        auto* button = host.place(new QPushButton(u"Break"_qs), control.topLeft(), control.size());
        for (const QRect& neighbour : neighbours)
            host.place(buttons ? new QPushButton(u"Other"_qs) : new QWidget, neighbour.topLeft(),
                       neighbour.size());
        tutorial(button, TutorialItemKey::takeABreak, manager);
        host.show();
        // Handles the events posted by showing the window before the badge's place is read.
        QCoreApplication::processEvents();
        TutorialBadge* badge = badges(host).value(0);
        QVERIFY(badge);
        // The candidates come from the function the badge's order is defined by, so this test
        // fixes which one is chosen and not its coordinates.
        const QList<QRect> places = tutorialBadgePlaces(control, TutorialBadge::frameSize());
        QCOMPARE(badge->geometry(), places.at(place));
        // Holds for the boxed-in row too: the fallback may cover a neighbour, but not the control
        // itself.
        QVERIFY(!badge->geometry().intersects(control));
        QVERIFY(host.rect().contains(badge->geometry()));
    }

    // A control that belongs to a row of buttons carries its badge beside the whole row, over none of the
    // other buttons; those act at once, and only the control opens the tip.
    void badgeBesideTheRowOfItsControl()
    {
        AppStateFixture f;
        AppState& appState = f.make();
        RecordingInstrumentation instr;
        TutorialManager manager(instr, appState);
        Host host(QSize(300, 120));
        auto* row = host.place(new QWidget, QPoint(40, 40), QSize(200, 30));
        auto* previous = new QPushButton(u"<"_qs, row);
        previous->setGeometry(0, 0, 30, 30);
        auto* period = new QPushButton(u"Today"_qs, row);
        period->setGeometry(34, 0, 132, 30);
        auto* next = new QPushButton(u">"_qs, row);
        next->setGeometry(170, 0, 30, 30);
        int stepped = 0;
        for (QPushButton* chevron : {previous, next})
            connect(chevron, &QPushButton::clicked, this, [&stepped] { ++stepped; });
        // The last argument is the widget the badge is placed beside, while the tip still belongs
        // to the period button. Placed beside that button alone, the badge would start at 166 in
        // the row and run over the next button, which starts at 170.
        tutorial(period, TutorialItemKey::changeReportPeriod, manager, row);
        QVERIFY(host.showExposed());
        QCoreApplication::processEvents();
        TutorialBadge* badge = badges(host).value(0);
        QVERIFY(badge);
        // The row is a direct child of the host, so its geometry is already in the badge's
        // coordinates. The buttons are children of the row and need mapTo in the loop below.
        QCOMPARE(badge->geometry(), TutorialBadge::frameFor(row->geometry()));
        for (QWidget* button : {previous, period, next})
            QVERIFY(!badge->geometry().intersects(QRect(button->mapTo(&host, QPoint(0, 0)), button->size())));
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
        QTest::mouseClick(previous, Qt::LeftButton, {}, previous->rect().center());
        QCOMPARE(stepped, 2);
        // Sharing the row with a badged control must not make the chevrons open its tip.
        QVERIFY(!appState.shownTutorialItem());
        QTest::mouseClick(period, Qt::LeftButton, {}, period->rect().center());
        QCOMPARE(appState.shownTutorialItem(), std::optional(TutorialItemKey::changeReportPeriod));
    }

    void carriersOfAKeyFollowTogether()
    {
        AppStateFixture f;
        AppState& appState = f.make();
        RecordingInstrumentation instr;
        TutorialManager manager(instr, appState);
        Host host(QSize(300, 120));
        auto* first = host.place(new QPushButton(u"A"_qs), QPoint(20, 40), QSize(60, 30));
        auto* second = host.place(new QPushButton(u"B"_qs), QPoint(110, 40), QSize(60, 30));
        auto* other = host.place(new QPushButton(u"C"_qs), QPoint(200, 40), QSize(60, 30));
        tutorial(first, TutorialItemKey::changeCategory, manager);
        tutorial(second, TutorialItemKey::changeCategory, manager);
        tutorial(other, TutorialItemKey::changeIntention, manager);
        host.show();
        QCOMPARE(badges(host).size(), 3);
        // Badges in one host stay over a raised neighbour without raising each other in turn.
        other->raise();
        // The raised control comes right after the first two, with the three badges behind it at 3
        // to 5. If the badges answered each other's restacking as well, they would keep raising
        // themselves in turn.
        QCOMPARE(host.children().indexOf(other), 2);
        finish(appState, TutorialItemKey::changeCategory);
        QCOMPARE(badges(host).size(), 1);
        // The third control starts at 200, so the position tells that the remaining badge is the
        // one whose key is still pending.
        QVERIFY(badges(host).first()->x() > 200);
        // A carrier whose key changes with its screen follows its new tip.
        TutorialTooltip* moved =
            tutorial(new QPushButton(u"D"_qs, &host), TutorialItemKey::changeCategory, manager);
        // The key was finished above, so this carrier starts without a badge. Giving it a pending
        // key must create one at once.
        QVERIFY(!moved->badge());
        moved->setKey(TutorialItemKey::scheduleSessionAfterBreak);
        QVERIFY(moved->badge());
    }

    void clickOpensTheTipInsteadOfActing_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("on the badge") << u"badge"_qs;
        QTest::newRow("on the control") << u"control"_qs;
        QTest::newRow("on what the control holds") << u"inside"_qs;
    }

    void clickOpensTheTipInsteadOfActing()
    {
        QFETCH(QString, where);
        AppStateFixture f;
        AppState& appState = f.make();
        RecordingInstrumentation instr;
        TutorialManager manager(instr, appState);
        Host host(QSize(240, 120));
        auto* control = host.place(new QWidget, QPoint(60, 40), QSize(100, 40));
        auto* inner = new QPushButton(u"Go"_qs, control);
        inner->setGeometry(10, 5, 80, 30);
        int acted = 0;
        connect(inner, &QPushButton::clicked, this, [&acted] { ++acted; });
        int shownSets = 0;
        connect(&appState, &AppState::shownTutorialItemChanged, this, [&shownSets] { ++shownSets; });
        tutorial(control, TutorialItemKey::miniPlayer, manager);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A QVERIFY that fails in here leaves only this lambda. The checks after click() still run
        // and fail as well, since no tip was opened.
        const auto click = [&] {
            if (where == u"badge") {
                TutorialBadge* badge = badges(host).value(0);
                QVERIFY(badge);
                QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
            } else if (where == u"control") {
                // The inner button starts at (10, 5), so (3, 3) hits the control itself and not
                // its child.
                QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3));
            } else {
                QTest::mouseClick(inner, Qt::LeftButton, {}, inner->rect().center());
            }
        };
        click();
        QCOMPARE(appState.shownTutorialItem(), std::optional(TutorialItemKey::miniPlayer));
        // One click must set the tip once, even when it lands on a child and could be seen by both
        // child and control.
        QCOMPARE(shownSets, 1);
        QCOMPARE(acted, 0);
        QVERIFY(instr.events.isEmpty());
        // Opening a tip does not finish it: the key stays pending and the badge stays until the
        // item is stored as true.
        QVERIFY(!manager.checkIfTutorialKeyIsFinished(TutorialItemKey::miniPlayer));

        // Once read, the control is itself again.
        appState.setShownTutorialItem(std::nullopt);
        // The shown item is cleared first, so the last check can tell that the next click did not
        // open the tip again.
        finish(appState, TutorialItemKey::miniPlayer);
        QVERIFY(badges(host).isEmpty());
        QTest::mouseClick(inner, Qt::LeftButton, {}, inner->rect().center());
        QCOMPARE(acted, 1);
        QVERIFY(!appState.shownTutorialItem());
    }

    void screenshots()
    {
        AppStateFixture f;
        AppState& appState = f.make();
        RecordingInstrumentation instr;
        TutorialManager manager(instr, appState);
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            // A new window per appearance, gone at the end of the pass, so each picture holds one
            // button and one badge.
            Host host(QSize(200, 80));
            auto* button = host.place(new QPushButton(u"Take a break"_qs), QPoint(40, 30), QSize(110, 30));
            tutorial(button, TutorialItemKey::takeABreak, manager);
            host.show();
            const QImage shot = grabView(host, appearance);
            // Black disc, white mark, both outside the button's top-right corner.
            TutorialBadge* badge = badges(host).value(0);
            QVERIFY(badge);
            const QPoint centre = badge->geometry().center();
            QVERIFY(findColor(shot, QRect(centre - QPoint(6, 6), QSize(12, 12)), Qt::white, 40));
            // The point 8 left of the centre is outside the 12-point square searched for the white
            // mark, so it shows the disc. Black is expected in the dark appearance as well.
            QCOMPARE(checkPixels(shot, {{u"disc"_qs, centre + QPoint(-8, 0), Qt::black}}, 20), QString());
            saveScreenshot(host, u"badged-button"_qs);
        }
    }
};

QTEST_MAIN(TestTutorialTooltip)
#include "test_tutorialtooltip.moc"
