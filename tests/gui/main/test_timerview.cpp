/*
 * Tests the dial's geometry, painting and dragging, along with the ring, pie and countdown views
 * and the session indicators. Table-driven cases call the geometry functions directly, while the
 * painting cases render a view into an image and compare pixels at computed points. Drag cases go
 * through one fixture, in which mouse events on the face change the idle model and land in two
 * recorded lists, one for moves and one for the release. Animations and countdowns run on a
 * virtual clock, so time passes there only when a test advances it.
 */
#include "app/main/IdleViewModel.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/DialGeometry.h"
#include "gui/main/DumbTimerView.h"
#include "gui/main/ProgressViews.h"
#include "gui/main/RadialProgressWithTimerView.h"
#include "gui/main/RemainingTimeView.h"
#include "gui/main/SessionIndicator.h"
#include "gui/main/TimerView.h"
#include "platform/ui/SlotFixture.h"
#include "support/BusySharedPool.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numbers>
#include <optional>

using namespace kairu;
using namespace kairu::test;
namespace geo = kairu::dialgeometry;

// Qt Test stores table cells as QVariant, so these types need a metatype before addColumn and
// QFETCH can use them. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(kairu::BaseType)
Q_DECLARE_METATYPE(kairu::IndicatorType)
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::dial::DialFace)

namespace {

// On a 208-point face whose centre is (104, 104): the point `distance` out from the drag pivot at `bearing`.
QPoint atBearing(double bearing, double distance = 90)
{
    // The pivot (94, 119) lies 10 points left of the face's centre and 15 below it. Bearings run
    // clockwise from 12, and since y grows downwards the cosine is subtracted: bearing 90 at
    // distance 90 gives (184, 119).
    const double radians = bearing * std::numbers::pi / 180;
    return QPoint(int(std::lround(94 + distance * std::sin(radians))),
                  int(std::lround(119 - distance * std::cos(radians))));
}

// The point `distance` out from the face's centre at `degrees` clockwise from 12.
QPoint fromCentre(double degrees, double distance)
{
    // Same convention as atBearing but around the centre, so 90 degrees at distance 100 gives
    // (204, 104). Use this one to pick pixels and atBearing to steer a drag; the two disagree for
    // the same angle.
    const double radians = degrees * std::numbers::pi / 180;
    return QPoint(int(std::lround(104 + distance * std::sin(radians))),
                  int(std::lround(104 - distance * std::cos(radians))));
}

// Sum of the absolute channel differences, from 0 for equal colours to 765 between black and
// white. Alpha is not counted.
int colorDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The idle dial over a fresh app state and idle model, on virtual time.
struct DialFixture
{
    // The order matters: stored defaults are cleared before the app state is made, and both
    // settings and the model's zero time are in place before the view is built on them.
    explicit DialFixture(int snap, bool disableAnimation = false)
    {
        AppStateFixture::clearDefaults();
        state.make();
        appState().setSnapTimerMinuteOnDragChange(snap);
        appState().setDisableAnimation(disableAnimation);
        model.updateTotalSecond(0, BaseType::session);
        // The callbacks capture this, so the fixture must stay at the address where it was built.
        // They only record, which lets a test check both the values and how often each callback
        // ran.
        view = std::make_unique<DumbTimerView>(
            *theme.theme, appState(), model, time.animator,
            DumbTimerView::Callbacks{[this](qint64 s, BaseType t) { changes << qMakePair(s, t); },
                                     [this](qint64 s, BaseType t) { ends << qMakePair(s, t); }});
        view->resize(view->sizeHint());
        view->show();
    }

    // Valid only after state.make() has run in the constructor, since it dereferences the state
    // made there.
    AppState& appState() { return *state.appState; }
    TimerView* face() const { return view->timerView(); }
    void press(QPoint at) { QTest::mousePress(face(), Qt::LeftButton, {}, at); }
    void move(QPoint to) { QTest::mouseMove(face(), to); }
    void release(QPoint at) { QTest::mouseRelease(face(), Qt::LeftButton, {}, at); }

    // Members are destroyed in reverse order, so the view goes before the model, theme, app state
    // and clock it was given references to. Keep the view declared after them.
    VirtualAnimator time;
    AppStateFixture state;
    ThemeFixture theme;
    IdleViewModel model{time.scheduler};
    std::unique_ptr<DumbTimerView> view;
    // One entry for each reported move of a drag, with seconds as a positive amount; the direction
    // shows in the type alone.
    QList<QPair<qint64, BaseType>> changes;
    // Filled on release, at most once per drag. Unlike in changes, the seconds are signed: ten
    // minutes of rest arrive as -600.
    QList<QPair<qint64, BaseType>> ends;
};

} // namespace

