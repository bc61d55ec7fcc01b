/*
 * Checks a check box, a switch and a checkmark view by clicking them, reading their state and
 * sampling pixels of the grabbed window. The clickable ones are built by ToggleFixture: a click in
 * the host window flips the fixture's flag through the binding, and the animation then moves only
 * as far as a test advances the scheduler's virtual time. Tests that write the flag themselves
 * call scheduleSync and flush before they look again. The last test puts the controls in one row
 * and saves a picture of it per appearance.
 */
#include "app/design/Palette.h"
#include "gui/design/CheckmarkToggleStyle.h"
#include "gui/design/DSToggle.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/MyToggleStyleView.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QHBoxLayout>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// Fixed colours, so the pixel tests have one known value to compare with. Two are needed: the
// fixture starts with accent, and a later switch to teal shows that a toggle follows the theme
// after it was built.
const ui::NamedColor accent = ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43));
const ui::NamedColor teal = ui::NamedColor::fixed(QColor(0x1F, 0x9E, 0x89));

// A toggle on virtual time over a bound flag, in a host window.
template <typename Toggle> struct ToggleFixture : test::VirtualAnimator
{
    // The flag gets its value before the toggle is built in the body, since the toggle is bound to
    // that flag and may start out on.
    explicit ToggleFixture(bool disableAnimation = false, bool initiallyOn = false)
        : test::VirtualAnimator(disableAnimation), on(initiallyOn), host(QSize(160, 100), DSWhite())
    {
        toggle = host.place(new Toggle(animator, *theme.theme, ui::Binding<bool>::to(on)), QPoint(40, 20));
    }

    // Grabs the whole host each time, so the point is in host coordinates: add toggle->pos() to
    // reach a spot inside the toggle.
    QColor at(QPoint point) { return grabView(host, Appearance::light).pixelColor(point); }
    QColor resolved(const ui::NamedColor& color) const { return ui::color(color, &host); }

    // The order of these members matters. They are destroyed from last to first, so the host goes
    // with the toggle placed in it while the flag and the theme the toggle refers to still exist.
    test::ThemeFixture theme{accent};
    bool on;
    test::Host host;
    Toggle* toggle;
};

} // namespace

class TestToggles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void checkboxClickAroundTheBox_data();
    void checkboxClickAroundTheBox();
    void checkboxPixels();
    void checkboxFlip_data();
    void checkboxFlip();
    void knobPositions_data();
    void knobPositions();
    void switchPixels();
    void themeColourReachesWhatIsOn();
    void kairuCheckmarkFollowsTheTheme();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestToggles::checkboxClickAroundTheBox_data()
{
    // The offsets probe a target of 48 points a side: 23 from the centre is its last pixel, and 25
    // is already outside.
    QTest::addColumn<QPoint>("offset"); // from the box's centre
    QTest::addColumn<bool>("toggles");
    QTest::newRow("centre") << QPoint(0, 0) << true;
    QTest::newRow("20 right, outside the box") << QPoint(20, 0) << true;
    QTest::newRow("20 up") << QPoint(0, -20) << true;
    QTest::newRow("corner of the target") << QPoint(23, 23) << true;
    QTest::newRow("past the target") << QPoint(25, 0) << false;
}

void TestToggles::checkboxClickAroundTheBox()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, toggles);
    ToggleFixture<CheckmarkToggleStyle> f;
    QVERIFY(f.host.showExposed());
    // QRect::center() rounds down for an even size: from 40 to 87 it gives 63. Adding 1 gives 64,
    // which is 40 + 24, so the offsets count from the true middle.
    const QPoint centre = f.toggle->geometry().center() + QPoint(1, 1);
    QTest::mouseClick(f.host.windowHandle(), Qt::LeftButton, {}, centre + offset);
    QCOMPARE(f.on, toggles);
    QCOMPARE(f.toggle->isOn(), toggles);
    // A click on the target must stop at the toggle, and a click past it must reach the host
    // behind, so each row expects exactly one of the two to take it.
    QCOMPARE(f.host.presses, toggles ? 0 : 1);
}

