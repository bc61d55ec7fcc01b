/*
 * Checks how text is measured, wrapped, truncated, aligned and drawn, on bare layouts and on the
 * text view. Expected sizes are mostly derived at run time from a line height or a measured width,
 * so they follow the font of the machine. Where a layout is changed, shared or made unshaped, one
 * built directly with the final arguments is the reference, and compareLayouts sets the two
 * against each other down to the drawn pixels. The emoji tests skip where there is no colour emoji
 * face, and they work on layouts kept between calls, so the order of their requests matters.
 */
#include "platform/ui/EmojiFont.h"
#include "platform/ui/OneLineFit.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>
#include <cmath>

using namespace kairu;
using ui::TextAlignment;
using ui::TextLayout;
using ui::TextStyle;

namespace {

// The colour emoji face at `size`; none where the machine lacks it.
std::optional<TextStyle> emojiStyle(qreal size)
{
    // Without the face there are no layouts to share, so the callers get nothing and skip rather
    // than test some other font.
    if (!ui::EmojiFont::family())
        return std::nullopt;
    TextStyle style;
    style.size = size;
    style.family = ui::EmojiFont::family();
    style.color = ui::NamedColor::fixed(Qt::black);
    return style;
}

// Has no line breaks, so its line count comes from wrapping or limits alone.
// textViewSizesFromMeasuring names its widest word, "session"; a new text here needs that word
// changed too.
const QString longText =
    QStringLiteral("Plan the week before the first session starts, then keep every break");

// Fails the test unless both layouts measure and draw the same.
void compareLayouts(const TextLayout& changed, const TextLayout& fresh);
// Defined after the tests along with compareLayouts. Both unnamed blocks are one namespace within
// this file, so the declarations here and the definitions there meet.
QImage drawn(const TextLayout& layout);

// Leaves the other attributes at their defaults, so a test sets just the one it is about.
TextStyle sized(qreal size)
{
    TextStyle style;
    style.size = size;
    style.color = ui::NamedColor::fixed(Qt::black);
    return style;
}

// Leftmost and rightmost columns holding ink in an image drawn on transparent.
QPair<int, int> inkColumns(const QImage& image)
{
    // Start values that any ink replaces. A blank image keeps left at its width and right at -1,
    // so a caller can tell it by right being less than left.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // More than half opaque counts as ink; the faint pixels of smoothed glyph edges would
            // widen the span.
            if (qAlpha(image.pixel(x, y)) > 128) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

// Qt Test calls the private slots in the order declared and pairs a test with the slot of the same
// name ending in _data. That slot runs first, and the test then runs once for each row it added.
class TestText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void lineSpacingGoesBetweenLines_data();
    void lineSpacingGoesBetweenLines();
    void wrapsWithinWidth();
    void limits_data();
    void limits();
    void alignsEachLine_data();
    void alignsEachLine();
    void trackingAndUpperCase();
    void digitIsCentredInItsCell();
    void textViewSizesFromMeasuring();
    void keptSizesFollowEveryChange_data();
    void keptSizesFollowEveryChange();
    void shortBoxTruncatesWithEllipsis();
    void newWidthLaysOutAsNew_data();
    void newWidthLaysOutAsNew();
    void oneLineFitVouchesOnlyForOneLine_data();
    void oneLineFitVouchesOnlyForOneLine();
    void vouchedTextLaysOutAsShaped_data();
    void vouchedTextLaysOutAsShaped();
    void newHeightLaysOutAsNew_data();
    void newHeightLaysOutAsNew();
    void emojiLayoutsAreShared_data();
    void emojiLayoutsAreShared();
    void sharedEmojiLayoutsAreTheLastUsed();
};

void TestText::lineSpacingGoesBetweenLines_data()
{
    QTest::addColumn<qreal>("spacing");
    QTest::newRow("none") << 0.0;
    QTest::newRow("two") << 2.0;
    QTest::newRow("seven") << 7.0;
}

// Three lines have two gaps: at a spacing of 7 the height is three line heights plus 14. Spacing
// added after the last line too would give 21 and fail.
void TestText::lineSpacingGoesBetweenLines()
{
    QFETCH(qreal, spacing);
    TextStyle style = sized(12);
    style.lineSpacing = spacing;
    const TextLayout layout(QStringLiteral("one\ntwo\nthree"), style);
    QCOMPARE(layout.lineCount(), 3);
    QCOMPARE(layout.size().height(), 3 * layout.lineHeight() + 2 * spacing);
    // QRectF puts its bottom at top plus height, without the one pixel that QRect takes off, so
    // this difference is the gap itself.
    QCOMPARE(layout.lineRect(1).top() - layout.lineRect(0).bottom(), spacing);
    QCOMPARE(layout.lineRect(2).top() - layout.lineRect(1).bottom(), spacing);
}

void TestText::wrapsWithinWidth()
{
    const TextStyle style = sized(14);
    const qreal oneLine = ui::measureText(longText, style).width();
    const TextLayout layout(longText, style, 120);
    // A lower bound only, as breaking between words leaves lines partly empty. Text 450 wide would
    // need at least ceil(450 / 120) = 4 lines, perhaps more.
    QVERIFY(layout.lineCount() >= int(std::ceil(oneLine / 120)));
    QVERIFY(!layout.isTruncated());
    QVERIFY(layout.size().width() <= 120);
    // A word wider than the box breaks inside rather than being cut.
    const TextLayout word(QStringLiteral("Supercalifragilistic"), style, 40);
    QVERIFY(word.lineCount() > 1);
    QVERIFY(word.size().width() <= 40);
}

// A row gives the constraints and then the outcome. Lines are cut by a line limit or by the box's
// height; the last two rows show that fixed vertical size lifts the second but not the first.
void TestText::limits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineLimit"); // 0: none
    QTest::addColumn<bool>("fixedSizeVertical");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("heightInLines"); // the box's height in lines; 0: unbounded
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("truncated");
    const qreal free = TextLayout::unbounded;
    QTest::newRow("limit 1, wrapping text") << longText << 1 << false << 120.0 << 0.0 << 1 << true;
    QTest::newRow("limit 2, wrapping text") << longText << 2 << false << 120.0 << 0.0 << 2 << true;
    QTest::newRow("limit 1, line breaks") << "first\nsecond" << 1 << false << free << 0.0 << 1 << true;
    QTest::newRow("limit above need") << "first\nsecond" << 5 << false << free << 0.0 << 2 << false;
    QTest::newRow("box of two lines") << longText << 0 << false << 120.0 << 2.0 << 2 << true;
    // A box too low for even one line still keeps that one, marked as truncated, rather than
    // showing nothing.
    QTest::newRow("box of half a line") << longText << 0 << false << 120.0 << 0.5 << 1 << true;
    // The 5 is a minimum here, since how many lines the whole text wraps to depends on the font.
    QTest::newRow("fixed size ignores box") << longText << 0 << true << 120.0 << 2.0 << 5 << false;
    QTest::newRow("fixed size keeps limit") << longText << 3 << true << 120.0 << 2.0 << 3 << true;
}