class TestTimerView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before all the others. Each slot whose name ends in _data fills
    // the table for the slot of the same name without the suffix.
    void initTestCase() { initViewTests(); }

    void marks_data();
    void marks();
    void handHits_data();
    void handHits();
    void pieRunsByKind_data();
    void pieRunsByKind();
    void faces_data();
    void faces();
    void aRunningFrameLeavesQtsPoolAlone_data();
    void aRunningFrameLeavesQtsPoolAlone();
    void aTickRepaintsWhatMovesOnly_data();
    void aTickRepaintsWhatMovesOnly();
    void drag_data();
    void drag();
    void pressBesideTheHandDoesNothing();
    void movesWriteOnlyChangedFields();
    void dragStartsAfterTenPoints();
    void pieSpringsToTheSnappedEnd_data();
    void pieSpringsToTheSnappedEnd();
    void drawnProgress_data();
    void drawnProgress();
    void ringsAndPies();
    void radialCountdown();
    void radialCountdownRestartsAndStops();
    void indicatorTypes_data();
    void indicatorTypes();
};

void TestTimerView::marks_data()
{
    // "fourth" is the tick at index 3, so its angle is three steps: 90 degrees with 12 marks, 18
    // degrees (0.314 radians) with 60, and 270 degrees with 4. A row therefore needs a count of at
    // least 4.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QLineF>("first");
    QTest::addColumn<QLineF>("fourth");
    QTest::newRow("hours on the face")
        << 12 << 15 << QRectF(0, 0, 208, 208) << QLineF(104, 0, 104, 15) << QLineF(208, 104, 193, 104);
    QTest::newRow("minutes in their square")
        << 60 << 6 << QRectF(0, 0, 204, 204) << QLineF(102, 0, 102, 6)
        << QLineF(102 + 102 * std::sin(0.3141592653589793), 102 - 102 * std::cos(0.3141592653589793),
                  102 + 96 * std::sin(0.3141592653589793), 102 - 96 * std::cos(0.3141592653589793));
    // In a 300 by 200 rectangle the centre is (150, 100) and the radius 100, so the mark at 3
    // o'clock starts at x = 250 and not at the right edge.
    QTest::newRow("wider than tall keeps radius h/2")
        << 12 << 15 << QRectF(0, 0, 300, 200) << QLineF(150, 0, 150, 15) << QLineF(250, 100, 235, 100);
    QTest::newRow("placed off the origin")
        << 4 << 10 << QRectF(10, 20, 100, 100) << QLineF(60, 20, 60, 30) << QLineF(10, 70, 20, 70);
}

void TestTimerView::marks()
{
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(QRectF, rect);
    QFETCH(QLineF, first);
    QFETCH(QLineF, fourth);
    const QList<QLineF> ticks = geo::marks(count, length, rect);
    // Comes before ticks[3] is read: a failed QCOMPARE leaves the function, so a short list is not
    // indexed out of range.
    QCOMPARE(ticks.size(), count);
    const auto near = [](const QLineF& a, const QLineF& b) {
        return QLineF(a.p1(), b.p1()).length() < 1e-9 && QLineF(a.p2(), b.p2()).length() < 1e-9;
    };
    QVERIFY(near(ticks[0], first));
    QVERIFY2(near(ticks[3], fourth), qPrintable(QStringLiteral("%1,%2 %3,%4")
                                                    .arg(ticks[3].x1())
                                                    .arg(ticks[3].y1())
                                                    .arg(ticks[3].x2())
                                                    .arg(ticks[3].y2())));
    // angleTo measures counter-clockwise, so turning from a tick back to the one before it gives
    // 360 / count, 30 degrees for 12 marks. Ticks laid out counter-clockwise would give 330 and
    // fail.
    for (int index = 1; index < count; ++index)
        QVERIFY(std::abs(QLineF(rect.center(), ticks[index].p1())
                             .angleTo(QLineF(rect.center(), ticks[index - 1].p1())) -
                         360.0 / count) < 1e-6);
    // No marks means an empty list, even though the step between marks would divide by the count.
    QVERIFY(geo::marks(0, 15, QRectF(0, 0, 208, 208)).isEmpty());
}

