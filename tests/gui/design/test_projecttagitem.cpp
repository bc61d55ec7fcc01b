/*
 * Checks a project chip from three sides: the geometry its static functions compute, the pixels
 * its widget paints, and the ProjectTagPicture that paints the same chip without a widget. The
 * geometry functions are tested first as plain numbers, and later tests use them to find where the
 * dot, title and caret lie in a grabbed image. The picture is compared pixel for pixel with the
 * widget, and then with itself painted through a clip, so that its kept outline has to match a
 * fresh stroke. Kept pictures outlive a single paint, so the test of their reuse releases them
 * first.
 */
#include "ControlFixture.h"

#include "gui/design/ProjectTagItem.h"
#include "gui/design/ProjectTagPicture.h"
#include "platform/ui/FreedMemory.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"
#include "support/BusySharedPool.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;

namespace {

// The id matters as well as the colour: REST_KEY makes the project the break, whose dot is grey
// whatever colour is passed here.
Project category(const QString& id, const QString& title, ColorHash color)
{
    return Project{id, title, std::nullopt, ProjectStatus::active, color};
}

// Paints a chip picture where a chip widget would stand, over the same fill as `Host`.
class PictureHost : public QWidget
{
public:
    PictureHost(QSize size, const ProjectTagPicture& picture, QRect chip) : m_picture(picture), m_chip(chip)
    {
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Read at each paint, so one host can be grabbed in light and then in dark.
        const bool dark = ui::Theme::appearanceOf(this) == Appearance::dark;
        painter.fillRect(rect(), DSBackground().resolved(dark));
        // The picture paints from its own origin, so the painter is moved to the chip's corner;
        // only the width is passed on, as the height follows from the caret setting.
        painter.translate(m_chip.topLeft());
        m_picture.paint(painter, m_chip.width(), dark);
    }

private:
    // Held by reference: the picture must outlive this widget, so callers declare it first.
    const ProjectTagPicture& m_picture;
    QRect m_chip;
};

// The chip painted at `at` on an image of `ratio` over `background`; `ownClip` gives the painter a clip of
// its own that leaves every pixel in, which makes the chip stroke its outline where it would otherwise
// blend a kept picture of it.
QImage paintedChip(const ProjectTagPicture& picture, int width, bool dark, QPointF at, qreal ratio,
                   QColor background, bool ownClip)
{
    // Room for the chip and the outline's outer half. A width of 84 gives 104 by 50 points, which
    // is 208 by 100 pixels at ratio 2.
    QImage image((QSizeF(width + 20, 50) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that all drawing below is in points and scales with the
    // ratio.
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    QPainter painter(&image);
    // Set before the translation, while the painter's origin is still the image's corner; after it
    // the clip would be shifted and could cut pixels off.
    if (ownClip)
        painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(image.size()) / ratio));
    painter.translate(at);
    picture.paint(painter, width, dark);
    return image;
}

// Measured in the chip's own title style, because projectTagGeometry needs the title's natural
// width to place the caret. Colour does not change a text's width, so this also serves chips given
// another colour.
qreal titleWidth(const QString& title)
{
    return ui::measureText(title, ProjectTagItem::titleStyle(DSCardForeground())).width();
}

} // namespace

// Qt Test calls initTestCase first and then the test slots in the order declared. A slot ending in
// _data is not a test itself: it fills the table for the slot it is named after, which then runs
// once per row.
class TestProjectTagItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void geometry_data();
    void geometry();
    void dotColour_data();
    void dotColour();
    void longTitleStaysOnOneLine();
    void colourDrivesTitleCaretAndOutline_data();
    void colourDrivesTitleCaretAndOutline();
    void pictureLooksLikeTheWidget_data();
    void pictureLooksLikeTheWidget();
    void keptOutlineGivesTheStrokesPixels_data();
    void keptOutlineGivesTheStrokesPixels();
    void keptOutlineFollowsColourAndWidth_data();
    void keptOutlineFollowsColourAndWidth();
    void chipsLeaveTheSharedPoolAlone();
    void screenshots();
};