void TestText::limits()
{
    QFETCH(QString, text);
    QFETCH(int, lineLimit);
    QFETCH(bool, fixedSizeVertical);
    QFETCH(qreal, width);
    QFETCH(qreal, heightInLines);
    QFETCH(int, lines);
    QFETCH(bool, truncated);
    TextStyle style = sized(14);
    // Zero leaves the limit unset, which is not the same as setting a limit of zero lines.
    if (lineLimit > 0)
        style.lineLimit = lineLimit;
    style.fixedSizeVertical = fixedSizeVertical;
    // Taken from a layout without a box, so that heights given in lines can be turned into pixels:
    // 2.0 with lines of 17 makes a box 34 high.
    const qreal lineHeight = TextLayout(text, style).lineHeight();
    const qreal height = heightInLines > 0 ? heightInLines * lineHeight : TextLayout::unbounded;
    const TextLayout layout(text, style, width, height);
    // A line limit or the box fixes the count exactly. With fixed vertical size and no limit
    // nothing cuts the text, so the font decides and only a minimum can be checked.
    if (!fixedSizeVertical || lineLimit > 0)
        QCOMPARE(layout.lineCount(), lines);
    else
        QVERIFY(layout.lineCount() >= lines);
    QCOMPARE(layout.isTruncated(), truncated);
    if (std::isfinite(width))
        QVERIFY(layout.size().width() <= width);
}

