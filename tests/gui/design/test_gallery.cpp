/*
 * Renders one window holding the text styles, the symbols and the images of the catalogue, once
 * per appearance, and checks that each part shows its expected colour. The grid widget both paints
 * the images and tells where each one lies, so the test searches exactly the cell that was
 * painted. Control runs from building the column, through showing and resizing it, to one final
 * image that the checks read. Positions are mapped into the window's coordinates, so the layout
 * must not change after that image is taken.
 */
#include "app/design/AssetCatalogue.h"
#include "app/design/Palette.h"
#include "gui/design/AssetImages.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Symbol.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;

namespace {

// The grid is 11 cells of 40 across, which also sets the window's width. Each image is 24 wide and
// high, leaving 8 free on every side of its cell.
constexpr int assetColumns = 11;
constexpr int assetCell = 40;
constexpr int assetSide = 24;

// Every image of the catalogue in a grid; the interface icons in the text colour.
class AssetGrid : public QWidget
{
public:
    // With a fixed policy the layout keeps the widget at its size hint, so all rows have room and
    // none is stretched.
    AssetGrid() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

    QSize sizeHint() const override
    {
        // Rounds up, so a last row that is partly filled still counts: 23 images give (23 + 10) /
        // 11 = 3 rows.
        const int rows = int((catalogueImages().size() + assetColumns - 1) / assetColumns);
        return QSize(assetColumns * assetCell, rows * assetCell);
    }
    // Cells fill row by row. Index 13 is column 2 of row 1: its corner is (80, 40), and the inset
    // of 8 puts the image at (88, 48). The coordinates are the grid's own, so a caller looking in
    // the window's image has to shift them.
    static QRectF cell(int index)
    {
        const QPointF corner((index % assetColumns) * assetCell, (index / assetColumns) * assetCell);
        const qreal inset = (assetCell - assetSide) / 2.0;
        return QRectF(corner + QPointF(inset, inset), QSizeF(assetSide, assetSide));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The ink is resolved on each paint, so a repaint in the other appearance picks up that
        // appearance's colour.
        const QColor ink = ui::color(DSBlack(), this);
        const QList<CatalogueImage>& images = catalogueImages();
        for (int i = 0; i < images.size(); ++i)
            paintAsset(painter, cell(i), ImageResource{images.at(i).name, resourceBundle()}, ink);
    }
};

// Gives the position in catalogue order, the same order paintEvent() draws in, so the result can
// go straight to cell().
int assetIndex(const QString& name)
{
    const QList<CatalogueImage>& images = catalogueImages();
    for (int i = 0; i < images.size(); ++i)
        if (images.at(i).name == name)
            return i;
    // An unknown name gives -1, and cell(-1) starts at (-32, 8), left of the grid. Pass only names
    // the catalogue has.
    return -1;
}

ui::TextStyle symbolStyle()
{
    ui::TextStyle style;
    style.size = 16;
    style.color = DSBlack();
    return style;
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void rendersInBothAppearances_data() { test::addAppearanceRows(); }
    void rendersInBothAppearances();
};

void TestGallery::rendersInBothAppearances()
{
    QFETCH(Appearance, appearance);
    const bool dark = appearance == Appearance::dark;

    QWidget gallery;
    gallery.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&gallery);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* title = new ui::Text(QStringLiteral("Title style"), titleStyle());
    auto* description = new ui::Text(
        QStringLiteral("Description style, with two pixels between its lines.\nSecond line.\nThird line."),
        descriptionStyle());
    column->addWidget(title);
    column->addWidget(description);
    ui::TextStyle timerStyle;
    timerStyle.size = 50;
    timerStyle.weight = ui::FontWeight::bold;
    timerStyle.color = DSBlack();
    // Digits of equal width make "11:11" and "00:00" equally wide, which the two timers side by
    // side let you see in the screenshot.
    timerStyle.monospacedDigits = true;
    auto* timers = new QHBoxLayout;
    for (const char* time : {"11:11", "00:00"})
        timers->addWidget(new ui::Text(QString::fromLatin1(time), timerStyle));
    column->addLayout(timers);
    auto* onboarding = new QWidget;
    // A narrow fixed width makes the longer onboarding texts wrap, so alignment over several lines
    // can be seen.
    onboarding->setFixedWidth(300);
    auto* onboardingColumn = new QVBoxLayout(onboarding);
    onboardingColumn->setContentsMargins(0, 0, 0, 0);
    onboardingColumn->addWidget(
        new ui::Text(QStringLiteral("An onboarding title that wraps, centred"), onboardingTitleStyle()));
    onboardingColumn->addWidget(
        new ui::Text(QStringLiteral("Its subtitle, centred as well, on as many lines as it needs"),
                     onboardingSubtitleStyle()));
    onboardingColumn->addWidget(
        new ui::Text(QStringLiteral("A survey title keeps the alignment"), onboardingSurveyTitleStyle()));
    onboardingColumn->addWidget(new ui::Text(QStringLiteral("And so does the survey's subtitle below it"),
                                             onboardingSurveySubtitleStyle()));
    // Centred by stretches: an aligned item is asked its height for the whole row's width, not its own.
    auto* onboardingRow = new QHBoxLayout;
    onboardingRow->addStretch();
    onboardingRow->addWidget(onboarding);
    onboardingRow->addStretch();
    column->addLayout(onboardingRow);