void TestProjectTagItem::geometry_data()
{
    QTest::addColumn<bool>("withCaret");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("padding");
    QTest::addColumn<qreal>("titleLeft");
    QTest::addColumn<qreal>("caretLeft"); // after the 50-point title; -1 without
    QTest::addColumn<qreal>("width");
    // The widths are left as sums to show the parts: padding, dot, gap, title, padding, 88 in all.
    // With a caret, a 16-point gap and the 3-point caret come before the last padding, 115 in all.
    QTest::newRow("without caret") << false << 20.0 << 12.0 << 26.0 << -1.0 << 12 + 6 + 8 + 50 + 12.0;
    QTest::newRow("with caret") << true << 24.0 << 16.0 << 30.0 << 96.0 << 16 + 6 + 8 + 50 + 16 + 3 + 16.0;
}

void TestProjectTagItem::geometry()
{
    QFETCH(bool, withCaret);
    QFETCH(qreal, height);
    QFETCH(qreal, padding);
    QFETCH(qreal, titleLeft);
    QFETCH(qreal, caretLeft);
    QFETCH(qreal, width);
    QCOMPARE(ProjectTagItem::chipHeight(withCaret), height);
    QCOMPARE(ProjectTagItem::horizontalPadding(withCaret), padding);
    // Both kinds leave the same 14 points for the title line: 24 less twice 5, and 20 less twice
    // 3.
    QCOMPARE(ProjectTagItem::verticalPadding(withCaret), withCaret ? 5.0 : 3.0);
    QCOMPARE(projectTagWidth(50, withCaret), width);
    // Laying out at exactly the natural width must hand the title its full 50 points back.
    const ProjectTagGeometry g = projectTagGeometry(width, 50, withCaret);
    QCOMPARE(g.capsule, QRectF(0, 0, width, height));
    QCOMPARE(g.dot, QRectF(padding, height / 2 - 3, 6, 6));
    QCOMPARE(g.titleBox, QRectF(titleLeft, 0, 50, height));
    // The -1 of the row without a caret is never compared; an empty frame is what counts there.
    if (withCaret)
        QCOMPARE(g.caretFrame, QRectF(caretLeft, height / 2 - 3, 3, 6));
    else
        QVERIFY(g.caretFrame.isEmpty());
    // Given less room, the title gives it up; the chrome keeps its place.
    const ProjectTagGeometry narrow = projectTagGeometry(width - 20, 50, withCaret);
    // The chrome takes 38 points without a caret and 65 with one, so 68 - 38 and 95 - 65 both
    // leave 30.
    QCOMPARE(narrow.titleBox.width(), 30.0);
    QCOMPARE(narrow.dot, g.dot);
}

void TestProjectTagItem::dotColour_data()
{
    QTest::addColumn<Project>("project");
    QTest::addColumn<ui::NamedColor>("dot");
    QTest::newRow("a category keeps its colour")
        << category("a1", "Writing", ColorHash::three) << ColorHash(ColorHash::three).color();
    QTest::newRow("the break is grey whatever it stores")
        << category(REST_KEY, "Break", ColorHash::three) << DSGray();
}

void TestProjectTagItem::dotColour()
{
    QFETCH(Project, project);
    QFETCH(ui::NamedColor, dot);
    // The colour rule is checked by itself first, so a failure further down points to the
    // painting.
    QCOMPARE(ProjectTagItem::dotColor(project), dot);
    Host host(QSize(200, 40), ui::NamedColor::fixed(Qt::white));
    auto* chip = host.place(new ProjectTagItem({.project = project}), QPoint(10, 10));
    // The sample point below takes the chip's middle to be 10 points down, which holds only at
    // this height.
    QCOMPARE(chip->height(), 20);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = grabView(host, appearance);
        // The dot's middle: the colour lightened by the 15 % white layer.
        const QColor expected = ui::underWhiteLayer(resolved(dot, appearance), 0.15);
        // Across, 10 is the chip's place, 12 the padding without a caret and 3 half the dot, so
        // the point is (25, 20).
        QCOMPARE(checkPixels(image, {{"dot", {10 + 12 + 3, 10 + 10}, expected}}, 4), QString());
    }
}