void TestText::alignsEachLine_data()
{
    QTest::addColumn<TextAlignment>("alignment");
    QTest::addColumn<qreal>("share"); // of the free room left of each line
    QTest::newRow("leading") << TextAlignment::leading << 0.0;
    QTest::newRow("center") << TextAlignment::center << 0.5;
    QTest::newRow("trailing") << TextAlignment::trailing << 1.0;
}

void TestText::alignsEachLine()
{
    QFETCH(TextAlignment, alignment);
    QFETCH(qreal, share);
    TextStyle style = sized(14);
    style.alignment = alignment;
    const TextLayout layout(longText, style, 150);
    // Makes sure there are lines between the first and the last to check, and that the loop below
    // does not pass on an almost empty layout.
    QVERIFY(layout.lineCount() > 2);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QRectF line = layout.lineRect(i);
        QVERIFY(qAbs(line.left() - share * (150 - line.width())) < 0.05); // positions are in 1/64 px
    }
}

void TestText::trackingAndUpperCase()
{
    TextStyle style = sized(26);
    const QString text = QStringLiteral("Welcome");
    const qreal plain = ui::measureText(text, style).width();
    style.tracking = -0.6;
    // Tracking counts once per character, the last included: the seven letters of "Welcome" at
    // -0.6 come out 4.2 narrower. Counting only the gaps between letters would give 3.6 and miss
    // the tolerance of 0.1.
    QVERIFY(qAbs(ui::measureText(text, style).width() - (plain - 0.6 * text.size())) < 0.1);
    // Back to zero, or the narrowing would carry over into the upper-case comparison.
    style.tracking = 0;
    style.upperCase = true;
    QCOMPARE(ui::measureText(text, style).width(),
             ui::measureText(QStringLiteral("WELCOME"), sized(26)).width());
}

void TestText::digitIsCentredInItsCell()
{
    // A narrow "1" is drawn in the middle of a cell as wide as the widest digit, as tabular figures are.
    TextStyle style = sized(60);
    style.monospacedDigits = true;
    const TextLayout layout(QStringLiteral("1"), style);
    // Two pixels larger than the rounded size, so ink at the right or bottom edge is not clipped
    // out of the measurement.
    QImage image(layout.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    // inkColumns reads opacity, so the ground must start fully transparent; a new QImage holds
    // undefined pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layout.draw(painter, QPointF(0, 0), Qt::black);
    // The image is read next, so painting on it has to be finished first.
    painter.end();
    const auto [left, right] = inkColumns(image);
    // Fails on a blank image, where the centre computed below would mean nothing.
    QVERIFY(right > left);
    const qreal cell = layout.size().width();
    // Both columns are inclusive, hence the + 1: ink in columns 10 to 19 covers 10 to 20 and has
    // its centre at 15. The 2.5 pixels allow for a glyph that is not symmetrical.
    QVERIFY2(qAbs((left + right + 1) / 2.0 - cell / 2) <= 2.5,
             qPrintable(QStringLiteral("ink %1..%2 in a cell of %3").arg(left).arg(right).arg(cell)));
    QVERIFY(left > 4); // not pushed to the left edge as plain letter spacing would
}

void TestText::textViewSizesFromMeasuring()
{
    const TextStyle style = sized(16);
    ui::Text text(longText, style);
    const QSizeF measured = ui::measureText(longText, style);
    // Widget sizes are whole pixels, so fractions are rounded up; rounding down would leave a box
    // slightly too small for its own text.
    QCOMPARE(text.sizeHint(), QSize(int(std::ceil(measured.width())), int(std::ceil(measured.height()))));
    QCOMPARE(text.heightForWidth(140), int(std::ceil(ui::measureText(longText, style, 140).height())));
    // Never narrower than its widest word, which a layout must not break.
    QCOMPARE(text.minimumSizeHint().width(),
             int(std::ceil(ui::measureText(QStringLiteral("session"), style).width())));
    // The hint has been asked for already, so a width kept from the long text would show up here.
    text.setText(QStringLiteral("Short"));
    QCOMPARE(text.sizeHint().width(),
             int(std::ceil(ui::measureText(QStringLiteral("Short"), style).width())));
}

void TestText::keptSizesFollowEveryChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("long") << longText;
    QTest::addRow("one word") << QStringLiteral("Focus");
    QTest::addRow("two lines") << QStringLiteral("First line\nand a second, longer line");
}

