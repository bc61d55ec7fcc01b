/*
 * Checks the shared styling of suggestion rows, pills, cards and form items in two ways: geometry
 * functions are compared with rectangles worked out by hand, and real widgets are laid out,
 * clicked or grabbed as images. A table-driven test takes its input from the slot of the same name
 * plus `_data`, whose column names and types must match the QFETCH calls. Colour checks resolve
 * the palette colour for the same appearance that was passed to grabView. Translations are
 * installed before the first test, because a form label is given as a `$` key.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/CardStyle.h"
#include "gui/design/Divider.h"
#include "gui/design/FormStyles.h"
#include "gui/design/PillStyle.h"
#include "gui/design/SuggestionItemStyle.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;

namespace {

ui::TextStyle rowTextStyle()
{
    ui::TextStyle style;
    style.size = 14;
    style.color = DSBlack();
    return style;
}

ui::Text* rowText(const QString& text)
{
    return new ui::Text(text, rowTextStyle());
}

// Paints its whole rectangle red and expands into the room it gets, so around it a card shows
// another colour only where the card itself draws or clips. The size hint of 200 by 80 becomes the
// size of the card in the border test.
class RedFill final : public QWidget
{
public:
    RedFill() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); }
    QSize sizeHint() const override { return QSize(200, 80); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

QColor resolved(const ui::NamedColor& color, Appearance appearance)
{
    return color.resolved(appearance == Appearance::dark);
}

} // namespace

class TestStylings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before the tests, and a failed check here keeps them from running.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void suggestionRowGeometry_data();
    void suggestionRowGeometry();
    void suggestionRowTakesClicksAcrossItsWidth_data();
    void suggestionRowTakesClicksAcrossItsWidth();
    void pillGeometry_data();
    void pillGeometry();
    void pillIsCentredInItsWidth();
    // Supplies the `appearance` column that the test fetches; the test runs once for each row.
    void cardBorderLiesInsideAndAboveTheContent_data() { test::addAppearanceRows(); }
    void cardBorderLiesInsideAndAboveTheContent();
    void formLabelIsCutToOneLine();
    void formFieldsFollowTheAppearance();
    void formItemRow();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestStylings::suggestionRowGeometry_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QSizeF>("content");
    QTest::addColumn<QRectF>("row");
    QTest::addColumn<QRectF>("contentRect");
    // The row is 34 high and insets its content by 8 on the left and right. The content is centred
    // vertically, so a text 16 high starts at (34 - 16) / 2 = 9.
    QTest::newRow("short text") << QSizeF(300, 34) << QSizeF(120, 16) << QRectF(0, 0, 300, 34)
                                << QRectF(8, 9, 120, 16);
    // The content is narrowed to the room between the insets: 100 - 2 * 8 = 84.
    QTest::newRow("text wider than the row")
        << QSizeF(100, 34) << QSizeF(120, 16) << QRectF(0, 0, 100, 34) << QRectF(8, 9, 84, 16);
    // Height is not clamped: content of 40 in a row of 34 starts at (34 - 40) / 2 = -3 and sticks
    // out equally above and below.
    QTest::newRow("content taller than the row")
        << QSizeF(300, 34) << QSizeF(30, 40) << QRectF(0, 0, 300, 34) << QRectF(8, -3, 30, 40);
    // The row keeps its 34 and is centred in the box at (50 - 34) / 2 = 8, which puts the text at
    // 8 + 9 = 17.
    QTest::newRow("box taller than the row")
        << QSizeF(300, 50) << QSizeF(120, 16) << QRectF(0, 8, 300, 34) << QRectF(8, 17, 120, 16);
}

void TestStylings::suggestionRowGeometry()
{
    QFETCH(QSizeF, box);
    QFETCH(QSizeF, content);
    QFETCH(QRectF, row);
    QFETCH(QRectF, contentRect);
    const SuggestionItemGeometry g = suggestionItemGeometry(box, content);
    QCOMPARE(g.row, row);
    QCOMPARE(g.content, contentRect);
    QCOMPARE(g.hitArea, row);
}

void TestStylings::suggestionRowTakesClicksAcrossItsWidth_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("inactive, on the text") << false << QPoint(20, 17);
    QTest::newRow("inactive, past the text") << false << QPoint(290, 17);
    QTest::newRow("active, top corner") << true << QPoint(298, 1);
}

void TestStylings::suggestionRowTakesClicksAcrossItsWidth()
{
    QFETCH(bool, active);
    QFETCH(QPoint, at);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    SuggestionItemStyle* row = suggestionItem(rowText(QStringLiteral("Deep work")), active);
    column->addWidget(row);
    // The stretch takes the height left over in the window, so the row keeps its own 34.
    column->addStretch();
    window.resize(300, 100);
    int clicks = 0;
    new ui::Pressable(row, [&clicks] { ++clicks; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(row->geometry(), QRect(0, 0, 300, 34));
    // The widget under the point may be the row or something inside it, and either will do. A null
    // result fails the check below before the click uses it.
    QWidget* hit = window.childAt(at);
    QVERIFY(hit == row || row->isAncestorOf(hit));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, at));
    QCOMPARE(clicks, 1);

    // Inactive, nothing is drawn behind the text; active, the accent fills the row.
    const QImage image = grabView(*row, Appearance::light);
    const QColor accent = resolved(DSAccent(), Appearance::light);
    // The pixel lies past the text, so it has the accent colour exactly when the row is active;
    // one comparison covers both cases.
    QCOMPARE(colorsMatch(image.pixelColor(290, 17), accent, 2), active);
}

void TestStylings::pillGeometry_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("pill");
    QTest::addColumn<qreal>("trailingSpace"); // from the content's trailing edge to the pill's
    const QSizeF wide(400, 32);
    // The frame is at most 320 wide and centred: (400 - 320) / 2 = 40. The pill adds 12 on either
    // side of the 100 wide content, giving 124, and is centred in the frame at 40 + (320 - 124) /
    // 2 = 138.
    QTest::newRow("inactive, wide box")
        << wide << false << QRectF(40, 0, 320, 32) << QRectF(138, 0, 124, 32) << 12.0;
    // Being active adds 32: the pill is 156 wide and starts at 40 + (320 - 156) / 2 = 122. All the
    // extra room is behind the content, 12 + 32 = 44.
    QTest::newRow("active, wide box")
        << wide << true << QRectF(40, 0, 320, 32) << QRectF(122, 0, 156, 32) << 44.0;
    // In a box narrower than 320 the frame takes the box's width, and the pill starts at (200 -
    // 124) / 2 = 38.
    QTest::newRow("narrow box") << QSizeF(200, 32) << false << QRectF(0, 0, 200, 32) << QRectF(38, 0, 124, 32)
                                << 12.0;
    // The height stays 32 in a taller box, centred at (52 - 32) / 2 = 10.
    QTest::newRow("tall box") << QSizeF(320, 52) << false << QRectF(0, 10, 320, 32) << QRectF(98, 10, 124, 32)
                              << 12.0;
}

void TestStylings::pillGeometry()
{
    QFETCH(QSizeF, box);
    QFETCH(bool, active);
    QFETCH(QRectF, frame);
    QFETCH(QRectF, pill);
    QFETCH(qreal, trailingSpace);
    // The namespace is needed: inside the class the plain name means the test slot.
    const PillGeometry g = kairu::pillGeometry(box, QSizeF(100, 16), active);
    QCOMPARE(g.frame, frame);
    QCOMPARE(g.pill, pill);
    // The content keeps its leading inset of 12 and top inset of 8 in both states; only the
    // trailing space differs.
    QCOMPARE(g.content, QRectF(pill.left() + 12, pill.top() + 8, 100, 16));
    QCOMPARE(g.pill.right() - g.content.right(), trailingSpace);
}

void TestStylings::pillIsCentredInItsWidth()
{
    auto* text = rowText(QStringLiteral("Studying"));
    PillStyle* pill = pillStyle(text, false);
    test::Backdrop backdrop(pill, 0, 500);
    const QImage image = grabView(backdrop, Appearance::light);
    QCOMPARE(pill->width(), 500);
    const int inactiveWidth = text->width();
    QCOMPARE(text->x(), (500 - inactiveWidth) / 2);
    // The white fill reaches 12 points beyond the text on either side, and no further.
    const QColor white = resolved(DSPureWhite(), Appearance::light);
    const int middle = text->geometry().center().y();
    QVERIFY(colorsMatch(image.pixelColor(text->x() - 11, middle), white, 2));
    QVERIFY(!colorsMatch(image.pixelColor(text->x() - 13, middle), white, 2));
    const QRect inactiveText = text->geometry();
    // The text's geometry is read right after this call without running the event loop, so the
    // pill has to place its text at once.
    pill->setActive(true);
    QCOMPARE(text->width(), inactiveWidth);
    // The active pill grows by 32 on its trailing side, so its text moves 16 toward the leading edge.
    QCOMPARE(text->geometry(), inactiveText.translated(-16, 0));
}

void TestStylings::cardBorderLiesInsideAndAboveTheContent()
{
    QFETCH(Appearance, appearance);
    CardStyle* card = cardStyle(new RedFill);
    test::Backdrop backdrop(card, 10);
    const QImage image = grabView(backdrop, appearance);
    QCOMPARE(card->geometry(), QRect(10, 10, 200, 80));
    const QColor border = resolved(DSBorder(), appearance);
    // RedFill covers the whole card, so border colour on an edge pixel shows that the border is
    // painted over the content. The card spans y from 10 to 89, and two pixels in from its left
    // edge the red is back. The corner pixel shows the backdrop, since the content is clipped
    // there.
    QCOMPARE(checkPixels(image,
                         {{"left edge", {10, 50}, border},
                          {"top edge", {110, 10}, border},
                          {"bottom edge", {110, 89}, border},
                          {"inside", {12, 50}, Qt::red},
                          {"corner, clipped", {10, 10}, resolved(DSBackground(), appearance)}},
                         12),
             QString());
}

void TestStylings::formLabelIsCutToOneLine()
{
    const QString text = QStringLiteral("NOTES ABOUT THE SESSION");
    ui::Text label(text);
    formLabel(&label, 60);
    QCOMPARE(label.width(), 60);
    const ui::TextStyle style = label.textStyle();
    QCOMPARE(style.size, 11.0);
    QCOMPARE(style.weight, ui::FontWeight::bold);
    QCOMPARE(style.design, ui::FontDesign::monospaced);
    QCOMPARE(style.color, DSGray());
    // A separate layout of the same text at the same width is the yardstick: it must cut the text
    // to one line rather than wrap it at a space, and the label must ask for exactly that line's
    // height, rounded up.
    const ui::TextLayout layout(text, style, 60);
    QCOMPARE(layout.lineCount(), 1);
    QVERIFY(layout.isTruncated());
    QCOMPARE(label.heightForWidth(60), int(std::ceil(layout.size().height())));
}

void TestStylings::formFieldsFollowTheAppearance()
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* line = new QLineEdit(QStringLiteral("Write"));
    auto* time = new QTimeEdit(QTime(9, 30));
    auto* date = new QDateEdit(QDate(2024, 3, 1));
    column->addWidget(line);
    column->addWidget(time);
    column->addWidget(date);
    formField(line);
    formField(time);
    formField(date);
    // Going back to light at the end catches a field that takes on a new appearance only once.
    for (const Appearance appearance : {Appearance::light, Appearance::dark, Appearance::light}) {
        grabView(form, appearance);
        // The casts give the list one element type; the three pointer types differ, so the loop
        // could not deduce it.
        for (QWidget* field :
             {static_cast<QWidget*>(line), static_cast<QWidget*>(time), static_cast<QWidget*>(date)}) {
            QCOMPARE(field->palette().color(QPalette::Text), resolved(DSBlack(), appearance));
            // The field's own base colour is fully transparent, so what lies behind it shows
            // through.
            QCOMPARE(field->palette().color(QPalette::Base).alpha(), 0);
            QCOMPARE(field->font().pixelSize(), 14);
            QCOMPARE(field->font().weight(), QFont::Normal);
        }
    }
    QVERIFY(!line->hasFrame());
    QVERIFY(!time->hasFrame());
    QVERIFY(!date->hasFrame());
}

void TestStylings::formItemRow()
{
    auto* notes = new QPlainTextEdit;
    QWidget* row = wrapTextAreaWithFormItem(notes, QStringLiteral("$undo_action"));
    test::Backdrop backdrop(row, 0, 400);
    // Only the laid-out geometry matters here, so the image is dropped.
    grabView(backdrop, Appearance::light);
    auto* label = row->findChild<ui::Text*>();
    QVERIFY(label);
    // The label shows the translated text, not the key it was given.
    QCOMPARE(label->text(), QStringLiteral("UNDO"));
    QCOMPARE(label->textStyle(), formLabelStyle());
    QCOMPARE(label->geometry().topLeft(), QPoint(24, 14));
    QCOMPARE(label->width(), 60);
    // The text area begins where the label ends: 24 + 60 = 84. It runs to the row's edge, whose
    // last pixel is 399 because QRect::right() is left + width - 1.
    QCOMPARE(notes->geometry().left(), 84);
    QCOMPARE(notes->geometry().top(), 0);
    QCOMPARE(notes->geometry().right(), 399);
    auto* divider = row->findChild<Divider*>();
    QVERIFY(divider);
    // The divider occupies the last pixel row, and the text area ends on the one just above it, so
    // the two neither overlap nor leave a gap.
    QCOMPARE(divider->geometry(), QRect(0, row->height() - 1, 400, 1));
    QCOMPARE(notes->geometry().bottom(), row->height() - 2);
}

void TestStylings::screenshots()
{
    QFETCH(Appearance, appearance);
    auto* gallery = new QWidget;
    auto* column = new QVBoxLayout(gallery);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(suggestionItem(rowText(QStringLiteral("Deep work")), true));
    column->addWidget(suggestionItem(rowText(QStringLiteral("Reading")), false));
    column->addWidget(pillStyle(rowText(QStringLiteral("Studying")), false));
    column->addWidget(pillStyle(rowText(QStringLiteral("Writing")), true));
    auto* cardContent = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardContent);
    cardColumn->setContentsMargins(16, 16, 16, 16);
    cardColumn->addWidget(rowText(QStringLiteral("A card holds a settings group.")));
    column->addWidget(cardStyle(cardContent));
    auto* field = new QLineEdit(QStringLiteral("Form field"));
    formField(field);
    column->addWidget(field);
    auto* time = new QTimeEdit(QTime(9, 30));
    formField(time);
    column->addWidget(time);
    auto* notes = new QPlainTextEdit(QStringLiteral("Notes of the session"));
    notes->setFixedHeight(60);
    column->addWidget(wrapTextAreaWithFormItem(notes, QStringLiteral("$undo_action")));
    test::Backdrop backdrop(gallery, 16, 420);
    // The appearance goes in here; saveScreenshot is not given one, so it comes second.
    grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("stylings"));
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestStylings)
#include "test_stylings.moc"