void TestProjectTagItem::longTitleStaysOnOneLine()
{
    const QString title = QStringLiteral("A category with a very long name indeed, longer than the room");
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    // Without margins the layout gives the chip the column's whole 160 points, which the checks
    // below count on.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chip = new ProjectTagItem({.withCaret = true, .project = category("a1", title, ColorHash::five)});
    layout->addWidget(chip);
    column.resize(160, 60);
    column.show();
    // The chip's size is read only after the window is up, when the layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    QCOMPARE(chip->height(), 24);
    QCOMPARE(chip->width(), 160);
    // Of the 160 points the chrome takes 65, which leaves the title 95, well short of what it
    // needs.
    const ProjectTagGeometry g = projectTagGeometry(chip->width(), titleWidth(title), true);
    QVERIFY(g.titleBox.width() < titleWidth(title));
    // Laid out in the title box's width, not the chip's, since that is the room the text really
    // has.
    const ui::TextLayout shown(title, ProjectTagItem::titleStyle(DSCardForeground()), g.titleBox.width());
    QCOMPARE(shown.lineCount(), 1);
    QVERIFY(shown.isTruncated());
    // The caret must end before the right padding, at 144 or less: the title is cut rather than
    // the caret pushed out.
    QVERIFY(g.caretFrame.right() <= chip->width() - 16);
}

void TestProjectTagItem::colourDrivesTitleCaretAndOutline_data()
{
    QTest::addColumn<std::optional<ui::NamedColor>>("color");
    QTest::newRow("default card foreground") << std::optional<ui::NamedColor>();
    QTest::newRow("given colour") << std::optional(ui::NamedColor::fixed(QColor(30, 90, 200)));
}

void TestProjectTagItem::colourDrivesTitleCaretAndOutline()
{
    QFETCH(std::optional<ui::NamedColor>, color);
    ProjectTagItem::Props props{.withCaret = true, .project = category("a1", "Deep work", ColorHash::two)};
    // Set only when the row gives a colour, so the other row tests the default that Props itself
    // holds.
    if (color)
        props.color = *color;
    const ui::NamedColor used = color.value_or(DSCardForeground());
    const QColor white(Qt::white);
    Host host(QSize(200, 44), ui::NamedColor::fixed(white));
    auto* chip = host.place(new ProjectTagItem(props), QPoint(10, 10));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = grabView(host, appearance);
        const QColor ink = resolved(used, appearance);
        // The outline is the colour at 15 % over the white host. For (30, 90, 200) that comes to
        // about (221, 230, 247).
        const QColor outline = blend(white, resolved(used.withOpacity(0.15), appearance));
        // Halfway along, the capsule's top edge is straight. With the edge at y = 10 the outline
        // covers 9 to 11, so pixel rows 9 and 10 are fully covered and row 13 is clear of it.
        const int x = 10 + chip->width() / 2;
        // The 2-point outline straddles the capsule's edge.
        QCOMPARE(checkPixels(image,
                             {{"outline outside", {x, 9}, outline},
                              {"outline inside", {x, 10}, outline},
                              {"inside", {x, 13}, white}},
                             3),
                 QString());
        const ProjectTagGeometry g = projectTagGeometry(chip->width(), titleWidth("Deep work"), true);
        // The geometry is in the chip's coordinates, hence the shift by its place in the host. The
        // tolerance is wide because antialiased glyphs may hold few pixels of the pure ink.
        QVERIFY(findColor(image, g.titleBox.translated(10, 10).toRect(), ink, 40));
        // The chevron, at 30 %, sits in its frame turned to point down.
        const QRect caret = g.caretFrame.translated(10, 10).adjusted(-3, -2, 3, 2).toRect();
        QVERIFY(findColor(image, caret, blend(white, resolved(used.withOpacity(0.3), appearance)), 12));
        // Full ink here would mean that the caret had lost its 30 % opacity, which the search
        // above could miss.
        QCOMPARE(findColor(image, caret, ink, 30), std::nullopt);
    }
}