// Asks a view for its sizes, changes its style and then its text, and asks again each time. Sizes
// remembered from before a change would differ from the ones measured afresh.
void TestText::keptSizesFollowEveryChange()
{
    QFETCH(QString, text);
    // Used after each change with the text and style the view should now have. Measuring those
    // directly gives the expected sizes without going through the view.
    const auto expectSame = [](const ui::Text& view, const QString& shown, const TextStyle& style) {
        const QSize ideal = view.sizeHint();
        const QSizeF measured = ui::measureText(shown, style);
        // The ideal width is the unbounded width rounded up, so one pixel less can already force a
        // wrap: a text 50.2 wide has an ideal width of 51 and no longer fits in 50. Widths 60, 140
        // and the ideal one come twice, so that a repeated answer is checked as well as a first
        // one.
        QCOMPARE(ideal, QSize(int(std::ceil(measured.width())), int(std::ceil(measured.height()))));
        // Asked in turn and again, around the width it takes unbounded and well past it, as layouts ask.
        const QList<int> widths{
            60,  ideal.width() + 40,  140,          ideal.width(), ideal.width() - 1, ideal.width() + 1, 60,
            140, ideal.width() + 400, ideal.width()};
        for (int width : widths)
            QCOMPARE(view.heightForWidth(width),
                     int(std::ceil(ui::measureText(shown, style, width).height())));
    };
    const TextStyle small = sized(14);
    ui::Text view(text, small);
    expectSame(view, text, small);
    const TextStyle large = sized(22);
    // The text stays the same here, so a kept size that is tied to the text alone would be caught.
    view.setTextStyle(large);
    expectSame(view, text, large);
    view.setText(text + QStringLiteral(" and more words after it"));
    expectSame(view, view.text(), large);
}

void TestText::shortBoxTruncatesWithEllipsis()
{
    // Without fixed size, a text given one line's height shows one line ending in an ellipsis.
    TextStyle style = sized(14);
    ui::Text text(longText, style);
    const TextLayout full(longText, style, 160);
    // Rounded up so that one whole line fits, with far too little room for a second.
    text.resize(160, int(std::ceil(full.lineHeight())));
    // Line count and truncation are read from a layout made for the view's box; the view itself is
    // checked below for what it draws.
    const TextLayout shown(longText, style, text.width(), text.height());
    QCOMPARE(shown.lineCount(), 1);
    QVERIFY(shown.isTruncated());
    const QImage image = grabView(text, ui::Appearance::light);
    QVERIFY(findColor(image, image.rect(), Qt::black, 40));
}