void TestToggles::checkboxPixels()
{
    // Without animation the new state is complete as soon as it is synced, so no time has to be
    // advanced before the second grab.
    ToggleFixture<CheckmarkToggleStyle> f(true);
    // The 16-point box sits in the middle of the 48-point target.
    const QPoint box = f.toggle->pos() + QPoint(16, 16);
    const QColor grey = f.resolved(DSDuplicateLightGray());
    const QColor white = f.resolved(DSWhite());
    QCOMPARE(checkPixels(grabView(f.host, Appearance::light),
                         {{"border left", box + QPoint(0, 8), grey},
                          {"border inner", box + QPoint(1, 8), grey},
                          {"inside the border", box + QPoint(3, 8), white},
                          {"centre", box + QPoint(8, 8), white},
                          {"target, outside the box", box + QPoint(-4, 8), white}}),
             QString());
    f.on = true;
    // The flag is a plain bool written behind the toggle's back. The sync makes the toggle read
    // its binding again, and flush runs it now instead of on a later turn.
    ui::scheduleSync(f.toggle);
    ui::flush();
    const QImage on = grabView(f.host, Appearance::light);
    const QColor red = f.resolved(accent);
    QCOMPARE(checkPixels(on, {{"fill over the border", box + QPoint(0, 8), red},
                              {"fill inside", box + QPoint(2, 2), red},
                              {"outside", box + QPoint(-1, 8), white}}),
             QString());
    // A white mark of 12 points in the middle, nothing of it in the box's 2-point rim.
    QVERIFY(findColor(on, QRect(box + QPoint(2, 2), QSize(12, 12)), Qt::white, 40));
    // Looks at columns 4 to 11 of the top two rows only, which leaves the box's corners out of the
    // search.
    QVERIFY(!findColor(on, QRect(box + QPoint(4, 0), QSize(8, 2)), Qt::white, 40));
}

void TestToggles::checkboxFlip_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<bool>("moving"); // five frames (80 ms) after the click
    QTest::newRow("animation on: fades") << false << true;
    QTest::newRow("animation off: at once") << true << false;
}