// A view drawing many chips paints the picture: the same pixels as the widget with its outline layer, the
// outline's outer half included, at its natural width and squeezed.
void TestProjectTagItem::pictureLooksLikeTheWidget_data()
{
    QTest::addColumn<bool>("withCaret");
    QTest::addColumn<Project>("project");
    QTest::addColumn<int>("width"); // 0: the chip's own
    QTest::newRow("plain") << false << category("a1", "Writing", ColorHash::three) << 0;
    QTest::newRow("with caret") << true << category("a2", "Deep work", ColorHash::seven) << 0;
    QTest::newRow("break") << false << category(REST_KEY, "Break", ColorHash::one) << 0;
    // At 90 points the chrome's 65 leave the title 25, so the picture has to cut it just as the
    // widget does.
    QTest::newRow("squeezed") << true << category("a3", "A category with a long name", ColorHash::five) << 90;
}

void TestProjectTagItem::pictureLooksLikeTheWidget()
{
    QFETCH(bool, withCaret);
    QFETCH(Project, project);
    QFETCH(int, width);
    const ProjectTagItem::Props props{.withCaret = withCaret, .project = project};
    Host host(QSize(240, 44));
    auto* chip = new ProjectTagItem(props);
    // A row's 0 stands for the natural width, which is known only once the chip exists.
    const QSize size(width > 0 ? width : chip->sizeHint().width(), chip->sizeHint().height());
    host.place(chip, QPoint(10, 10), size);
    const ProjectTagPicture picture(props);
    // A view sizes its rows from the picture alone, so its hint must agree with the widget's.
    QCOMPARE(picture.sizeHint(), chip->sizeHint());
    PictureHost painted(host.size(), picture, chip->geometry());
    for (const Appearance appearance : {Appearance::light, Appearance::dark})
        QCOMPARE(grabView(painted, appearance), grabView(host, appearance));
}

void TestProjectTagItem::keptOutlineGivesTheStrokesPixels_data()
{
    QTest::addColumn<bool>("withCaret");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QColor>("background");
    QTest::newRow("on a card") << false << 84 << QPointF(7, 12) << 1.0 << QColor(0xF4, 0xF1, 0xEC);
    // On a clear ground the chip's own alpha stays in the image, so a wrong alpha shows up that an
    // opaque ground would hide.
    QTest::newRow("with caret, clear ground")
        << true << 121 << QPointF(3, 9) << 1.0 << QColor(Qt::transparent);
    QTest::newRow("translucent ground") << false << 60 << QPointF(10, 10) << 1.0 << QColor(30, 90, 200, 120);
    QTest::newRow("twice the pixels") << false << 84 << QPointF(7, 12) << 2.0 << QColor(0xF4, 0xF1, 0xEC);
    // At ratio 2 these half points fall on whole pixels, (13, 23); the next row's place falls
    // between pixels.
    QTest::newRow("half points on a doubled image")
        << true << 90 << QPointF(6.5, 11.5) << 2.0 << QColor(Qt::white);
    QTest::newRow("between pixels") << false << 84 << QPointF(7.25, 12.5) << 1.0 << QColor(Qt::white);
}