void TestText::newWidthLaysOutAsNew_data()
{
    // Measured rather than written down, so the rows around the edge stay there with any font:
    // half a pixel more just holds the word, 3 pixels less does not.
    const qreal shortWidth = TextLayout(QStringLiteral("Reading"), sized(14)).size().width();
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextAlignment>("alignment");
    QTest::addColumn<int>("lineLimit"); // 0: none
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    const TextAlignment leading = TextAlignment::leading;
    const QString rightToLeft = QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
    QTest::newRow("one line, wider") << u"Reading"_qs << leading << 0 << 200.0 << 400.0;
    QTest::newRow("one line, narrower") << u"Reading"_qs << leading << 0 << 200.0 << 100.0;
    QTest::newRow("one line, narrowed to its edge")
        << u"Reading"_qs << leading << 0 << 200.0 << shortWidth + 0.5;
    QTest::newRow("one line, narrowed near its edge")
        << u"Reading"_qs << leading << 0 << 200.0 << shortWidth + 20;
    QTest::newRow("one line, narrowed past its edge")
        << u"Reading"_qs << leading << 0 << 200.0 << shortWidth - 3;
    QTest::newRow("one line, unbounded to bounded")
        << u"Reading"_qs << leading << 0 << TextLayout::unbounded << 200.0;
    QTest::newRow("one line, bounded to unbounded")
        << u"Reading"_qs << leading << 0 << 200.0 << TextLayout::unbounded;
    QTest::newRow("one line, centred") << u"Reading"_qs << TextAlignment::center << 0 << 200.0 << 300.0;
    QTest::newRow("one line, trailing") << u"Reading"_qs << TextAlignment::trailing << 0 << 300.0 << 200.0;
    QTest::newRow("right to left, narrower") << rightToLeft << leading << 0 << 300.0 << 150.0;
    QTest::newRow("right to left, wider") << rightToLeft << leading << 0 << 150.0 << 300.0;
    // The rows from here cross between one line, several lines and truncated in both directions,
    // where line breaks found for the old width no longer apply.
    QTest::newRow("wrapped, then on one line") << longText << leading << 0 << 120.0 << 900.0;
    QTest::newRow("one line, then wrapped") << longText << leading << 0 << 900.0 << 120.0;
    QTest::newRow("wrapped, narrower") << longText << leading << 0 << 200.0 << 120.0;
    QTest::newRow("line breaks") << u"one\ntwo"_qs << leading << 0 << 200.0 << 300.0;
    QTest::newRow("truncated, then whole") << longText << leading << 1 << 120.0 << 900.0;
    QTest::newRow("whole, then truncated") << longText << leading << 1 << 900.0 << 120.0;
}

// A layout given a new width measures and draws as one made at that width.
void TestText::newWidthLaysOutAsNew()
{
    QFETCH(QString, text);
    QFETCH(TextAlignment, alignment);
    QFETCH(int, lineLimit);
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    TextStyle style = sized(14);
    style.alignment = alignment;
    if (lineLimit > 0)
        style.lineLimit = lineLimit;
    // Laid out fully at the first width before the change, so anything it keeps from that is put
    // to the test.
    TextLayout changed(text, style, from);
    changed.setWidth(to);
    const TextLayout fresh(text, style, to);
    compareLayouts(changed, fresh);
}

void TestText::newHeightLaysOutAsNew_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineLimit");
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    // An empty text has a line height as well, and it depends on the style, not on the characters.
    const qreal line = TextLayout(QString(), sized(14)).lineHeight();
    QTest::newRow("whole, taller") << longText << 0 << 200.0 << 400.0;
    QTest::newRow("whole, shorter and still whole") << longText << 0 << 400.0 << 4 * line;
    QTest::newRow("whole, then cut") << longText << 0 << 400.0 << 2 * line;
    QTest::newRow("cut, then whole") << longText << 0 << 2 * line << 400.0;
    QTest::newRow("cut, then cut shorter") << longText << 0 << 3 * line << line;
    QTest::newRow("cut by its line limit, taller") << longText << 2 << 400.0 << 800.0;
    QTest::newRow("unbounded, then one line") << longText << 0 << TextLayout::unbounded << line;
    // At a height of 2 no line fits; the row sets no expected outcome of its own, only that the
    // changed and the fresh layout agree.
    QTest::newRow("one line, then lower than a line") << u"Reading"_qs << 0 << 200.0 << 2.0;
}

