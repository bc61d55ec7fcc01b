/*
 * Tests a caption button on a pill: its size around the text, its background's fade under the
 * pointer, its clicks and its colours. The fade is followed on a virtual clock: the opacity goes
 * from 1.0 to 0.6 when the pointer enters and back when it leaves, even with animation disabled.
 * Tests that need a pointer place the button in a Host and expose it before moving or clicking.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/ConvenienceButton.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QHBoxLayout>
#include <QTest>
#include <cmath>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

class TestConvenienceButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // The caption is a localised text, so the translations are installed before any button is
        // measured or drawn.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void pillAroundTheCaption();
    void hoverFadesEvenWithAnimationOff_data();
    void hoverFadesEvenWithAnimationOff();
    void eachClickRunsTheActionOnce();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestConvenienceButton::pillAroundTheCaption()
{
    test::VirtualAnimator time;
    const ConvenienceButton button(time.animator, {QStringLiteral("$session"), {}});
    ui::TextStyle caption;
    caption.size = 14;
    // The text is measured here as well, so the expected size follows the installed font. The
    // padding adds 24 across and 12 down, rounded up: a text of 50.3 by 17 would give 75 by 29.
    const QSizeF text = ui::measureText(localizedString(QStringLiteral("$session")), caption);
    QCOMPARE(button.sizeHint(), QSize(int(std::ceil(text.width() + 24)), int(std::ceil(text.height() + 12))));
}

void TestConvenienceButton::hoverFadesEvenWithAnimationOff_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off: fades all the same") << true;
}

void TestConvenienceButton::hoverFadesEvenWithAnimationOff()
{
    QFETCH(bool, disableAnimation);
    test::VirtualAnimator time(disableAnimation);
    test::Host host(QSize(160, 80));
    auto* button =
        host.place(new ConvenienceButton(time.animator, {QStringLiteral("$session"), {}}), QPoint(20, 20));
    QVERIFY(host.showExposed());
    // Starts outside the button, so that the next move counts as entering it.
    host.pointTo({1, 1});
    host.pointTo(button->geometry().center());
    QVERIFY(button->isHovered());
    // No time has passed yet: the hover is already known, but the fade still stands at its start.
    QCOMPARE(button->backgroundOpacity(), 1.0);
    time.scheduler.advance(160ms);
    // Strictly between start and end for both rows, so a button that jumped straight to 0.6 with
    // animation off would fail.
    QVERIFY2(button->backgroundOpacity() < 0.9 && button->backgroundOpacity() > 0.6,
             qPrintable(QString::number(button->backgroundOpacity())));
    time.scheduler.advance(400ms);
    QCOMPARE(button->backgroundOpacity(), 0.6);
    // 4 points from the left edge and halfway down is within the 12 points of side padding, so no
    // letter covers the sample.
    const QPoint inside = button->mapTo(&host, QPoint(4, button->height() / 2));
    // The expected colour is the pill's grey at 0.6 over the host's background, the mix that the
    // faded pill shows.
    QColor faded = ui::color(DSLightGray(), &host);
    faded.setAlphaF(0.6f);
    QCOMPARE(checkPixels(grabView(host, Appearance::light),
                         {{"faded pill", inside, test::blend(ui::color(DSBackground(), &host), faded)}}, 2),
             QString());
    host.pointTo({1, 1});
    time.scheduler.advance(400ms);
    QCOMPARE(button->backgroundOpacity(), 1.0);
}

void TestConvenienceButton::eachClickRunsTheActionOnce()
{
    test::VirtualAnimator time;
    int runs = 0;
    test::Host host(QSize(160, 80));
    auto* button = host.place(
        new ConvenienceButton(time.animator, {QStringLiteral("$session"), [&] { ++runs; }}), QPoint(20, 20));
    QVERIFY(host.showExposed());
    // The whole padded pill takes the click, its corner included.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    // The clicks go to the window and not to the button, so Qt itself has to find the widget under
    // the point. The first lands on the caption, this one 2 points in from the corner.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, button->geometry().topLeft() + QPoint(2, 2));
    QCOMPARE(runs, 2);
    QCOMPARE(host.presses, 0);
}

void TestConvenienceButton::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* plain = new ConvenienceButton(time.animator, {QStringLiteral("$session"), {}});
    auto* hovered = new ConvenienceButton(time.animator, {QStringLiteral("$session"), {}}, true);
    line->addWidget(plain);
    line->addWidget(hovered);
    // The stretch takes the spare width, so neither button grows beyond its pill.
    line->addStretch();
    test::Backdrop backdrop(row);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("plain-and-hovered"));
    const QPoint pill = plain->mapTo(&backdrop, QPoint(4, plain->height() / 2));
    QCOMPARE(checkPixels(image, {{"pill", pill, ui::color(DSLightGray(), &backdrop)}}), QString());
    // The search is limited to the caption's own area, the button less its padding of 12 at the
    // sides and 6 above and below. The wide tolerance allows for thin, antialiased strokes that
    // may not reach the full text colour.
    QVERIFY(findColor(image, QRect(plain->mapTo(&backdrop, QPoint(12, 6)), plain->size() - QSize(24, 12)),
                      ui::color(DSBlack(), &backdrop), 60));
}

QTEST_MAIN(TestConvenienceButton)
#include "test_conveniencebutton.moc"
