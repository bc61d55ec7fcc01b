/*
 * Exercises the settings-page controls as real widgets: title, switch row, slider row, button,
 * check mark row, spacer and picker. A test usually keeps the edited value in a local variable,
 * hands it to the control through a binding, drives the control with mouse, key or wheel events,
 * and then reads back the variable, the geometry or grabbed pixels. Animations run on a virtual
 * clock that moves only when a test advances it, so hover and flip states are reached without
 * waiting. The `_data` functions supply the rows for the tests they are named after, and
 * translations must be installed before any of them, because most titles are given as keys.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/MainButtonStyle.h"
#include "gui/preferences/AlignmentConversion.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingCheckmark.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingSlider.h"
#include "gui/preferences/SettingSpacer.h"
#include "gui/preferences/SettingTitle.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include "gui/design/ControlFixture.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

using namespace kairu;
using namespace std::chrono_literals;
using test::resolved;
using ui::Appearance;

namespace {

// The edge checks below are worked out from this width. QRect counts its right edge as the last
// pixel inside, so a control flush with a row's padding ends at rowWidth - 1 - padding.
constexpr int rowWidth = 420;

// Long on purpose: it has to wrap to two lines or more in a title, overflow a picker's width
// limit, and be wider than a button may become because of it.
const QString longTitle = QStringLiteral("Start every focus session from the calendar event you are in, with "
                                         "its own length instead of your usual duration");

// The result is in the ancestor's coordinates, so rectangles of widgets nested at different depths
// can be compared. `widget` must be a descendant of `ancestor` or `ancestor` itself, as mapTo
// requires.
QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

// Gives a view the height it wants at `width`, as a page would. A view with wrapped text has a
// height that depends on the width, so heightForWidth comes first and the size hint serves only
// views without one.
void layOut(QWidget& view, int width = rowWidth)
{
    view.resize(width, view.hasHeightForWidth() ? view.heightForWidth(width) : view.sizeHint().height());
    view.show();
    // Activating the layout places the children now instead of on a later layout request, and
    // sending the posted events delivers what showing and resizing queued. Without both, a test
    // could read old child geometry.
    if (view.layout())
        view.layout()->activate();
    QCoreApplication::sendPostedEvents();
}

// The columns a band of rows of `image` has ink in (anything far from `paper`): first and last, or none.
std::optional<std::pair<int, int>> inkColumns(const QImage& image, int top, int bottom, const QColor& paper)
{
    // Stays empty when the whole band is paper, so a caller has to check it before reading the
    // columns.
    std::optional<std::pair<int, int>> ink;
    // The band is clipped to the image, and `bottom` itself is not scanned. A band that lies
    // wholly outside the image gives no ink.
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The wide tolerance of 80 skips the faint antialiased fringe of letters, so the
            // columns found belong to solid strokes.
            if (colorsMatch(image.pixelColor(x, y), paper, 80))
                continue;
            // The first inked pixel sets both ends and later ones only widen the pair: ink at x =
            // 30, 12 and 55 gives (30, 30), (12, 30), then (12, 55).
            ink = ink ? std::pair(std::min(ink->first, x), std::max(ink->second, x)) : std::pair(x, x);
        }
    }
    return ink;
}

// A value of the steps' grid: the lower bound plus a whole number of steps, inside the range.
bool onTheGrid(double value, double lower, double upper, double step)
{
    // With lower 0 and step 0.03, the value 0.99 is 33 steps and passes, while 1.0 is 33.33 steps
    // and fails although it lies in the range. The small margins absorb binary rounding, since
    // sums of steps such as 0.1 are rarely exact.
    const double steps = (value - lower) / step;
    return value >= lower && value <= upper + 1e-12 && std::abs(steps - std::round(steps)) < 1e-9;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, calling initTestCase once before
// the others. A slot ending in `_data` is not a test of its own: it fills the table, and the slot
// it is named after then runs once for each row.
class TestSettingControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The view setup and the translations are needed by every later test. Keys such as
        // $session are looked up through the installed translations, so a failure here ends the
        // run before any control is built.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void alignmentTable_data();
    void alignmentTable();
    void titleLinesFollowTheAlignment_data();
    void titleLinesFollowTheAlignment();
    void toggleRowWritesOncePerFlip();
    void sliderStaysOnItsSteps_data();
    void sliderStaysOnItsSteps();
    void buttonPressWhileLoading();
    void buttonTitleStyle_data();
    void buttonTitleStyle();
    void buttonSize();
    void checkmarkRunsItsActionAndStays();
    void spacerAddsOneRow();
    void pickerPresentation_data();
    void pickerPresentation();
    void screenshots_data();
    void screenshots();
};

// Only the three alignments centred vertically keep their horizontal side: leading, centre and
// trailing. Every other combination in the table falls back to leading.
void TestSettingControls::alignmentTable_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<ui::TextAlignment>("text");
    QTest::addColumn<Qt::Alignment>("horizontal");
    const auto leading = ui::TextAlignment::leading;
    // A single flag is wrapped in Qt::Alignment because the type streamed into a row must match
    // its column exactly. Two flags joined with | already have that type.
    QTest::newRow("leading") << (Qt::AlignLeading | Qt::AlignVCenter) << leading
                             << Qt::Alignment(Qt::AlignLeading);
    QTest::newRow("center") << Qt::Alignment(Qt::AlignCenter) << ui::TextAlignment::center
                            << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("trailing") << (Qt::AlignTrailing | Qt::AlignVCenter) << ui::TextAlignment::trailing
                              << Qt::Alignment(Qt::AlignTrailing);
    QTest::newRow("top leading") << (Qt::AlignTop | Qt::AlignLeading) << leading
                                 << Qt::Alignment(Qt::AlignLeading);
    QTest::newRow("top") << (Qt::AlignTop | Qt::AlignHCenter) << leading << Qt::Alignment(Qt::AlignLeading);
    // The horizontal part alone does not decide: this alignment contains AlignTrailing and still
    // maps to leading, because it is anchored to the bottom.
    QTest::newRow("bottom trailing") << (Qt::AlignBottom | Qt::AlignTrailing) << leading
                                     << Qt::Alignment(Qt::AlignLeading);
    // AlignCenter is AlignHCenter together with AlignVCenter, so the horizontal half alone is a
    // different value from the "center" row and gives leading.
    QTest::newRow("horizontal centre alone")
        << Qt::Alignment(Qt::AlignHCenter) << leading << Qt::Alignment(Qt::AlignLeading);
}

void TestSettingControls::alignmentTable()
{
    QFETCH(Qt::Alignment, alignment);
    QFETCH(ui::TextAlignment, text);
    QFETCH(Qt::Alignment, horizontal);
    QCOMPARE(toTextAlignment(alignment), text);
    QCOMPARE(toHorizontalAlignment(alignment), horizontal);
}

// `placed` names the side where the drawn lines must end up, and the test picks its pixel check by
// that word. The last row covers an alignment that falls back to leading.
void TestSettingControls::titleLinesFollowTheAlignment_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<QString>("placed");
    QTest::newRow("leading") << (Qt::AlignLeading | Qt::AlignVCenter) << "leading";
    QTest::newRow("center") << Qt::Alignment(Qt::AlignCenter) << "centre";
    QTest::newRow("trailing") << (Qt::AlignTrailing | Qt::AlignVCenter) << "trailing";
    QTest::newRow("top leading") << (Qt::AlignTop | Qt::AlignLeading) << "leading";
}

void TestSettingControls::titleLinesFollowTheAlignment()
{
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QString, placed);
    // Wider than its frame: the texts stay within 400 points at the leading edge.
    SettingTitle heading(DisplayText::verbatim(longTitle), DisplayText::verbatim(QStringLiteral("Short")),
                         alignment);
    layOut(heading, 480);
    // The second pass asks for the height again after the heading has been shown and laid out
    // once, so the checks read a settled geometry.
    layOut(heading, 480);
    QVERIFY(heading.frame()->width() <= SettingTitle::maxWidth);
    QCOMPARE(heading.frame()->x(), 0);
    const ui::Text* title = heading.title();
    const ui::Text* subtitle = heading.subtitle();
    QCOMPARE(title->textStyle().size, 19.0);
    QCOMPARE(title->textStyle().color, DSBlack());
    QCOMPARE(subtitle->textStyle().size, 14.0);
    QCOMPARE(subtitle->textStyle().color, DSGray());
    // bottom() is the last row of pixels inside the title, hence the - 1: a title ending at 99 and
    // a subtitle starting at 108 leave exactly 8 empty rows.
    QCOMPARE(rectIn(subtitle, &heading).top() - rectIn(title, &heading).bottom() - 1, 8);
    // Wrapped, never cut off.
    QVERIFY(title->height() >= 2 * 19);
    // The line above asks for at least two lines of 19 points, which proves the text wrapped. This
    // one proves that the label got all the height its text needs at its width.
    QCOMPARE(title->height(), title->heightForWidth(title->width()));

    const QImage image = grabView(heading, Appearance::light);
    const QRect frame = rectIn(heading.frame(), &heading);
    const QRect titleRect = rectIn(title, &heading);
    // The last line of the title, and the one-line subtitle, sit where the alignment says in the frame.
    for (const auto& band :
         {std::pair(titleRect.bottom() - 16, titleRect.bottom()),
          std::pair(rectIn(subtitle, &heading).top(), rectIn(subtitle, &heading).bottom())}) {
        // The paper colour is taken from the top right pixel. The view is 480 wide and the frame
        // at most 400 from the left, so no text reaches that pixel.
        const auto ink = inkColumns(image, band.first, band.second, image.pixelColor(image.width() - 1, 0));
        QVERIFY(ink);
        // Both gaps count empty columns between the ink and the frame's edges. For a frame ending
        // at pixel 399, ink ending at 397 leaves 2 after it.
        const int before = ink->first - frame.left();
        const int after = frame.right() - ink->second;
        // Each branch also needs a clear gap on the far side, or on both sides when centred. A
        // line that filled the frame would otherwise count as leading, trailing and centred at
        // once, and prove nothing.
        if (placed == QLatin1String("leading"))
            QVERIFY2(before <= 2 && after > 40, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
        else if (placed == QLatin1String("trailing"))
            QVERIFY2(after <= 2 && before > 40, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
        else
            QVERIFY2(std::abs(before - after) <= 3 && before > 20,
                     qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
    }
}

// Counts writes as well as the value, because a control that writes twice in one flip, or writes
// the same value again, would still leave the right value behind.
void TestSettingControls::toggleRowWritesOncePerFlip()
{
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    bool on = false;
    int writes = 0;
    // The binding reads and writes the locals by reference, so they are declared before the host
    // and outlive the row placed in it.
    ui::Binding<bool> binding{[&] { return on; },
                              [&](const bool& value) {
                                  on = value;
                                  ++writes;
                              }};
    test::Host host(QSize(rowWidth, 80));
    auto* row = host.place(
        new SettingToggle(time.animator, *theme.theme, QStringLiteral("$session"), QString(), binding),
        QPoint(0, 10), QSize(rowWidth, 40));
    QVERIFY(host.showExposed());
    // An empty subtitle draws the title alone, and the switch shows no label of its own.
    QCOMPARE(row->findChildren<ui::Text*>().size(), 1);
    // The row holds one text, the title, so neither the empty subtitle nor a label of the switch
    // makes a second one.
    QVERIFY(row->toggle()->isVisible());
    QTest::mouseClick(row->toggle(), Qt::LeftButton, {}, row->toggle()->rect().center());
    QCOMPARE(writes, 1);
    QVERIFY(on);
    // Lets the first flip's animation run on the virtual clock before the switch is clicked again.
    time.scheduler.advance(300ms);
    QTest::mouseClick(row->toggle(), Qt::LeftButton, {}, row->toggle()->rect().center());
    QCOMPARE(writes, 2);
    QVERIFY(!on);
}

// `highest` is the largest value the steps can reach, which need not be the upper bound: 33 steps
// of 0.03 give 0.99, and a 34th would give 1.02, outside the range.
void TestSettingControls::sliderStaysOnItsSteps_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("highest");
    QTest::newRow("0 to 1 by 0.1") << 0.0 << 1.0 << 0.1 << 1.0;
    QTest::newRow("0 to 1 by 0.03") << 0.0 << 1.0 << 0.03 << 0.99;
    QTest::newRow("0.5 to 2 by 0.25") << 0.5 << 2.0 << 0.25 << 2.0;
}

// Sends keys, wheel turns and a drag through one slider and records every write. The final loop
// then checks the whole history, so a value that left the grid only for a moment during a drag
// still fails.
void TestSettingControls::sliderStaysOnItsSteps()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, step);
    QFETCH(double, highest);
    test::VirtualAnimator time;
    // Starts halfway, away from both ends, so the first End key is a real change. For the 0.03 row
    // this start, 0.5, is off the grid itself, which does no harm because only written values are
    // checked.
    double value = lower + 0.5 * (upper - lower);
    QList<double> written;
    ui::Binding<double> binding{[&] { return value; },
                                [&](const double& v) {
                                    value = v;
                                    written << v;
                                }};
    test::Host host(QSize(rowWidth, 80));
    auto* row =
        host.place(new SettingSlider(time.animator, QStringLiteral("$session"), binding, lower, upper, step),
                   QPoint(0, 10), QSize(rowWidth, 40));
    QVERIFY(host.showExposed());
    QSlider* slider = row->slider();
    slider->setFocus();
    // Keys: to both ends and a few steps between.
    QTest::keyClick(slider, Qt::Key_End);
    // Compared with a tolerance because the top value comes from multiplying or adding steps, and
    // 33 times 0.03 need not equal the literal 0.99 bit for bit.
    QVERIFY(std::abs(value - highest) < 1e-9);
    // Both keys push upward from the top end, where the value has to stay put and not wrap or go
    // past the last whole step.
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QVERIFY(std::abs(value - highest) < 1e-9);
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(value, lower);
    // Left is pressed at the lower end, where there is nothing below to go to. The next three keys
    // then climb again, so the wheel starts from inside the range.
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_PageUp);
    // The wheel, both ways, past the end.
    for (int turn : {120, 120, -120, 360, 2400, -4800}) {
        // An ordinary wheel notch reports an angle of 120. The turns add up to 24 notches upward
        // with one big sweep of 20, then 40 notches downward, so they run past both ends.
        const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
        // The pixel delta is left empty and there is no scroll phase, as with a plain mouse wheel,
        // so only the angle carries the movement.
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, which is why the event can live on the stack.
        QApplication::sendEvent(slider, &wheel);
    }
    // A drag of the knob across the groove and out past both ends.
    QStyleOptionSlider option;
    // The option is filled by hand because QSlider's own method for it is protected. The style
    // needs the range and the position to say where the knob is drawn.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect knob =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // Pressing at the knob's centre takes hold of the knob itself. A press on the bare groove
    // would be handled as a jump or page step, depending on the style.
    QTest::mousePress(slider, Qt::LeftButton, {}, knob.center());
    for (int x :
         {knob.center().x() + 7, slider->width() / 3, slider->width() - 5, slider->width() + 40, 13, -30})
        QTest::mouseMove(slider, QPoint(x, knob.center().y()));
    // Released left of the widget, so the drag ends at the minimum. The check of the last write
    // further down relies on this.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-30, knob.center().y()));
    // Makes sure the input really reached the binding; with an empty list the loop below would
    // pass without testing anything.
    QVERIFY(written.size() >= 10);
    // The failure message prints 17 significant digits, enough to tell neighbouring doubles apart,
    // so a rounding slip is visible in the log.
    for (double v : written)
        QVERIFY2(onTheGrid(v, lower, upper, step), qPrintable(QString::number(v, 'g', 17)));
    QCOMPARE(written.last(), lower);
    // Nothing shows the value: the title is the row's only text.
    QCOMPARE(row->findChildren<ui::Text*>().size(), 1);
    QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
    // The slider has no text of its own, so it carries the translated title as its accessible name
    // for screen readers.
    QCOMPARE(slider->accessibleName(), localizedString(QStringLiteral("$session")));
    // The owner's own change shows at once.
    value = lower + 2 * step;
    // Assigning `value` directly bypasses the binding's setter, so the row learns of it only
    // through sync().
    row->sync();
    // The slider's integer position counts steps from the lower bound, not the value: with 0.5 and
    // a step of 0.25, the value 1.0 is position 2.
    QCOMPARE(slider->value(), 2);
}

// One button goes through both states. While loading it must ignore a real click and a direct
// trigger() alike, yet still react to hover; once loading ends, the same button must run its
// action again.
void TestSettingControls::buttonPressWhileLoading()
{
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    int presses = 0;
    test::Host host(QSize(rowWidth, 80));
    auto* button = host.place(new SettingButton(time.animator, *theme.theme, QStringLiteral("$session"),
                                                SettingButton::Variant::Primary, true, [&] { ++presses; }),
                              QPoint(0, 10), QSize(rowWidth, 36));
    QVERIFY(host.showExposed());
    auto* spinner = button->findChild<ActivityIndicator*>();
    QVERIFY(spinner->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    button->trigger();
    QCOMPARE(presses, 0);
    // The background and its hover stay while loading.
    host.pointTo(button->geometry().center());
    // Gives the hover animation time to finish, so the pixel below is compared with the final
    // colour and not one on the way.
    time.scheduler.advance(300ms);
    QVERIFY(button->isHovered());
    const QImage loading = grabView(host, Appearance::light);
    // The sample lies 20 pixels from the left edge and halfway down the 36 pixel button, clear of
    // its centre. The expected colour is the primary red darkened by the hover, with a tolerance
    // of 6.
    QVERIFY(colorsMatch(loading.pixelColor(button->geometry().topLeft() + QPoint(20, 18)),
                        test::darkened(QColor(0xD8, 0x43, 0x43), 1), 6));
    button->setIsLoading(false);
    QVERIFY(!spinner->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Exactly one press: the click and trigger made while loading were dropped, not kept for
    // later.
    QCOMPARE(presses, 1);
}

void TestSettingControls::buttonTitleStyle_data()
{
    QTest::addColumn<bool>("isPrimary");
    QTest::addColumn<bool>("isDark");
    QTest::addColumn<double>("shadowRadius"); // 0: none
    QTest::newRow("primary, light") << true << false << 3.0;
    QTest::newRow("primary, dark") << true << true << 5.0;
    QTest::newRow("secondary, light") << false << false << 0.0;
    QTest::newRow("secondary, dark") << false << true << 0.0;
}

// Checks the style in two stages: first the values mainButtonStyle returns for the look and
// appearance, then a rendered button, to show that the text and background really come out in
// those colours.
void TestSettingControls::buttonTitleStyle()
{
    QFETCH(bool, isPrimary);
    QFETCH(bool, isDark);
    QFETCH(double, shadowRadius);
    const MainButtonStyle style = mainButtonStyle(isPrimary, isDark);
    QCOMPARE(style.text.tracking, 0.2);
    QVERIFY(style.text.upperCase);
    QCOMPARE(style.text.size, 11.0);
    QCOMPARE(style.text.weight, ui::FontWeight::bold);
    // A radius of 0 in the table means the style holds no shadow at all, not a shadow of radius 0.
    QCOMPARE(style.shadow.has_value(), shadowRadius > 0);
    if (style.shadow) {
        QCOMPARE(style.shadow->radius, shadowRadius);
        QCOMPARE(style.shadow->color, QColor(0, 0, 0, 128));
        // With no offset the shadow spreads evenly around the letters instead of falling to one
        // side.
        QCOMPARE(style.shadow->offset, QPointF());
    }
    // Either look writes its title in white on its own background.
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    const auto variant = isPrimary ? SettingButton::Variant::Primary : SettingButton::Variant::Secondary;
    SettingButton button(time.animator, *theme.theme, QStringLiteral("$session"), variant);
    button.resize(200, 36);
    const Appearance appearance = isDark ? Appearance::dark : Appearance::light;
    const QImage image = grabView(button, appearance);
    // Looks for white anywhere in an area around the middle, x from 60 to 139 of 200. Where each
    // letter lands depends on the font, so a single fixed pixel would be fragile.
    QVERIFY(findColor(image, QRect(60, 10, 80, 16), Qt::white, 30));
    // The primary red is the same in light and dark. The secondary gray differs between them, so
    // it has to be resolved for the appearance being drawn.
    const QColor background = isPrimary ? QColor(0xD8, 0x43, 0x43) : resolved(DSGray(), appearance);
    QVERIFY(colorsMatch(image.pixelColor(6, 18), background, 6));
}

// The height stays fixed while the width follows the container, whatever the title needs: the long
// title neither widens the button beyond 300 nor keeps it from growing to 700.
void TestSettingControls::buttonSize()
{
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    QWidget container;
    auto* column = new QVBoxLayout(&container);
    column->setContentsMargins(0, 0, 0, 0);
    auto* button = new SettingButton(time.animator, *theme.theme, DisplayText::verbatim(longTitle));
    column->addWidget(button);
    // The stretch takes up the spare height of the 200 pixel container, so the button's measured
    // height is its own choice.
    column->addStretch(1);
    container.resize(300, 200);
    container.show();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(button->height(), SettingButton::buttonHeight);
    QCOMPARE(button->width(), 300);
    container.resize(700, 200);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(button->width(), 700);
}

void TestSettingControls::checkmarkRunsItsActionAndStays()
{
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    int actions = 0;
    // The extra 40 leave a margin of 20 on each side of the row, which gives the pointer somewhere
    // to rest outside it.
    test::Host host(QSize(rowWidth + 40, 100));
    auto* leading = new QWidget;
    leading->setFixedSize(16, 16);
    auto* row =
        host.place(new SettingCheckmark(time.animator, *theme.theme,
                                        {QStringLiteral("$session"), true, [&] { ++actions; }}, leading),
                   QPoint(20, 20), QSize(rowWidth, 44));
    QVERIFY(host.showExposed());
    QVERIFY(!row->tracksHover());
    // Comparing one widget's last pixel with the other's first shows the order, leading view then
    // title, and that they do not overlap.
    QVERIFY(rectIn(leading, row).right() < rectIn(row->findChild<ui::Text*>(), row).left());
    QCOMPARE(rectIn(row->checkmark(), row).right(), rowWidth - 1 - SettingAnyItem::itemPadding);
    // Parks the pointer in the corner, outside the row that starts at (20, 20), so that moving
    // onto the row is a real entry.
    host.pointTo({1, 1});
    // Clicks the bare row and then the box inside it. Two clicks must give two actions in all, so
    // a click on the box may not run the action once for the box and again for the row.
    for (QWidget* target : {static_cast<QWidget*>(row), static_cast<QWidget*>(row->checkmark())}) {
        host.pointTo(rectIn(target, &host).center());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    QCOMPARE(actions, 2);
    // The row is no toggle: the box stays ticked until the caller builds the row again.
    QVERIFY(row->checkmark()->isActive());
    // A hover highlight would have had 300 ms to appear by now. The row must still show the plain
    // background, sampled 40 pixels right of its centre.
    time.scheduler.advance(300ms);
    QVERIFY(!row->isHovered());
    QCOMPARE(checkPixels(grabView(host, Appearance::light),
                         {{"row", row->geometry().center() + QPoint(40, 0), DSBackground().light}}),
             QString());
}

void TestSettingControls::spacerAddsOneRow()
{
    test::VirtualAnimator time;
    QWidget container;
    auto* column = new QVBoxLayout(&container);
    column->setContentsMargins(0, 0, 0, 0);
    // Without spacing, the distance between the two rows is the spacer's height and nothing else.
    column->setSpacing(0);
    auto* first = new SettingAnyItem(time.animator, {.title = QStringLiteral("$session")});
    auto* second = new SettingAnyItem(time.animator, {.title = QStringLiteral("$session")});
    column->addWidget(first);
    column->addWidget(new SettingSpacer);
    column->addWidget(second);
    column->addStretch(1);
    container.resize(rowWidth, 400);
    container.show();
    QCoreApplication::sendPostedEvents();
    // The last pixel row of the first item and the first of the second are both excluded, so this
    // is the exact empty height between them.
    QCOMPARE(second->y() - first->geometry().bottom() - 1, 40);
    QCOMPARE(container.findChild<SettingSpacer*>()->width(), rowWidth);
}

// No variant and Automatic look alike but are separate rows, because the picker has to remember
// whether a style was asked for.
void TestSettingControls::pickerPresentation_data()
{
    QTest::addColumn<std::optional<PickerStyle>>("variant");
    QTest::addColumn<QString>("control");
    QTest::newRow("no variant") << std::optional<PickerStyle>() << "menu";
    QTest::newRow("automatic") << std::optional(PickerStyle::Automatic) << "menu";
    QTest::newRow("menu") << std::optional(PickerStyle::Menu) << "menu";
    QTest::newRow("inline") << std::optional(PickerStyle::Inline) << "radios";
    QTest::newRow("segmented") << std::optional(PickerStyle::Segmented) << "segments";
}

void TestSettingControls::pickerPresentation()
{
    QFETCH(std::optional<PickerStyle>, variant);
    QFETCH(QString, control);
    test::VirtualAnimator time;
    // The long choice is selected from the start, so the picker has every reason to grow past its
    // limit. The string is declared before the row because the row's binding refers to it.
    QString selection = QStringLiteral("long");
    const QStringList choices{QStringLiteral("short"), QStringLiteral("long")};
    SettingPicker row(time.animator,
                      DSPicker::Params<QString>{
                          QStringLiteral("$session"), ui::Binding<QString>::to(selection), choices,
                          [](const QString& key) { return key == QLatin1String("long") ? longTitle : key; },
                          variant});
    layOut(row, 560);
    // No style is asked of the platform without a variant.
    QCOMPARE(row.picker()->requestedVariant(), variant);
    QCOMPARE(row.picker()->style(), variant.value_or(PickerStyle::Automatic));
    // The "segments" rows match neither word tested here and below, so for them the picker must
    // contain no combo box and no radio button.
    QCOMPARE(row.picker()->findChild<QComboBox*>() != nullptr, control == QLatin1String("menu"));
    QCOMPARE(row.picker()->findChildren<QRadioButton*>().size(), control == QLatin1String("radios") ? 2 : 0);
    // A long choice is cut short within 200 points, at the trailing edge; the title shows once, in the row.
    const QRect picker = rectIn(row.picker(), &row);
    QVERIFY2(picker.width() <= SettingPicker::pickerMaxWidth, qPrintable(QString::number(picker.width())));
    // The view was laid out 560 wide, so its last pixel is 559 and the picker ends one padding
    // before it.
    QCOMPARE(picker.right(), 560 - 1 - SettingAnyItem::itemPadding);
    QCOMPARE(row.findChildren<ui::Text*>().size(), 1);
    QVERIFY(!row.isHovered());
}

void TestSettingControls::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

// Builds one of each control in a single column, sizes host and column to fit, and saves the
// picture for each appearance. The final check is that no row was squeezed below its standard
// height.
void TestSettingControls::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    // The bound values come before the host, so they are destroyed after the rows that read them.
    bool on = true;
    bool off = false;
    double volume = 0.4;
    // The segments are labelled i * 5 + 5, so the values 0, 1 and 2 read 5, 10 and 15, and "10" is
    // the one selected.
    int mood = 1;
    QString sleep = QStringLiteral("pause");
    // The height is 0 for now because it depends on how the texts wrap, which is known only after
    // the column is filled.
    test::Host host(QSize(rowWidth + 40, 0));
    auto* column = new QWidget(&host);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new SettingTitle(QStringLiteral("$session"), QStringLiteral("$whats_your_focus")));
    layout->addWidget(new SettingTitle(DisplayText::verbatim(longTitle), QStringLiteral("$whats_your_focus"),
                                       Qt::AlignCenter));
    layout->addWidget(new SettingGroup(
        QStringLiteral("$session"), std::nullopt,
        {new SettingToggle(time.animator, *theme.theme, QStringLiteral("$session"), std::nullopt,
                           ui::Binding<bool>::to(on)),
         new SettingToggle(time.animator, *theme.theme, QStringLiteral("$session"),
                           QStringLiteral("$whats_your_focus"), ui::Binding<bool>::to(off)),
         new SettingSlider(time.animator, QStringLiteral("$session"), ui::Binding<double>::to(volume), 0, 1,
                           0.1),
         new SettingPicker(time.animator,
                           DSPicker::Params<int>{QStringLiteral("$session"),
                                                 ui::Binding<int>::to(mood),
                                                 {0, 1, 2},
                                                 [](const int& i) { return QString::number(i * 5 + 5); },
                                                 PickerStyle::Segmented}),
         new SettingPicker(time.animator,
                           DSPicker::Params<QString>{QStringLiteral("$session"),
                                                     ui::Binding<QString>::to(sleep),
                                                     {QStringLiteral("pause"), QStringLiteral("stop")},
                                                     [](const QString& key) { return key; }}),
         new SettingCheckmark(time.animator, *theme.theme, {QStringLiteral("$session"), true, {}}),
         new SettingCheckmark(time.animator, *theme.theme, {QStringLiteral("$whats_your_focus"), false, {}}),
         new SettingSpacer}));
    layout->addWidget(new SettingButton(time.animator, *theme.theme, QStringLiteral("$session")));
    layout->addWidget(new SettingButton(time.animator, *theme.theme, QStringLiteral("$session"),
                                        SettingButton::Variant::Secondary));
    layout->addWidget(new SettingButton(time.animator, *theme.theme, QStringLiteral("$session"),
                                        SettingButton::Variant::Primary, true));
    column->setGeometry(20, 20, rowWidth, column->heightForWidth(rowWidth));
    host.resize(rowWidth + 40, column->height() + 40);
    QVERIFY(host.showExposed());
    // Measured and sized once more after the host is on screen, so that any change in the wanted
    // height on showing is taken up before the picture is made.
    column->setGeometry(20, 20, rowWidth, column->heightForWidth(rowWidth));
    host.resize(rowWidth + 40, column->height() + 40);
    // Runs the virtual clock past the opening animations, and puts the loading spinner at a
    // repeatable position.
    time.scheduler.advance(500ms);
    grabView(host, appearance);
    saveScreenshot(host, QStringLiteral("controls"));
    // Every control is shown whole.
    for (SettingAnyItem* row : column->findChildren<SettingAnyItem*>())
        QVERIFY(row->height() >= SettingAnyItem::itemHeight);
}

// Supplies main() with the application object widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestSettingControls)
#include "test_settingcontrols.moc"
