/*
 * Checks the layout, click handling and painting of the analytics chips (plain, with a chevron and
 * with a check box) and of the check box by itself. Chips are built over a VirtualAnimator local
 * to each test, so no test depends on widgets left by another. Layout is read from widget
 * geometry, behaviour from counters raised in the click callbacks, and colours from pixels of a
 * grabbed image. A function ending in _data supplies the rows for the function it is named after,
 * which Qt Test runs once per row.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/analytics/CloudButton.h"
#include "gui/analytics/SmallCheck.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "gui/design/ControlFixture.h"

#include <QHBoxLayout>
#include <QTest>

using namespace kairu;
using ui::Appearance;

class TestCloudButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. If the QVERIFY fails, Qt Test skips the test functions, so
    // nothing is measured without the translations installed.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void chipLayout_data();
    void chipLayout();
    void toggleShowsOnlyWhatItIsGiven();
    void pressGivesNoFeedback();
    void longCaptionStaysOnOneLine();
    void smallCheck_data();
    void smallCheck();
    void screenshots_data();
    void screenshots();
};

void TestCloudButtons::chipLayout_data()
{
    QTest::addColumn<int>("kind"); // 0 plain, 1 with chevron, 2 toggle
    QTest::addColumn<int>("leadingItemWidth");
    QTest::addColumn<int>("spacing");
    QTest::newRow("plain") << 0 << 0 << 0;
    QTest::newRow("with chevron") << 1 << 0 << 4;
    // The 14 is the side of the check box, the size smallCheck() also expects. With a gap of 6 the
    // caption starts at 12 + 14 + 6 = 32, against 12 in the other rows.
    QTest::newRow("toggle") << 2 << 14 << 6;
}

void TestCloudButtons::chipLayout()
{
    QFETCH(int, kind);
    QFETCH(int, leadingItemWidth);
    QFETCH(int, spacing);
    test::VirtualAnimator time;
    const QString title = QStringLiteral("$report");
    // Both chip types are held through their shared base, so one set of checks serves the three
    // rows.
    std::unique_ptr<CloudButtonWrapper> chip;
    if (kind == 2)
        chip = std::make_unique<ToggleCloudButton>(time.animator, title, true, [] {});
    else
        chip = std::make_unique<CloudButton>(time.animator, title, kind == 1, [] {});
    chip->resize(chip->sizeHint());
    chip->show();
    ui::Text* caption = chip->caption();
    const QSize text = caption->sizeHint();
    // 4 points above and below, 12 at the sides; the check box before the caption, the chevron after it.
    QCOMPARE(caption->x(), 12 + leadingItemWidth + (kind == 2 ? spacing : 0));
    // The taller of caption and check box sets the height: a toggle is at least 14 + 8 = 22 high,
    // while the other rows depend on the caption alone.
    QCOMPARE(chip->height(), std::max(text.height(), leadingItemWidth) + 8);
    auto* chevron = chip->findChild<MaybeSystemImage*>();
    QCOMPARE(chevron != nullptr, kind == 1);
    if (chevron) {
        // QRect::right() is the last column inside the rectangle, hence the + 1. A caption at 12
        // with a width of 40 has right() 51, so the chevron starts at 52 + 4 = 56.
        QCOMPARE(chevron->x(), caption->geometry().right() + 1 + spacing);
        QCOMPARE(chip->width(), chevron->geometry().right() + 1 + 12);
    } else {
        QCOMPARE(chip->width(), caption->geometry().right() + 1 + 12);
    }
    QCOMPARE(caption->textStyle().size, 10.0);
    QCOMPARE(caption->textStyle().color, DSAccentForeground());
    QCOMPARE(cloudButtonBackground(), BackgroundShapeParams(DSAccent(), 24, BorderStroke{DSInput(), 1}));
}

void TestCloudButtons::toggleShowsOnlyWhatItIsGiven()
{
    test::VirtualAnimator time;
    // The callback changes these two locals by reference, so they are declared ahead of the host
    // that shows the chip and outlive it.
    bool option = false;
    int clicks = 0;
    test::Host host(QSize(200, 60));
    auto* chip = host.place(new ToggleCloudButton(time.animator, QStringLiteral("$notes"), option,
                                                  [&] {
                                                      ++clicks;
                                                      option = !option;
                                                  }),
                            QPoint(20, 16));
    QVERIFY(host.showExposed());
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    QCOMPARE(clicks, 1);
    QVERIFY(option);
    // The check box waits for the caller.
    QVERIFY(!chip->isActive());
    // The caller hands the new state back, and the chip must pass it on to its check box.
    chip->setActive(option);
    QVERIFY(chip->check()->isActive());
    // A click on the check box itself is the chip's click.
    QTest::mouseClick(chip->check(), Qt::LeftButton, {}, QPoint(7, 7));
    // The second click sets option back to false, but the chip is not told, so just the count is
    // checked. Neither click may show up in the host's own count of presses.
    QCOMPARE(clicks, 2);
    QCOMPARE(host.presses, 0);
}

void TestCloudButtons::pressGivesNoFeedback()
{
    test::VirtualAnimator time;
    int clicks = 0;
    test::Host host(QSize(200, 60));
    auto* chip = host.place(
        new CloudButton(time.animator, QStringLiteral("$report"), true, [&] { ++clicks; }), QPoint(20, 16));
    QVERIFY(host.showExposed());
    // The reference for the comparison during the press: equality of the whole image catches a
    // change of colour as well as one of scale.
    const QImage before = grabView(host, Appearance::light);
    QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
    QCOMPARE(ui::layer(chip)->state().scale, 1.0);
    QCOMPARE(grabView(host, Appearance::light), before);
    // Releasing over the chip completes the click. The count shows that the press did arrive, so
    // the unchanged image is not the result of a lost event.
    QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->rect().center());
    QCOMPARE(clicks, 1);
}

void TestCloudButtons::longCaptionStaysOnOneLine()
{
    test::VirtualAnimator time;
    const QString longTitle = QStringLiteral("A filter with a caption far longer than its chip may grow");
    CloudButton chip(time.animator, longTitle, [] {});
    const int oneLine = chip.sizeHint().height();
    chip.resize(120, oneLine);
    chip.show();
    QCOMPARE(chip.height(), oneLine);
    // The 24 is the padding of 12 on both sides, which leaves 96 for the caption. At that width it
    // must ask for the same height as at its natural width; a wrapped caption would ask for more.
    QVERIFY(chip.caption()->width() <= 120 - 24);
    QCOMPARE(chip.caption()->heightForWidth(chip.caption()->width()), chip.caption()->sizeHint().height());
}

void TestCloudButtons::smallCheck_data()
{
    QTest::addColumn<bool>("isActive");
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("on, light") << true << Appearance::light;
    QTest::newRow("off, light") << false << Appearance::light;
    QTest::newRow("on, dark") << true << Appearance::dark;
}

void TestCloudButtons::smallCheck()
{
    QFETCH(bool, isActive);
    QFETCH(Appearance, appearance);
    SmallCheck check(isActive);
    QCOMPARE(check.sizeHint(), QSize(14, 14));
    check.resize(check.sizeHint());
    const QImage image = grabView(check, appearance);
    const bool dark = appearance == Appearance::dark;
    // The points step inwards from the left edge: on the outline, just past it, and in a corner of
    // the area the mark is looked for in.
    QCOMPARE(checkPixels(image,
                         {{"outline", QPoint(0, 7), DSLightGray().resolved(dark)},
                          {"fill inside the ring", QPoint(2, 7), DSWhite().resolved(dark)},
                          {"fill", QPoint(3, 3), DSWhite().resolved(dark)}},
                         20),
             QString());
    // The thin mark blends into the fill at its edges: count what stands clearly off the fill.
    int markPixels = 0;
    // Scans the 9 by 9 pixels from 3 to 11 each way. Up to 4 deviating pixels still pass as no
    // mark; from 5 on they count as one, which fails the "off" row.
    for (int y = 3; y < 12; ++y)
        for (int x = 3; x < 12; ++x)
            markPixels += colorsMatch(image.pixelColor(x, y), DSWhite().resolved(dark), 40) ? 0 : 1;
    QCOMPARE(markPixels > 4, isActive);
}

void TestCloudButtons::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

void TestCloudButtons::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    test::Host host(QSize(440, 44));
    auto* row = new QWidget(&host);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(8);
    layout->addWidget(new CloudButton(time.animator, QStringLiteral("$report"), [] {}));
    layout->addWidget(new CloudButton(time.animator, QStringLiteral("$calendar"), true, [] {}));
    layout->addWidget(new ToggleCloudButton(time.animator, QStringLiteral("$notes"), true, [] {}));
    layout->addWidget(new ToggleCloudButton(time.animator, QStringLiteral("$account"), false, [] {}));
    // Takes the spare width of the 440-point row, so the chips are not stretched to fill it.
    layout->addStretch(1);
    row->setGeometry(host.rect());
    const QImage image = grabView(host, appearance);
    saveScreenshot(host, QStringLiteral("chips"));
    // The chip's middle in the accent colour, between its caption and its end.
    auto* first = row->findChild<CloudButton*>();
    // This chip has no chevron, so its caption ends 12 points before the right edge; a point 8
    // before the edge lies in the padding, clear of the text.
    const QPoint inside = first->mapTo(&host, QPoint(first->width() - 8, first->height() / 2));
    QCOMPARE(checkPixels(image, {{"accent", inside, ui::color(DSAccent(), &host)}}), QString());
}

QTEST_MAIN(TestCloudButtons)
#include "test_cloudbuttons.moc"