void TestToggles::checkboxFlip()
{
    QFETCH(bool, disableAnimation);
    QFETCH(bool, moving);
    ToggleFixture<CheckmarkToggleStyle> f(disableAnimation);
    QVERIFY(f.host.showExposed());
    QTest::mouseClick(f.host.windowHandle(), Qt::LeftButton, {}, f.toggle->geometry().center());
    QVERIFY(f.on);
    // No real time passes here, so the sample falls on the same point of the fade in every run.
    f.scheduler.advance(80ms);
    if (moving) {
        // Wide bounds check that the fade is under way without fixing its curve. The mark has to
        // be visible but still less than half opaque at this point.
        QVERIFY2(f.toggle->fillLevel() > 0.3 && f.toggle->fillLevel() < 0.7,
                 qPrintable(QString::number(f.toggle->fillLevel())));
        QVERIFY(f.toggle->markOpacity() > 0 && f.toggle->markOpacity() < 0.5);
    } else {
        QCOMPARE(f.toggle->fillLevel(), 1.0);
        QCOMPARE(f.toggle->markOpacity(), 1.0);
    }
    f.scheduler.advance(400ms);
    QCOMPARE(f.toggle->fillLevel(), 1.0);
    QCOMPARE(f.toggle->markOpacity(), 1.0);
    // A finished fade must leave nothing in the scheduler, or the toggle would go on asking for
    // frames while at rest.
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

void TestToggles::knobPositions_data()
{
    QTest::addColumn<bool>("disableAnimation");
    // The knob circle's left edge at 0, 80 and 160 ms after the click, as a range.
    QTest::addColumn<QList<QPair<qreal, qreal>>>("knobX");
    using Range = QPair<qreal, qreal>;
    // The knob travels 16 points, from 4 to 20. An even slide would stand at 4 + 16 * 80 / 150,
    // about 12.5, after 80 ms, so 10 to 15 leaves room for easing. At 160 ms the 150 ms are over
    // and the value must be exact.
    QTest::newRow("animation on: slides over 0.15 s") << false << QList<Range>{{4, 4}, {10, 15}, {20, 20}};
    QTest::newRow("animation off: jumps") << true << QList<Range>{{20, 20}, {20, 20}, {20, 20}};
}

void TestToggles::knobPositions()
{
    QFETCH(bool, disableAnimation);
    using Range = QPair<qreal, qreal>;
    QFETCH(QList<Range>, knobX);
    ToggleFixture<MyToggleStyleView> f(disableAnimation);
    QVERIFY(f.host.showExposed());
    QCOMPARE(f.toggle->size(), QSize(40, 24));
    // The resting place leaves 4 points around a 16-point knob in a height of 24. Switched on, the
    // knob ends at 20 + 16 = 36, again 4 short of the width of 40.
    QCOMPARE(f.toggle->switchGeometry().knob, QRectF(4, 4, 16, 16));
    QTest::mouseClick(f.host.windowHandle(), Qt::LeftButton, {}, f.toggle->geometry().center());
    QVERIFY(f.on);
    // These are increments, not times: the running sums are the 0, 80 and 160 ms of the data
    // table. The first step of 0 samples the state right after the click.
    const QList<int> steps{0, 80, 80};
    for (qsizetype i = 0; i < steps.size(); ++i) {
        f.scheduler.advance(std::chrono::milliseconds(steps[i]));
        const qreal left = f.toggle->switchGeometry().knob.left();
        // The small tolerance is for the rows whose range is a single value, where a rounding
        // error would otherwise fail the comparison.
        QVERIFY2(left >= knobX[i].first - 1e-9 && left <= knobX[i].second + 1e-9,
                 qPrintable(QString::number(left)));
        // The knob is white where the geometry puts it.
        const QPoint knobCentre = f.toggle->pos() + f.toggle->switchGeometry().knob.center().toPoint();
        QCOMPARE(checkPixels(grabView(f.host, Appearance::light), {{"knob", knobCentre, Qt::white}}),
                 QString());
    }
    // A click flips it back.
    QTest::mouseClick(f.host.windowHandle(), Qt::LeftButton, {}, f.toggle->geometry().center());
    QVERIFY(!f.on);
    // 160 ms is past the end of the 150 ms slide with animation on, so both rows must be back at
    // exactly 4.
    f.scheduler.advance(160ms);
    QCOMPARE(f.toggle->switchGeometry().knob.left(), 4.0);
}

void TestToggles::switchPixels()
{
    ToggleFixture<MyToggleStyleView> f(true);
    const QPoint origin = f.toggle->pos();
    const QColor white = f.resolved(DSWhite());
    const QColor input = f.resolved(DSInput());
    // With the knob over 4 to 20, x = 32 is bare track. Rows 1 and 3 at x = 20 lie on either side
    // of the track's upper edge, which shows that the track is lower than the 24-point control.
    QCOMPARE(checkPixels(grabView(f.host, Appearance::light),
                         {{"track, trailing end", origin + QPoint(32, 12), input},
                          {"knob, leading end", origin + QPoint(12, 12), Qt::white},
                          {"above the track", origin + QPoint(20, 1), white},
                          {"track's top", origin + QPoint(20, 3), input}}),
             QString());
    f.on = true;
    ui::scheduleSync(f.toggle);
    ui::flush();
    const QColor red = f.resolved(accent);
    // The knob now covers 20 to 36, so the bare track is sampled at x = 8 and the knob at its new
    // centre, 20 + 8 = 28.
    QCOMPARE(checkPixels(grabView(f.host, Appearance::light),
                         {{"track, leading end", origin + QPoint(8, 12), red},
                          {"knob, trailing end", origin + QPoint(28, 12), Qt::white}}),
             QString());
}

void TestToggles::themeColourReachesWhatIsOn()
{
    ToggleFixture<MyToggleStyleView> toggle(true, true);
    ToggleFixture<CheckmarkToggleStyle> box(true, true);
    // The colour changes after both controls were built, and nothing here calls for a sync: the
    // new theme colour has to reach the pixels without one.
    toggle.theme.theme->setActiveColor(teal);
    box.theme.theme->setActiveColor(teal);
    QCOMPARE(toggle.at(toggle.toggle->pos() + QPoint(8, 12)), toggle.resolved(teal));
    // The box starts at 16, so 17 is one pixel inside it, in the rim that the white mark leaves
    // free.
    QCOMPARE(box.at(box.toggle->pos() + QPoint(17, 17)), box.resolved(teal));
}

void TestToggles::kairuCheckmarkFollowsTheTheme()
{
    test::ThemeFixture theme(accent);
    test::VirtualAnimator time;
    KairuCheckmarkView checked(time.animator, *theme.theme, true);
    QCOMPARE(checked.fillColor(), ui::color(accent, &checked));
    // A break turns the theme grey.
    theme.theme->setActiveColor(DSGray());
    QCOMPARE(checked.fillColor(), ui::color(DSGray(), &checked));
    KairuCheckmarkView unchecked(time.animator, *theme.theme, false);
    // An unchecked view takes DSInput and not the theme's colour, which is grey by now.
    QCOMPARE(unchecked.fillColor(), ui::color(DSInput(), &unchecked));
    QCOMPARE(unchecked.markOpacity(), 0.0);
    QCOMPARE(checked.sizeHint(), QSize(24, 24));
}

void TestToggles::screenshots()
{
    QFETCH(Appearance, appearance);
    test::ThemeFixture theme(accent);
    test::VirtualAnimator time;
    // The bindings refer to these flags, so they have to outlive the use of the controls below.
    bool off = false;
    bool on = true;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new CheckmarkToggleStyle(time.animator, *theme.theme, ui::Binding<bool>::to(off)));
    line->addWidget(new CheckmarkToggleStyle(time.animator, *theme.theme, ui::Binding<bool>::to(on)));
    line->addWidget(
        new DSToggle(time.animator, *theme.theme, QStringLiteral("$session"), ui::Binding<bool>::to(off)));
    line->addWidget(
        new DSToggle(time.animator, *theme.theme, QStringLiteral("$session"), ui::Binding<bool>::to(on)));
    line->addWidget(new KairuCheckmarkView(time.animator, *theme.theme, false));
    line->addWidget(new KairuCheckmarkView(time.animator, *theme.theme, true));
    // Takes up the spare width, so the controls stay together at the leading end.
    line->addStretch();
    test::Backdrop backdrop(row);
    // The image is not needed here. The grab is the call that is given the row's appearance, so it
    // comes before the save, which is given none.
    grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("check-boxes-switches-and-checkmarks"));
}

QTEST_MAIN(TestToggles)
#include "test_toggles.moc"