    auto* symbols = new QWidget;
    auto* symbolRow = new QGridLayout(symbols);
    symbolRow->setContentsMargins(0, 0, 0, 0);
    // The names come from the icon set itself, so a symbol added there appears here without a
    // change to the test.
    const QStringList names = ui::Icons::symbolNames();
    for (int i = 0; i < names.size(); ++i)
        symbolRow->addWidget(new ui::Symbol(names.at(i), symbolStyle()), 0, i);
    column->addWidget(symbols);
    auto* assets = new AssetGrid;
    column->addWidget(assets);
    // 11 cells of 40 plus the column's margins of 16 at both sides: 472, just enough for the grid.
    gallery.setFixedWidth(assetColumns * assetCell + 32);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    // Shown before its texts knew their widths; once they have wrapped, the window takes the height it needs
    // (adjustSize() would cap it at two thirds of the small offscreen screen).
    grabView(gallery, appearance);
    gallery.resize(gallery.width(), gallery.heightForWidth(gallery.width()));

    // This second image has the final height. All the checks below read it, and the areas they
    // search come from the same layout.
    const QImage image = grabView(gallery, appearance);
    saveScreenshot(gallery, QStringLiteral("gallery"));

    const QColor background = ui::Theme::palette(appearance).color(QPalette::Window);
    // Both points lie 3 pixels from a corner, inside the margin of 16, so no part of the gallery
    // can cover them. checkPixels() gives an empty string when all the colours match.
    const QString failures =
        checkPixels(image, {{"background", {3, 3}, background},
                            {"background, far corner", {image.width() - 3, image.height() - 3}, background}});
    QVERIFY2(failures.isEmpty(), qPrintable(failures));

    // Each part is drawn in its own colour of this appearance.
    const auto has = [&](QWidget* part, const QColor& color, int tolerance) {
        const QRect area(part->mapTo(&gallery, QPoint(0, 0)), part->size());
        return findColor(image, area, color, tolerance).has_value();
    };
    // Each part is searched only within its own rectangle; otherwise the title's ink could stand
    // in for symbols that were not drawn.
    QVERIFY(has(title, DSBlack().resolved(dark), 3));
    QVERIFY(has(description, DSGray().resolved(dark), 6));
    QVERIFY(has(symbols, DSBlack().resolved(dark), 3));

    // Cell rectangles start at the grid's corner, and this offset turns them into positions in the
    // window's image.
    const QPoint gridOrigin = assets->mapTo(&gallery, QPoint(0, 0));
    const auto assetArea = [&](const QString& name) {
        return AssetGrid::cell(assetIndex(name)).toRect().translated(gridOrigin);
    };
    QVERIFY(findColor(image, assetArea(QStringLiteral("coffee")), DSBlack().resolved(dark), 3));
    // The app icon keeps its own red in both appearances.
    QVERIFY(findColor(image, assetArea(QStringLiteral("appicon")), QColor(0xCD, 0x45, 0x59), 16));
    // paintAsset() is handed the ink for this image too, so finding none of it in the cell shows
    // that the app icon is not recoloured.
    QVERIFY(!findColor(image, assetArea(QStringLiteral("appicon")), DSBlack().resolved(dark), 3));
}

QTEST_MAIN(TestGallery)
#include "test_gallery.moc"