void TestProjectTagItem::keptOutlineGivesTheStrokesPixels()
{
    QFETCH(bool, withCaret);
    QFETCH(int, width);
    QFETCH(QPointF, at);
    QFETCH(qreal, ratio);
    QFETCH(QColor, background);
    const ProjectTagPicture picture(
        {.withCaret = withCaret, .project = category("a1", "Writing", ColorHash::three)});
    for (const bool dark : {false, true}) {
        // Twice: the picture made, then the kept one.
        for (int round = 0; round < 2; ++round)
            QCOMPARE(paintedChip(picture, width, dark, at, ratio, background, false),
                     paintedChip(picture, width, dark, at, ratio, background, true));
    }
}

void TestProjectTagItem::keptOutlineFollowsColourAndWidth_data()
{
    QTest::addColumn<ColorHash>("firstColour");
    QTest::addColumn<int>("firstWidth");
    QTest::addColumn<bool>("firstDark");
    // The second chip is always colour three, 84 wide and dark; each row changes just one of these
    // for the first chip.
    QTest::newRow("other appearance") << ColorHash(ColorHash::three) << 84 << false;
    QTest::newRow("other colour") << ColorHash(ColorHash::seven) << 84 << true;
    QTest::newRow("other width") << ColorHash(ColorHash::three) << 70 << true;
}

// A picture kept for one chip is not reused for another look.
void TestProjectTagItem::keptOutlineFollowsColourAndWidth()
{
    QFETCH(ColorHash, firstColour);
    QFETCH(int, firstWidth);
    QFETCH(bool, firstDark);
    const ProjectTagPicture first({.project = category("a1", "Writing", firstColour)});
    const ProjectTagPicture second({.project = category("a1", "Writing", ColorHash::three)});
    const QColor ground(0xF4, 0xF1, 0xEC);
    // Starts from nothing kept, so the reference image cannot itself come from an earlier test's
    // picture.
    ui::releaseKeptPictures();
    const QImage fresh = paintedChip(second, 84, true, QPointF(8, 10), 1, ground, false);
    // Drops what the reference paint kept. Otherwise the last paint could reuse that very picture
    // and match whatever the first chip had left behind.
    ui::releaseKeptPictures();
    paintedChip(first, firstWidth, firstDark, QPointF(8, 10), 1, ground, false);
    QCOMPARE(paintedChip(second, 84, true, QPointF(8, 10), 1, ground, false), fresh);
}

// Qt hands a stroke with many edge spans to its shared pool and waits for it; a list's chips must not.
void TestProjectTagItem::chipsLeaveTheSharedPoolAlone()
{
    const ProjectTagPicture picture(
        {.withCaret = true, .project = category("a1", "A category with a long name", ColorHash::five)});
    const auto paint = [&picture] {
        // Twenty widths, 220 to 239, light and dark by turns, so no two rows share a look. Without
        // a clip of its own the painter lets the chip use kept pictures.
        for (int row = 0; row < 20; ++row)
            paintedChip(picture, 220 + row, row % 2 == 1, QPointF(5, 10), 1, Qt::white, false);
    };
    // The first pass, which may have to make the pictures, is left out of the check; only the
    // repeat of the same twenty chips must do without the pool.
    paint();
    QVERIFY(runsWithoutThePool(paint));
}

void TestProjectTagItem::screenshots()
{
    // Compares nothing: it lays out a plain chip, one with a caret and the break for someone to
    // look at.
    Host host(QSize(260, 110));
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    column->addWidget(new ProjectTagItem({.project = category("a1", "Writing", ColorHash::three)}));
    column->addWidget(
        new ProjectTagItem({.withCaret = true, .project = category("a2", "Deep work", ColorHash::seven)}));
    column->addWidget(new ProjectTagItem({.project = category(REST_KEY, "Break", ColorHash::one)}));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        grabView(host, appearance);
        saveScreenshot(host, QStringLiteral("chips"));
    }
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestProjectTagItem)
#include "test_projecttagitem.moc"
