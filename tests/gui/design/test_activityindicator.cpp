/*
 * Checks a spinner of twelve spokes: its sizes and colours, the placing and fading of the spokes,
 * and above all when it turns and when it stops asking for frames. Time is moved by hand through
 * the VirtualAnimator's scheduler, so each expected step follows from the milliseconds advanced.
 * The turning tests pair isSpinning, the spinner's own state, with the animator's isAnimating,
 * which tells whether frames are still wanted. They expect it to turn while it is shown, told to
 * turn and at least partly inside its parents.
 */
#include "ControlFixture.h"

#include "gui/design/ActivityIndicator.h"

#include <QHBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

Q_DECLARE_METATYPE(ActivityIndicatorSize)

class TestActivityIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void sizes_data();
    void sizes();
    void spokes_data();
    void spokes();
    void turnsWhileShown_data();
    void turnsWhileShown();
    void stopsWhenToldNotToTurn();
    void turnsOnlyInsideItsParents_data();
    void turnsOnlyInsideItsParents();
    void colours();
    void screenshots();
};

void TestActivityIndicator::sizes_data()
{
    QTest::addColumn<ActivityIndicatorSize>("size");
    QTest::addColumn<int>("side");
    QTest::newRow("small") << ActivityIndicatorSize::small << 16;
    QTest::newRow("medium") << ActivityIndicatorSize::medium << 32;
    QTest::newRow("large") << ActivityIndicatorSize::large << 48;
}

void TestActivityIndicator::sizes()
{
    QFETCH(ActivityIndicatorSize, size);
    QFETCH(int, side);
    VirtualAnimator time;
    ActivityIndicator spinner(time.animator, {size, ActivityIndicatorColor::default_});
    QCOMPARE(spinner.sizeHint(), QSize(side, side));
    // Made without arguments it is a small default spinner.
    ActivityIndicator plain(time.animator);
    QVERIFY(plain.props().size == ActivityIndicatorSize::small);
    QVERIFY(plain.props().color == ActivityIndicatorColor::default_);
}

void TestActivityIndicator::spokes_data()
{
    // The step is the index of the brightest spoke, from 0 to 11; the last row makes the checks
    // wrap round to spoke 0.
    QTest::addColumn<int>("step");
    QTest::newRow("first") << 0;
    QTest::newRow("fifth") << 4;
    QTest::newRow("last") << 11;
}

void TestActivityIndicator::spokes()
{
    QFETCH(int, step);
    const QRectF box(0, 0, 16, 16);
    const QList<SpinnerSpoke> spokes = spinnerSpokes(box, step);
    QCOMPARE(spokes.size(), 12);
    for (int i = 0; i < spokes.size(); ++i) {
        const SpinnerSpoke& spoke = spokes.at(i);
        // Going back from the brightest the spokes fade: each is fainter than the one after it, except the
        // faintest, which follows the brightest.
        if (i != step)
            QVERIFY(spokes.at((i + 1) % 12).opacity > spoke.opacity);
        // Round caps included, every spoke stays in the box.
        const qreal cap = spoke.width / 2 - 1e-9;
        // The box is drawn in by half the stroke width, so a spoke whose ends lie inside it keeps
        // its round caps in the box. The 1e-9 forgives rounding where a cap just touches the edge.
        const QRectF reach = box.adjusted(cap, cap, -cap, -cap);
        QVERIFY(reach.contains(spoke.line.p1()) && reach.contains(spoke.line.p2()));
    }
    QCOMPARE(spokes.at(step).opacity, 1.0);
    // With step 4 the faintest is spoke 5; with step 11 the remainder makes it spoke 0.
    QCOMPARE(spokes.at((step + 1) % 12).opacity, 0.25);
    // Spoke 0 points to twelve o'clock.
    QVERIFY(spokes.at(0).line.p2().y() < spokes.at(0).line.p1().y());
    // 8 is half the box's width. As y grows downwards, the smaller y checked above makes p2 the
    // outer end.
    QCOMPARE(spokes.at(0).line.p2().x(), 8.0);
}

void TestActivityIndicator::turnsWhileShown_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off: a spinner still turns") << true;
}

void TestActivityIndicator::turnsWhileShown()
{
    QFETCH(bool, disableAnimation);
    VirtualAnimator time(disableAnimation);
    Host host(QSize(40, 40));
    auto* spinner = new ActivityIndicator(time.animator);
    spinner->setParent(&host);
    spinner->setGeometry(12, 12, 16, 16);
    // Built and placed but not yet shown, so it must not turn.
    QVERIFY(!spinner->isSpinning());
    QVERIFY(host.showExposed());
    QVERIFY(spinner->isSpinning());
    QCOMPARE(spinner->step(), 0);
    // A step lasts about 83.3 ms: 100 ms is 1.2 steps, so step 1, and 300 ms in all is 3.6, so
    // step 3.
    time.scheduler.advance(100ms); // past 1/12 s
    QCOMPARE(spinner->step(), 1);
    time.scheduler.advance(200ms);
    QCOMPARE(spinner->step(), 3);
    // 1300 ms in all is 15.6 steps, and 15 less a full turn of 12 is 3 again.
    time.scheduler.advance(1000ms); // a whole turn more
    QCOMPARE(spinner->step(), 3);

    spinner->hide();
    QVERIFY(!spinner->isSpinning());
    // Hiding must end the frame requests too, and the step stays where it stood however much time
    // passes.
    QVERIFY(!time.animator.isAnimating());
    time.scheduler.advance(500ms);
    QCOMPARE(spinner->step(), 3);
}

