/*
 * Checks the text styles for titles, descriptions and onboarding by measuring what they produce:
 * the font actually found, the line positions, the wrapping and the letter spacing. Where a single
 * attribute is in question, a copy of the style with that attribute set to zero is measured as
 * well, and the difference is compared. Colour rows are shared between the title and description
 * tests, and the onboarding tests receive the style functions themselves as test data.
 */
#include "app/design/Palette.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QFontInfo>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;
using ui::TextAlignment;
using ui::TextLayout;
using ui::TextStyle;

// Lets the type travel in a QVariant, which is how Qt Test stores its columns. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ui::NamedColor)
using StyleMaker = TextStyle (*)();
// The alias gives the macro a plain name for the function pointer type, so a table row can name
// the style to build.
Q_DECLARE_METATYPE(StyleMaker)

namespace {

// The two shades differ, so the title test looks for another ink in light than in dark.
const ui::NamedColor red{QColor(0xCC, 0x41, 0x54), QColor(0xC8, 0x2D, 0x42)};
// No colour gives the style's own; a given colour is taken as it is.
void colourRows(const ui::NamedColor& fallback)
{
    QTest::addColumn<std::optional<ui::NamedColor>>("given");
    QTest::addColumn<ui::NamedColor>("expected");
    // An empty optional stands for a caller that names no colour; the expected value is then the
    // fallback passed in.
    QTest::newRow("no colour") << std::optional<ui::NamedColor>() << fallback;
    QTest::newRow("red") << std::optional(red) << red;
}

// Long enough to need at least three lines in the box of 170 used below.
const QString longTitle = QStringLiteral("Make every focus session count, one calm block at a time");

} // namespace

class TestTextStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void titleStyle_data();
    void titleStyle();
    void descriptionHasTwoPixelsBetweenLines_data();
    void descriptionHasTwoPixelsBetweenLines();
    void onboardingTitlesWrapInANarrowBox_data();
    void onboardingTitlesWrapInANarrowBox();
    void onlyOnboardingTitlesAreTighter_data();
    void onlyOnboardingTitlesAreTighter();
};

void TestTextStyles::titleStyle_data()
{
    colourRows(DSBlack());
}

void TestTextStyles::titleStyle()
{
    QFETCH(std::optional<ui::NamedColor>, given);
    QFETCH(ui::NamedColor, expected);
    // Qualified, because the test slot of the same name hides the function inside the class.
    const TextStyle style = kairu::titleStyle(given);
    // QFontInfo describes the font that was really matched, not the one asked for, so a missing
    // Inter would show up here as another family.
    const QFontInfo font(style.font());
    QCOMPARE(font.family(), QStringLiteral("Inter"));
    QCOMPARE(font.pixelSize(), 21);
    QCOMPARE(font.weight(), 400);
    QCOMPARE(style.color, expected);

    ui::Text heading(QStringLiteral("Categories"), style);
    // No layout sizes this widget, so it is given its own size hint, which must come to one line
    // height rounded up.
    heading.resize(heading.sizeHint());
    QCOMPARE(heading.height(), int(std::ceil(TextLayout(QStringLiteral("Categories"), style).lineHeight())));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = grabView(heading, appearance);
        const QColor ink = expected.resolved(appearance == Appearance::dark);
        QVERIFY2(findColor(image, image.rect(), ink, 3), qPrintable(ink.name()));
        saveScreenshot(heading, QStringLiteral("title-") + QString::fromLatin1(QTest::currentDataTag()));
    }
}

void TestTextStyles::descriptionHasTwoPixelsBetweenLines_data()
{
    colourRows(DSGray());
}