void TestTimerView::handHits_data()
{
    // The points bracket the hand's outline around the centre (104, 104). With the hand at 12, 14
    // points below the centre still hits and 18 misses; at y = 60, 34 points to the left hits and
    // 42 misses.
    QTest::addColumn<double>("progress");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hits");
    QTest::newRow("bar tip") << 0.0 << QPointF(104, 12) << true;
    QTest::newRow("grip beside the bar") << 0.0 << QPointF(70, 60) << true;
    QTest::newRow("grip below the centre") << 0.0 << QPointF(104, 118) << true;
    QTest::newRow("past the grip's foot") << 0.0 << QPointF(104, 122) << false;
    QTest::newRow("past the grip's side") << 0.0 << QPointF(62, 60) << false;
    QTest::newRow("opposite side") << 0.0 << QPointF(104, 190) << false;
    QTest::newRow("turned to 3 o'clock") << 0.25 << QPointF(190, 104) << true;
    QTest::newRow("12 after turning") << 0.25 << QPointF(104, 20) << false;
    // Only the fraction of a turn places the hand: 1.5 points to 6 o'clock, so the point that
    // misses at progress 0 hits here.
    QTest::newRow("second turn counts as one") << 1.5 << QPointF(104, 190) << true;
}

void TestTimerView::handHits()
{
    QFETCH(double, progress);
    QFETCH(QPointF, point);
    QTEST(geo::hitsHand(point, QPointF(104, 104), progress), "hits");
}

void TestTimerView::pieRunsByKind_data()
{
    addAppearanceRows();
}

void TestTimerView::pieRunsByKind()
{
    QFETCH(ui::Appearance, appearance);
    ThemeFixture theme;
    for (const BaseType type : {BaseType::session, BaseType::rest}) {
        // The empty second field leaves the pie without a base progress of its own, so the 0.25 is
        // what decides its extent.
        TimerView view(*theme.theme, {.face = {0.25, std::nullopt, type}});
        view.resize(view.sizeHint());
        const QImage image = grabView(view, appearance);
        // The bottom of the face lies outside a quarter pie in either direction, so it serves as
        // the bare track colour for both kinds.
        const QColor track = image.pixelColor(fromCentre(180, 45));
        const QColor right = image.pixelColor(fromCentre(45, 45));
        const QColor left = image.pixelColor(fromCentre(315, 45));
        const bool clockwise = type == BaseType::session;
        // A quarter pie from 12: clockwise it covers 1:30, mirrored it covers 10:30.
        QVERIFY2(colorDistance(clockwise ? right : left, track) > 40, qPrintable(track.name()));
        // Checking the mirrored side too catches a pie that is drawn in both directions or covers
        // more than its quarter.
        QVERIFY2(colorDistance(clockwise ? left : right, track) < 6, qPrintable(track.name()));
        saveScreenshot(view, clockwise ? QStringLiteral("focus-quarter") : QStringLiteral("break-quarter"));
    }
}

void TestTimerView::faces_data()
{
    QTest::addColumn<dial::DialFace>("face");
    QTest::addColumn<bool>("isWhite");
    QTest::newRow("idle-25-minutes") << dial::idleFace(0, 25.0 / 60) << false;
    QTest::newRow("running-90-minutes") << dial::runningFace(5400) << false;
    QTest::newRow("break-10-minutes") << dial::idleFace(-1, 50.0 / 60) << false;
    QTest::newRow("white-on-red") << dial::runningFace(1800) << true;
}

void TestTimerView::faces()
{
    QFETCH(dial::DialFace, face);
    QFETCH(bool, isWhite);
    const double progress = face.progress;
    ThemeFixture theme;
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        TimerView view(*theme.theme, {.face = face, .isWhite = isWhite});
        view.resize(view.sizeHint());
        std::optional<ui::NamedColor> backdrop;
        if (isWhite)
            backdrop = ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43));
        // The host is 24 points larger than the view and holds it at (12, 12), leaving an even
        // margin. That is why the sample points below are shifted by (12, 12).
        Host host(view.size() + QSize(24, 24), backdrop);
        host.place(&view, QPoint(12, 12));
        const QImage image = grabView(host, appearance);
        // The hand's bar stands where the progress points; the hub sits in the middle.
        const QPoint tip = fromCentre(progress * 360, 80) + QPoint(12, 12);
        // Compares the pixel 80 points out along the hand with the one straight across the centre.
        // For 25 minutes that is 150 degrees against 330. A comparison between two spots of the
        // same image needs no fixed colour per appearance.
        QVERIFY(colorDistance(image.pixelColor(tip),
                              image.pixelColor(fromCentre(progress * 360 + 180, 80) + QPoint(12, 12))) > 40);
        saveScreenshot(host, QString::fromLatin1(QTest::currentDataTag()));
        // Both objects live on the stack and the host, declared later, is destroyed first. A
        // widget deletes its remaining children, so the view has to be detached before the host
        // goes.
        view.setParent(nullptr);
    }
}