// A layout given a new height measures and draws as one made at that height.
void TestText::newHeightLaysOutAsNew()
{
    QFETCH(QString, text);
    QFETCH(int, lineLimit);
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    TextStyle style = sized(14);
    if (lineLimit > 0)
        style.lineLimit = lineLimit;
    TextLayout changed(text, style, 200, from);
    changed.setHeight(to);
    const TextLayout fresh(text, style, 200, to);
    compareLayouts(changed, fresh);
}
void TestText::emojiLayoutsAreShared_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emojiFace");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    // Whether the request gives back the very layout made first, not merely an equal one.
    QTest::addColumn<bool>("shared");
    const qreal wide = TextLayout::unbounded;
    QTest::newRow("same emoji, face and box") << u"\U0001F525"_qs << true << 28.0 << wide << wide << true;
    QTest::newRow("other emoji") << u"\U0001F3C3"_qs << true << 28.0 << wide << wide << false;
    QTest::newRow("other size") << u"\U0001F525"_qs << true << 14.0 << wide << wide << false;
    QTest::newRow("other width") << u"\U0001F525"_qs << true << 28.0 << 20.0 << wide << false;
    QTest::newRow("other height") << u"\U0001F525"_qs << true << 28.0 << wide << 10.0 << false;
    // The first layout is asked for in the plain face too in this row, so both requests are alike
    // and still must give two layouts.
    QTest::newRow("same text in a plain face") << u"\U0001F525"_qs << false << 28.0 << wide << wide << false;
}

// A text in the emoji face asked again alike is the layout made before; anything that lays it out otherwise,
// and any text in another face, is laid out anew, as constructing it would.
void TestText::emojiLayoutsAreShared()
{
    QFETCH(QString, text);
    QFETCH(bool, emojiFace);
    QFETCH(qreal, size);
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(bool, shared);
    const std::optional<TextStyle> emoji = emojiStyle(28);
    if (!emoji)
        QSKIP("no colour emoji face on this machine");
    TextStyle style = emojiFace ? *emoji : sized(28);
    // Set after the style is copied, so the size row differs from the first request in nothing but
    // its size.
    style.size = size;
    const auto first = TextLayout::shared(u"\U0001F525"_qs, emojiFace ? *emoji : sized(28));
    const auto again = TextLayout::shared(text, style, width, height);
    // Compares the pointers, not the contents. As first still owns its layout, a new one cannot
    // turn up at the same address and pass for it.
    QCOMPARE(again == first, shared);
    compareLayouts(*again, TextLayout(text, style, width, height));
    // Measuring goes through the same layouts.
    QCOMPARE(ui::measureText(text, style, width), TextLayout(text, style, width).size());
}

// Past the layouts kept, the one used longest ago is laid out again; one asked for meanwhile stays.
void TestText::sharedEmojiLayoutsAreTheLastUsed()
{
    const std::optional<TextStyle> emoji = emojiStyle(20);
    if (!emoji)
        QSKIP("no colour emoji face on this machine");
    // Consecutive code points from U+1F600 on, so each index gives a different text and a layout
    // of its own.
    const auto nth = [](int i) {
        const char32_t emoji = 0x1F600 + char32_t(i);
        return QString::fromUcs4(&emoji, 1);
    };
    // Holds on to the layouts, including those pushed out later; otherwise a new one could be
    // given a freed address and look like the old one.
    QList<std::shared_ptr<const TextLayout>> layouts;
    for (int i = 0; i < TextLayout::keptEmojiLayouts; ++i)
        layouts << TextLayout::shared(nth(i), *emoji);
    // The first is used again, so the second is now the oldest.
    QCOMPARE(TextLayout::shared(nth(0), *emoji), layouts[0]);
    (void)TextLayout::shared(nth(int(TextLayout::keptEmojiLayouts)), *emoji);
    // That request was one more than are kept, so one layout had to go. Had age since creation
    // decided, it would have been this first one.
    QCOMPARE(TextLayout::shared(nth(0), *emoji), layouts[0]);
    // Laying this one out again pushes out the next oldest, at index 2. That is why the last check
    // takes index 3, and why these checks cannot change places.
    QVERIFY(TextLayout::shared(nth(1), *emoji) != layouts[1]);
    QCOMPARE(TextLayout::shared(nth(3), *emoji), layouts[3]);
}