// A spinner kept shown but transparent (to keep its place) is told not to turn: it then asks for no frames.
void TestActivityIndicator::stopsWhenToldNotToTurn()
{
    VirtualAnimator time(false);
    Host host(QSize(40, 40));
    auto* spinner = new ActivityIndicator(time.animator);
    spinner->setParent(&host);
    spinner->setGeometry(12, 12, 16, 16);
    // Set before the window is shown, so that showing it does not start the turning.
    spinner->setTurning(false);
    QVERIFY(host.showExposed());
    QVERIFY(!spinner->isSpinning());
    QVERIFY(!time.animator.isAnimating());
    time.scheduler.advance(500ms);
    QCOMPARE(spinner->step(), 0);

    spinner->setTurning(true);
    QVERIFY(spinner->isSpinning());
    // The count runs from the moment it was told to turn: 100 ms gives step 1, where the 600 ms
    // since the start would give 7.
    time.scheduler.advance(100ms);
    QCOMPARE(spinner->step(), 1);
    spinner->setTurning(false);
    QVERIFY(!time.animator.isAnimating());

    // Hidden and shown again, it stays still until told to turn.
    spinner->hide();
    spinner->show();
    QVERIFY(!spinner->isSpinning());
    // The other order: told to turn while hidden, it must wait until it is shown.
    spinner->hide();
    spinner->setTurning(true);
    QVERIFY(!spinner->isSpinning());
    spinner->show();
    QVERIFY(spinner->isSpinning());
}

void TestActivityIndicator::turnsOnlyInsideItsParents_data()
{
    QTest::addColumn<QPoint>("pageAt");
    QTest::addColumn<bool>("turns");
    QTest::newRow("inside") << QPoint(0, 0) << true;
    // The spinner spans x 12 to 28 in its page, so a page at -20 puts it at -8 to 8, half in view,
    // while one at -40 puts it at -28 to -12, wholly outside.
    QTest::newRow("partly inside") << QPoint(-20, 0) << true;
    QTest::newRow("beside on the right, as a pager's next page") << QPoint(40, 0) << false;
    QTest::newRow("beside on the left") << QPoint(-40, 0) << false;
    QTest::newRow("below") << QPoint(0, 40) << false;
}

// A page shown beside the view (as a pager keeps its neighbours) holds a spinner nobody sees: it asks for no
// frames until its page moves into view, and stops again when the page leaves.
void TestActivityIndicator::turnsOnlyInsideItsParents()
{
    QFETCH(QPoint, pageAt);
    QFETCH(bool, turns);
    VirtualAnimator time(false);
    Host host(QSize(40, 40));
    auto* page = new QWidget(&host);
    page->setGeometry(QRect(pageAt, QSize(40, 40)));
    auto* spinner = new ActivityIndicator(time.animator, page);
    spinner->setGeometry(12, 12, 16, 16);
    QVERIFY(host.showExposed());
    QCOMPARE(spinner->isSpinning(), turns);
    QCOMPARE(time.animator.isAnimating(), turns);

    page->move(0, 0);
    QVERIFY(spinner->isSpinning());
    // No time was advanced before this, so a spinner that was turning from the start is at step 1
    // here as well.
    time.scheduler.advance(100ms);
    QCOMPARE(spinner->step(), 1);

    page->move(pageAt);
    QCOMPARE(spinner->isSpinning(), turns);
    QCOMPARE(time.animator.isAnimating(), turns);

    // The spinner itself moving out of its page counts the same.
    page->move(0, 0);
    // 40 is the page's width, so the spinner lies just outside the page although the page itself
    // is in view.
    spinner->move(40, 12);
    QVERIFY(!spinner->isSpinning());
    spinner->move(12, 12);
    QVERIFY(spinner->isSpinning());
}

void TestActivityIndicator::colours()
{
    QCOMPARE(ActivityIndicator::spokeColor(ActivityIndicatorColor::white, false), QColor(Qt::white));
    QCOMPARE(ActivityIndicator::spokeColor(ActivityIndicatorColor::white, true), QColor(Qt::white));
    // The flag selects the dark appearance: white ignores it, while the default colour follows the
    // two values of DSGray.
    QCOMPARE(ActivityIndicator::spokeColor(ActivityIndicatorColor::default_, false), DSGray().light);
    QCOMPARE(ActivityIndicator::spokeColor(ActivityIndicatorColor::default_, true), DSGray().dark);
}

void TestActivityIndicator::screenshots()
{
    VirtualAnimator time;
    Host host(QSize(200, 80));
    auto* row = new QHBoxLayout(&host);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    for (const ActivityIndicatorSize size :
         {ActivityIndicatorSize::small, ActivityIndicatorSize::medium, ActivityIndicatorSize::large})
        row->addWidget(new ActivityIndicator(time.animator, {size, ActivityIndicatorColor::default_}));
    // A filled host makes the white spinner stand out in both appearances. Adding it to the row's
    // layout makes it a child of the outer host, which deletes it.
    auto* white = new Host(QSize(40, 40), ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43)));
    auto* inWhite = new QHBoxLayout(white);
    inWhite->addWidget(
        new ActivityIndicator(time.animator, {ActivityIndicatorSize::small, ActivityIndicatorColor::white}));
    row->addWidget(white);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        grabView(host, appearance);
        saveScreenshot(host, QStringLiteral("spinners"));
    }
}

QTEST_MAIN(TestActivityIndicator)
#include "test_activityindicator.moc"