void TestTextStyles::descriptionHasTwoPixelsBetweenLines()
{
    QFETCH(std::optional<ui::NamedColor>, given);
    QFETCH(ui::NamedColor, expected);
    const TextStyle style = descriptionStyle(given);
    QCOMPARE(style.color, expected);
    QCOMPARE(QFontInfo(style.font()).pixelSize(), 12);
    const QString threeLines =
        QStringLiteral("Breaks keep you fresh.\nNotes keep you honest.\nStreaks keep you going.");
    const TextLayout description(threeLines, style);
    // The same style without line spacing is the baseline. Three lines have two gaps, so the
    // heights differ by 2 * 2 = 4; a difference of 6 would mean spacing was also added after the
    // last line.
    TextStyle tight = style;
    tight.lineSpacing = 0;
    QCOMPARE(description.lineCount(), 3);
    QCOMPARE(description.size().height() - TextLayout(threeLines, tight).size().height(), 4.0);
    QCOMPARE(description.lineRect(1).top() - description.lineRect(0).bottom(), 2.0);
    QCOMPARE(description.lineRect(2).top() - description.lineRect(1).bottom(), 2.0);
}

void TestTextStyles::onboardingTitlesWrapInANarrowBox_data()
{
    QTest::addColumn<StyleMaker>("makeStyle");
    // The part of a line's free room that lies to its left: 0.5 centres the line, 0 starts it at
    // the left edge.
    QTest::addColumn<qreal>("share"); // of the free room left of each line
    QTest::newRow("introduction title, centred") << &onboardingTitleStyle << 0.5;
    QTest::newRow("introduction subtitle, centred") << &onboardingSubtitleStyle << 0.5;
    QTest::newRow("survey title, the container's alignment") << &onboardingSurveyTitleStyle << 0.0;
    QTest::newRow("survey subtitle, the container's alignment") << &onboardingSurveySubtitleStyle << 0.0;
}

void TestTextStyles::onboardingTitlesWrapInANarrowBox()
{
    QFETCH(StyleMaker, makeStyle);
    QFETCH(qreal, share);
    const TextStyle style = makeStyle();
    QWidget box;
    auto* column = new QVBoxLayout(&box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new ui::Text(longTitle, style);
    column->addWidget(title);
    column->addStretch();
    box.setFixedWidth(170);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The layouts settle on the event loop; then the text has every line it needs.
    QTRY_VERIFY(title->height() >= TextLayout(longTitle, style, title->width()).size().height());

    // Laid out within the height the widget really got, so the truncation check shows whether that
    // height is enough.
    const TextLayout shown(longTitle, style, title->width(), title->height());
    QVERIFY(shown.lineCount() >= 3);
    QVERIFY(!shown.isTruncated());
    for (int i = 0; i < shown.lineCount(); ++i) {
        const QRectF line = shown.lineRect(i);
        QVERIFY(line.right() <= title->width() + 0.5);
        // In a title 170 wide, a line of 130 leaves 40 free and must start at 20 with a share of
        // 0.5, or at 0 with a share of 0.
        QVERIFY(qAbs(line.left() - share * (title->width() - line.width())) < 0.05);
    }
    // The file name is the row's tag up to its first comma, such as "introduction title".
    saveScreenshot(box, QString::fromLatin1(QTest::currentDataTag()).section(u',', 0, 0));
}

void TestTextStyles::onlyOnboardingTitlesAreTighter_data()
{
    QTest::addColumn<StyleMaker>("makeStyle");
    QTest::addColumn<qreal>("tracking");
    QTest::newRow("introduction title") << &onboardingTitleStyle << -0.6;
    QTest::newRow("survey title") << &onboardingSurveyTitleStyle << -0.6;
    QTest::newRow("introduction subtitle") << &onboardingSubtitleStyle << 0.0;
    QTest::newRow("survey subtitle") << &onboardingSurveySubtitleStyle << 0.0;
}

void TestTextStyles::onlyOnboardingTitlesAreTighter()
{
    QFETCH(StyleMaker, makeStyle);
    QFETCH(qreal, tracking);
    const QString word = QStringLiteral("Welcome");
    const TextStyle style = makeStyle();
    TextStyle untracked = style;
    untracked.tracking = 0;
    // Tracking counts once per letter, the last included: "Welcome" has 7, so -0.6 makes it 4.2
    // narrower. Counting only the 6 gaps would give 3.6, well outside the tolerance of 0.1.
    const qreal difference = ui::measureText(word, style).width() - ui::measureText(word, untracked).width();
    QVERIFY2(qAbs(difference - tracking * word.size()) < 0.1, qPrintable(QString::number(difference)));
}

QTEST_MAIN(TestTextStyles)
#include "test_textstyles.moc"