void TestTimerView::aRunningFrameLeavesQtsPoolAlone_data()
{
    QTest::addColumn<dial::DialFace>("face");
    QTest::addColumn<dial::DialFace>("secondLater");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("focus, 25 minutes left") << dial::runningFace(1500) << dial::runningFace(1499) << qreal(1);
    QTest::newRow("focus, 25 minutes left, pixel ratio 2")
        << dial::runningFace(1500) << dial::runningFace(1499) << qreal(2);
    QTest::newRow("focus, 90 minutes left, pixel ratio 2")
        << dial::runningFace(5400) << dial::runningFace(5399) << qreal(2);
    QTest::newRow("break, 10 minutes")
        << dial::idleFace(-1, 50.0 / 60) << dial::idleFace(-1, 49.0 / 60) << qreal(2);
}

// A tick repaints the face once a second; were its gradient or its turned shadow handed to Qt's shared
// pool, the worker and the GUI thread would wake many times a second for it. The first frame draws the
// kept layers; then, for the next second's frame, the pool is held busy: a frame that queued work there
// would wait until the guard lets the pool go.
void TestTimerView::aRunningFrameLeavesQtsPoolAlone()
{
    QFETCH(dial::DialFace, face);
    QFETCH(dial::DialFace, secondLater);
    QFETCH(qreal, ratio);
    ThemeFixture theme;
    TimerView view(*theme.theme, {.face = face});
    view.resize(view.sizeHint());
    // The image holds ratio times as many pixels per side, while the device pixel ratio set on it
    // lets the painter go on working in the view's points.
    QImage frame((QSizeF(view.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    const auto paint = [&] {
        // Wiping the image means that the pixels checked at the end come from the second frame and
        // not from the first.
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        view.paintFace(painter, view.size());
    };
    paint();
    // The new face is set before the pool is held, so the guarded call measures the painting
    // alone.
    view.setFace(secondLater);

    QVERIFY(runsWithoutThePool(paint, std::chrono::seconds(20)));
    // And the frame is drawn: the hand stands where the face points.
    const double degrees = secondLater.progress * 360;
    // pixelColor counts device pixels, so points are scaled by the ratio: (104, 24) is read at
    // (208, 48) when the ratio is 2.
    QVERIFY(colorDistance(frame.pixelColor(fromCentre(degrees, 80) * ratio),
                          frame.pixelColor(fromCentre(degrees + 180, 80) * ratio)) > 40);
}

void TestTimerView::aTickRepaintsWhatMovesOnly_data()
{
    QTest::addColumn<dial::DialFace>("face");
    QTest::addColumn<dial::DialFace>("later");
    QTest::addColumn<bool>("marksRepainted");
    QTest::newRow("focus, a second") << dial::runningFace(1500) << dial::runningFace(1499) << false;
    QTest::newRow("focus, a minute") << dial::runningFace(1500) << dial::runningFace(1440) << false;
    QTest::newRow("focus over an hour") << dial::runningFace(5400) << dial::runningFace(5340) << false;
    QTest::newRow("break, a minute") << dial::idleFace(-1, 50.0 / 60) << dial::idleFace(-1, 49.0 / 60)
                                     << false;
    // The one row in which the marks are expected to repaint: the kind of session changes and the
    // ring takes other colours, although the hand's fraction stays about the same.
    QTest::newRow("focus to break: new colours")
        << dial::runningFace(1500) << dial::idleFace(-1, 25.0 / 60) << true;
}

// The window on screen, as its backing store holds it after the partial repaints.
static QImage shownOnScreen(QWidget& window)
{
    // RGB32 carries no alpha, so this picture and the one from QWidget::grab can be compared pixel
    // by pixel on colour alone.
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A tick moves the pie and the hand: the window repaints them and leaves the marks ring alone, and what the
// screen then shows is the face at its new progress drawn whole.
void TestTimerView::aTickRepaintsWhatMovesOnly()
{
    QFETCH(dial::DialFace, face);
    QFETCH(dial::DialFace, later);
    QFETCH(bool, marksRepainted);
    ThemeFixture theme;
    QWidget window;
    auto* view = new TimerView(*theme.theme, {.face = face}, &window);
    view->resize(view->sizeHint());
    window.resize(view->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the window's first, full paint finish before the recorder is installed; counted in, it
    // would make the marks look repainted in each row.
    QCoreApplication::processEvents();

    struct RegionRecorder : QObject
    {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Adds up the regions, as one tick may arrive as several paint events. Returning false
            // passes the event on, so the view still paints itself.
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    view->installEventFilter(&recorder);
    // Drawn on this thread: a clip Qt would blend through its pool would wake it every second.
    QVERIFY(runsWithoutThePool(
        [&] {
            // setFace may only schedule the repaint. Sending the posted events here makes the
            // painting happen inside the guarded call, where use of the pool would be noticed.
            view->setFace(later);
            QCoreApplication::sendPostedEvents();
        },
        std::chrono::seconds(20)));
    // Without this check, a tick that painted nothing at all would pass the rows that expect the
    // marks to be left alone.
    QVERIFY(!recorder.painted.isEmpty());

    // The 3 o'clock mark, away from every hand in the table.
    const QPoint ring = fromCentre(90, 100);
    // The sample (204, 104) lies on the mark that runs from x = 193 to 208. Paint regions are in
    // the view's own coordinates, so no offset is needed.
    QCOMPARE(recorder.painted.contains(ring), marksRepainted);
    // Compares the screen, built up from partial repaints, with a complete fresh drawing. A region
    // too small for the moved hand would leave remains of the old one and differ here.
    QCOMPARE(shownOnScreen(window), window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestTimerView::drag_data()
{
    QTest::addColumn<int>("snap");
    QTest::addColumn<QList<double>>("bearings");
    QTest::addColumn<QList<qint64>>("reported");
    QTest::addColumn<BaseType>("lastType");
    QTest::addColumn<qint64>("endSeconds");
    QTest::addColumn<double>("endRevolution");
    // One degree is ten seconds. With steps of 300 seconds, 350 degrees is 3500 and rounds to
    // 3600; going on to 10 degrees gives 3700, again 3600; 40 degrees gives 4000, hence 3900.
    // Repeated values are reported again.
    QTest::newRow("clockwise past 12, 5-minute snap")
        << 5 << QList<double>{30, 90, 180, 270, 350, 10, 40}
        << QList<qint64>{300, 900, 1800, 2700, 3600, 3600, 3900} << BaseType::session << qint64(3900) << 1.0;
    // Crossing 12 backwards enters revolution -1. Bearing 300 is then -1 + 300/360 of an hour,
    // which is -600 seconds, reported as 600 of rest during the drag.
    QTest::newRow("counter-clockwise past 12, 1-minute snap")
        << 1 << QList<double>{330, 300} << QList<qint64>{300, 600} << BaseType::rest << qint64(-600) << -1.0;
    // Passing 12 forwards and then backwards has to undo the extra turn: bearing 20 gives 3780 in
    // the second hour, and 340 is 3420 again. The drag ends in revolution 0.
    QTest::newRow("there and back, 1-minute snap")
        << 1 << QList<double>{60, 200, 340, 20, 340, 300} << QList<qint64>{600, 1980, 3420, 3780, 3420, 3000}
        << BaseType::session << qint64(3000) << 0.0;
}

void TestTimerView::drag()
{
    QFETCH(int, snap);
    QFETCH(QList<double>, bearings);
    QFETCH(QList<qint64>, reported);
    DialFixture dial(snap, true);
    dial.press(QPoint(104, 40)); // on the hand at 12
    for (const double bearing : bearings)
        dial.move(atBearing(bearing));
    dial.release(atBearing(bearings.last()));
    // The test's points are given in the face's coordinates, so its size has to match the
    // 208-point width on which atBearing is based.
    QCOMPARE(dial.face()->geometry(), QRect(0, 0, 208, 216));

    QList<qint64> seconds;
    for (const auto& change : dial.changes)
        seconds << change.first;
    // The lists match one to one with the moves, so this also shows that the release adds no
    // further change.
    QCOMPARE(seconds, reported);
    QTEST(dial.changes.last().second, "lastType");
    QCOMPARE(dial.ends.size(), 1);
    QTEST(dial.ends.first().first, "endSeconds");
    QTEST(dial.model.revolution(), "endRevolution");
    // The fraction snapped at the end; the hand stands on it.
    const double step = dial::snapStep(snap);
    // Progress is turned back into whole seconds of the hour: the first row ends at 300 of 3600, a
    // multiple of its five-minute step.
    QCOMPARE(std::fmod(std::lround(dial.model.progress() * 3600), step), 0.0);
    // The fixture runs with animation off here, so the pie has already settled and the whole face
    // can be compared at once, without advancing the clock.
    QCOMPARE(dial.face()->props().face, dial::idleFace(dial.model.revolution(), dial.model.progress()));
}

void TestTimerView::pressBesideTheHandDoesNothing()
{
    DialFixture dial(5);
    // With the hand at 12 this point is on the opposite side of the face. The press takes no hold,
    // so the moves after it must leave the model as it was, quadrant included.
    dial.press(QPoint(104, 190));
    dial.move(atBearing(90));
    dial.move(atBearing(180));
    dial.release(atBearing(180));
    QVERIFY(dial.changes.isEmpty());
    QVERIFY(dial.ends.isEmpty());
    QCOMPARE(dial.model.progress(), 0.0);
    QCOMPARE(dial.model.rotateTo(), u"Q1"_qs);
}

void TestTimerView::movesWriteOnlyChangedFields()
{
    DialFixture dial(1);
    dial.press(QPoint(104, 40));
    dial.move(atBearing(20));
    // The spies start after the first move, so what changes when the drag begins is not counted.
    QSignalSpy revolutions(&dial.model, &IdleViewModel::revolutionChanged);
    QSignalSpy quadrants(&dial.model, &IdleViewModel::rotateToChanged);
    QSignalSpy fractions(&dial.model, &IdleViewModel::progressChanged);
    dial.move(atBearing(40));
    dial.move(atBearing(60));
    QCOMPARE(fractions.size(), 2);
    QCOMPARE(quadrants.size(), 0);
    QCOMPARE(revolutions.size(), 0);
    // Bearings 20, 40 and 60 share the first quarter; 100 is past 90 degrees.
    dial.move(atBearing(100)); // a new quadrant, no new turn
    QCOMPARE(quadrants.size(), 1);
    QCOMPARE(revolutions.size(), 0);
    dial.release(atBearing(100));
}

void TestTimerView::dragStartsAfterTenPoints()
{
    DialFixture dial(1);
    dial.press(QPoint(104, 40));
    dial.move(QPoint(110, 44)); // 7.2 points
    QVERIFY(dial.changes.isEmpty());
    QVERIFY(!dial.face()->isDragging());
    // The distance is taken from the press and not from the previous move, which is under 3 points
    // away. From (104, 40) it is 8 across and 6 down, exactly 10, so the limit itself already
    // starts the drag.
    dial.move(QPoint(112, 46)); // 10 points
    QCOMPARE(dial.changes.size(), 1);
    dial.release(QPoint(112, 46));
    QCOMPARE(dial.ends.size(), 1);
    // A release without a drag reports nothing.
    dial.press(QPoint(104, 40));
    dial.release(QPoint(104, 40));
    QCOMPARE(dial.ends.size(), 1);
}

void TestTimerView::pieSpringsToTheSnappedEnd_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animated") << false;
    QTest::newRow("animation off") << true;
}

void TestTimerView::pieSpringsToTheSnappedEnd()
{
    QFETCH(bool, disableAnimation);
    DialFixture dial(5, disableAnimation);
    dial.press(QPoint(104, 40));
    for (const double bearing : {30, 120, 220, 300, 359})
        dial.move(atBearing(bearing));
    dial.release(atBearing(359));
    // 359 degrees snaps to a full turn: the hand jumps to 12 over a full pie.
    QCOMPARE(dial.model.progress(), 1.0);
    QCOMPARE(dial.ends.first(), qMakePair(qint64(3600), BaseType::session));
    const dial::DialFace shown = dial.face()->props().face;
    QCOMPARE(shown.progress, 1.0);
    // With animation on, the pie still lags behind the hand right after the release; with it off,
    // the pie is full at once.
    QCOMPARE(*shown.baseProgress == 1.0, disableAnimation);
    // Two virtual seconds let the spring settle. The final value must be exactly 1.0, not merely
    // close to it.
    dial.time.scheduler.advance(std::chrono::seconds(2));
    QCOMPARE(*dial.face()->props().face.baseProgress, 1.0);
}

void TestTimerView::drawnProgress_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("drawn");
    QTest::newRow("inside") << 0.3 << 0.3;
    QTest::newRow("past full") << 1.5 << 1.0;
    QTest::newRow("negative") << -0.2 << 0.0;
    // Comparisons with NaN are false, so a plain clamp would let it through to the drawing code;
    // it has to be turned into 0 explicitly.
    QTest::newRow("not a number") << std::nan("") << 0.0;
}

void TestTimerView::drawnProgress()
{
    QFETCH(double, progress);
    QTEST(geo::drawnProgress(progress), "drawn");
}

void TestTimerView::ringsAndPies()
{
    const ui::NamedColor track = ui::NamedColor::fixed(QColor(0x20, 0x20, 0xC0));
    const ui::NamedColor filled = ui::NamedColor::fixed(QColor(0xE0, 0x30, 0x30));
    const QColor background(0xF7, 0xF7, 0xF7);

    // A quarter arc from 12 to 3 over the full track; the stroke straddles the 100-point circle.
    RadialProgressView ring({100, 10, 0.25, track, filled});
    ring.resize(ring.sizeHint());
    // The stroke is centred on the 100-point circle, so half of its 10-point width sticks out on
    // each side: 100 + 5 + 5 = 110.
    QCOMPARE(ring.size(), QSize(110, 110));
    const QImage ringImage = grabView(ring, ui::Appearance::light);
    const QPoint c(55, 55);
    QVERIFY(colorsMatch(ringImage.pixelColor(c + QPoint(35, -35)), filled.light, 8));
    // 53 points from the centre is beyond the circle's radius of 50 but within the stroke's outer
    // edge at 55, so this also proves that the stroke straddles the circle.
    QVERIFY(colorsMatch(ringImage.pixelColor(c + QPoint(0, 53)), track.light, 8));
    QVERIFY(colorsMatch(ringImage.pixelColor(c + QPoint(-35, -35)), track.light, 8));
    QCOMPARE(ring.props().progress, 0.25);
    ring.setProgress(1.7); // kept as given, drawn full
    QCOMPARE(ring.props().progress, 1.7);
    QVERIFY(
        colorsMatch(grabView(ring, ui::Appearance::light).pixelColor(c + QPoint(0, 50)), filled.light, 8));

    BorderedPieProgressView bordered({20, 2, 3, track, ui::NamedColor::fixed(background), filled, 0.5});
    // The 15 is what remains of 20 once the 2 and the 3 are taken off.
    QCOMPARE(bordered.pie()->props().diameter, 15.0);

    // PieShape: radius half the shorter side, centred.
    QCOMPARE(geo::pieShape(QRectF(0, 0, 40, 20), 1).boundingRect(), QRectF(10, 0, 20, 20));
    PieProgressView pie({40, 0.25, ui::NamedColor::fixed(background), filled});
    pie.resize(40, 40);
    const QImage pieImage = grabView(pie, ui::Appearance::light);
    QVERIFY(colorsMatch(pieImage.pixelColor(27, 12), filled.light, 8)); // 1:30
    QVERIFY(colorsMatch(pieImage.pixelColor(12, 28), background, 8));   // 7:30
    pie.setProgress(-1);
    // A negative progress draws an empty pie, so the spot that was filled at a quarter shows the
    // background again.
    QVERIFY(colorsMatch(grabView(pie, ui::Appearance::light).pixelColor(27, 12), background, 8));

    float bound = 1.5f;
    // The circle reads the float through the binding, so the variable has to outlive it. At 1.5 it
    // draws full, which also covers the 9 o'clock edge sampled here.
    ProgressCircle circle(ui::Binding<float>::to(bound), filled);
    circle.resize(60, 60);
    QVERIFY(colorsMatch(grabView(circle, ui::Appearance::light).pixelColor(1, 30), filled.light, 8));
    bound = -0.5f; // read again at the next draw
    QVERIFY(!colorsMatch(grabView(circle, ui::Appearance::light).pixelColor(1, 30), filled.light, 40));
}

void TestTimerView::radialCountdown()
{
    VirtualAnimator time;
    int completed = 0;
    RadialProgressWithTimerView ring(time.scheduler, time.animator,
                                     {.color = DSGray(), .duration = 5, .onComplete = [&] { ++completed; }});
    QCOMPARE(ring.sizeHint(), QSize(32, 32));
    QCOMPARE(ring.props().diameter, 28.0);
    ring.show();
    // The first reading is taken after show() and before any time passes, so the list starts at
    // full. Each second then takes off a fifth of the 5-second duration.
    QList<double> readings{ring.targetProgress()};
    for (int second = 1; second <= 5; ++second) {
        time.scheduler.advance(std::chrono::seconds(1));
        readings << ring.targetProgress();
    }
    QCOMPARE(readings, (QList<double>{1, 0.8, 0.6, 0.4, 0.2, 0}));
    QCOMPARE(completed, 0);
    // Reaching zero is not yet the end: the callback comes on the next tick, the sixth second
    // here. The five further seconds below show that it does not come twice.
    time.scheduler.advance(std::chrono::seconds(1));
    QCOMPARE(completed, 1);
    QVERIFY(!ring.isCounting());
    time.scheduler.advance(std::chrono::seconds(5));
    QCOMPARE(completed, 1);
}

void TestTimerView::radialCountdownRestartsAndStops()
{
    VirtualAnimator time;
    int completed = 0;
    auto* ring = new RadialProgressWithTimerView(time.scheduler, time.animator,
                                                 {.duration = 3, .onComplete = [&] { ++completed; }});
    ring->show();
    time.scheduler.advance(std::chrono::seconds(2));
    ring->hide(); // goes on while hidden
    // Three seconds have now passed and the count stands at 0, one tick short of completing.
    // Showing the ring again before that tick resets it to 3, so the callback must not run.
    time.scheduler.advance(std::chrono::seconds(1));
    QCOMPARE(ring->timeRemaining(), 0);
    ring->show(); // a new appearance starts again from full
    QCOMPARE(ring->timeRemaining(), 3);
    QCOMPARE(ring->targetProgress(), 1.0);
    time.scheduler.advance(std::chrono::seconds(3));
    QCOMPARE(completed, 0);
    // The callback may destroy the view.
    ring->setParent(nullptr);
    QPointer<RadialProgressWithTimerView> guard(ring);
    // A count with zero duration and no callback set, kept running alongside so that the clock
    // also passes through that case.
    auto* doomed = new RadialProgressWithTimerView(time.scheduler, time.animator, {.duration = 0});
    doomed->show();
    // The ring is again at 0 with its completion due on the next tick. Deleting it must cancel
    // that tick, or the callback would still raise the counter.
    delete ring; // destroyed: its count stops
    time.scheduler.advance(std::chrono::seconds(5));
    QCOMPARE(completed, 0);
    QVERIFY(!guard);
    bool closed = false;
    auto* closing = new RadialProgressWithTimerView(time.scheduler, time.animator,
                                                    {.duration = 1, .onComplete = [&] { closed = true; }});
    closing->show();
    QObject::connect(closing, &QObject::destroyed, [&] { QVERIFY(closed); });
    delete doomed;
    // A duration of 1 takes two ticks: the first brings the count to 0, the second calls the
    // callback. The view is deleted only afterwards, so its destroyed handler finds closed already
    // set.
    time.scheduler.advance(std::chrono::seconds(1));
    time.scheduler.advance(std::chrono::seconds(1));
    QVERIFY(closed);
    delete closing;
}

void TestTimerView::indicatorTypes_data()
{
    using T = IndicatorType;
    // The result has one entry per targeted session. Recorded ones come first as done; while a
    // session is running, paused or just ended, the next entry is working. In the idle, break and
    // reflecting states that entry stays base.
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("recorded");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QList<IndicatorType>>("expected");
    QTest::newRow("idle") << qint64(4) << qint64(2) << SessionState::idle
                          << QList<T>{T::done, T::done, T::base, T::base};
    QTest::newRow("focus running") << qint64(4) << qint64(2) << SessionState::session
                                   << QList<T>{T::done, T::done, T::working, T::base};
    QTest::newRow("paused") << qint64(4) << qint64(2) << SessionState::session_paused
                            << QList<T>{T::done, T::done, T::working, T::base};
    QTest::newRow("just ended") << qint64(4) << qint64(2) << SessionState::session_end
                                << QList<T>{T::done, T::done, T::working, T::base};
    QTest::newRow("break") << qint64(4) << qint64(2) << SessionState::rest
                           << QList<T>{T::done, T::done, T::base, T::base};
    QTest::newRow("reflecting") << qint64(4) << qint64(2) << SessionState::session_reflect
                                << QList<T>{T::done, T::done, T::base, T::base};
    // Five recorded against a target of two: the list keeps the target's length and has no room
    // for a working entry, even though a session is running.
    QTest::newRow("more than the target")
        << qint64(2) << qint64(5) << SessionState::session << QList<T>{T::done, T::done};
    QTest::newRow("no target") << qint64(0) << qint64(3) << SessionState::session << QList<T>{};
    QTest::newRow("negative target") << qint64(-2) << qint64(0) << SessionState::idle << QList<T>{};
}

void TestTimerView::indicatorTypes()
{
    QFETCH(qint64, target);
    QFETCH(qint64, recorded);
    QFETCH(SessionState, state);
    QTEST(kairu::indicatorTypes(target, recorded, state), "expected");
}

// Supplies main() with the application object the widgets need. The moc output is included after
// it because a class with Q_OBJECT defined in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestTimerView)
#include "test_timerview.moc"