namespace {

QImage drawn(const TextLayout& layout)
{
    // Fixed in size, so images of two layouts can be compared even if the layouts differ. The
    // widest bounded box, 900, fits after the margin of 10, which also keeps ink reaching past the
    // layout's left or top edge in the picture.
    QImage image(1000, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layout.draw(painter, QPointF(10, 10), Qt::black);
    return image;
}

void compareLayouts(const TextLayout& changed, const TextLayout& fresh)
{
    // A failed check leaves this function only: the test counts as failed, but its caller carries
    // on with the next statement.
    QCOMPARE(changed.size(), fresh.size());
    // Must come before the loop, which asks both layouts for the same line numbers.
    QCOMPARE(changed.lineCount(), fresh.lineCount());
    QCOMPARE(changed.isTruncated(), fresh.isTruncated());
    for (int i = 0; i < fresh.lineCount(); ++i)
        QCOMPARE(changed.lineRect(i), fresh.lineRect(i));
    // Catches what equal rectangles can hide, such as other glyphs or an ellipsis in a line of the
    // same size.
    QCOMPARE(drawn(changed), drawn(fresh));
}

} // namespace

// The fit may decline but must not be wrong: the rows marked false are texts it has to leave to
// real shaping, even those that would stand on one line, such as the emoji.
void TestText::oneLineFitVouchesOnlyForOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("vouched");
    QTest::newRow("word") << u"Reading"_qs << true;
    QTest::newRow("kerned pairs") << u"AVAVAVAV To Ty Yo WAVE LT"_qs << true;
    QTest::newRow("contextual forms") << u"-> <= != ffi fl 1/2 :-) x*y"_qs << true;
    QTest::newRow("accents") << u"\u00c7a d\u00e9j\u00e0 \u00e9t\u00e9, \u0141\u00f3d\u017a"_qs << true;
    QTest::newRow("widest glyphs") << QString(40, u'W') << true;
    QTest::newRow("narrowest glyphs") << QString(40, u'i') << true;
    QTest::newRow("spaces around") << u"  spaced  out  "_qs << true;
    QTest::newRow("markup") << u"<b>bold</b> &amp;"_qs << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("line break") << u"one\ntwo"_qs << false;
    QTest::newRow("tab") << u"one\ttwo"_qs << false;
    QTest::newRow("soft hyphen") << u"hy\u00adphen"_qs << false;
    QTest::newRow("right to left") << u"\u05e9\u05dc\u05d5\u05dd"_qs << false;
    QTest::newRow("emoji") << u"Run \U0001F3C3"_qs << false;
    QTest::newRow("combining mark") << u"e\u0301"_qs << false;
    QTest::newRow("Chinese") << u"\u4e2d\u6587"_qs << false;
}

// What it vouches for stands on one line of its height, even in a box no wider than its bound.
void TestText::oneLineFitVouchesOnlyForOneLine()
{
    QFETCH(QString, text);
    QFETCH(bool, vouched);
    // Bold glyphs are wider than regular ones as a rule, so a bound that ignored the weight could
    // pass for one and fail for the other.
    for (const ui::FontWeight weight : {ui::FontWeight::regular, ui::FontWeight::bold}) {
        TextStyle style = sized(12);
        style.weight = weight;
        const ui::OneLineFit fit(style);
        const std::optional<qreal> bound = fit.widthBound(text);
        QCOMPARE(bound.has_value(), vouched);
        if (!bound)
            continue;
        // The tightest box the bound allows; if the text wrapped or was cut here, the bound would
        // be too small.
        const TextLayout shaped(text, style, *bound);
        QCOMPARE(shaped.lineCount(), 1);
        QVERIFY(!shaped.isTruncated());
        QCOMPARE(shaped.size().height(), fit.lineHeight());
        // Strictly less, so the bound leaves some room beyond the shaped text and rounding cannot
        // push the text over it.
        QVERIFY2(shaped.size().width() < *bound,
                 qPrintable(QStringLiteral("%1 of %2").arg(shaped.size().width()).arg(*bound)));
    }
}

void TestText::vouchedTextLaysOutAsShaped_data()
{
    const TextStyle style = sized(14);
    // Taken without a check, which relies on the fit vouching for this plain word. The rows below
    // need the number to stand exactly at the bound and one pixel under it.
    const qreal bound = *ui::OneLineFit(style).widthBound(u"Reading"_qs);
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextAlignment>("alignment");
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    const TextAlignment leading = TextAlignment::leading;
    QTest::newRow("as given") << u"Reading"_qs << leading << 200.0 << 200.0;
    QTest::newRow("at its bound") << u"Reading"_qs << leading << bound << bound;
    QTest::newRow("below its bound") << u"Reading"_qs << leading << bound - 1 << bound - 1;
    QTest::newRow("too narrow for it") << u"Reading"_qs << leading << 20.0 << 20.0;
    QTest::newRow("centred") << u"Reading"_qs << TextAlignment::center << 200.0 << 200.0;
    QTest::newRow("trailing, wider") << u"Reading"_qs << TextAlignment::trailing << 200.0 << 300.0;
    QTest::newRow("wider") << u"Reading"_qs << leading << 200.0 << 400.0;
    QTest::newRow("narrower, still vouched") << u"Reading"_qs << leading << 200.0 << bound;
    QTest::newRow("narrowed past its bound") << u"Reading"_qs << leading << 200.0 << bound - 1;
    QTest::newRow("narrowed to wrap") << u"Reading the notes"_qs << leading << 400.0 << 40.0;
    QTest::newRow("unbounded") << u"Reading"_qs << leading << 200.0 << TextLayout::unbounded;
    // The fit gives no bound for this text, yet a layout made through it must still come out
    // right.
    QTest::newRow("not vouched for") << u"\u05e9\u05dc\u05d5\u05dd"_qs << leading << 200.0 << 100.0;
    QTest::newRow("long, wrapping") << longText << leading << 120.0 << 900.0;
}

// A text laid out unshaped because it certainly stands on one line knows its height at once, and measures
// and draws as one shaped at once, at its width and at any other it is given.
void TestText::vouchedTextLaysOutAsShaped()
{
    QFETCH(QString, text);
    QFETCH(TextAlignment, alignment);
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    TextStyle style = sized(14);
    style.alignment = alignment;
    const ui::OneLineFit fit(style);
    TextLayout vouched(text, from, fit);
    const TextLayout shapedAtOnce(text, style, from);
    // Asked before anything else, while the layout may still be unshaped. Moving the size or line
    // comparisons ahead of it would no longer test the height known at once.
    QCOMPARE(vouched.height(), shapedAtOnce.size().height());
    QCOMPARE(vouched.lineCount(), shapedAtOnce.lineCount());
    QCOMPARE(vouched.lineHeight(), shapedAtOnce.lineHeight());
    vouched.setWidth(to);
    const TextLayout fresh(text, style, to);
    // The height again comes first after the new width, for the case where the text stops fitting
    // on one line, as in the row that goes from 400 to 40.
    QCOMPARE(vouched.height(), fresh.size().height());
    compareLayouts(vouched, fresh);
    // Drawn before anything else shapes it.
    TextLayout drawnFirst(text, to, fit);
    // A second layout is needed since the first has been measured by now. Its size is compared
    // only after drawing, so that drawing is what has to get it shaped.
    QCOMPARE(drawn(drawnFirst), drawn(fresh));
    QCOMPARE(drawnFirst.size(), fresh.size());
}

QTEST_MAIN(TestText)
#include "test_text.moc"
