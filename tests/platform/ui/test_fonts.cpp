/*
 * Checks that the fonts the program asks for are the ones it really gets: family, weight and pixel
 * size of the text faces, their exact text widths, equal digit cells, and the colour emoji face.
 * The shared view test setup runs once before all tests, and they build on the fonts it leaves in
 * place. Faces are judged through QFontInfo and measured widths, because a QFont only repeats what
 * was requested even when another font is substituted.
 */
#include "platform/ui/EmojiFont.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>

using namespace kairu;
using ui::FontDesign;
using ui::FontWeight;

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void bundledFacesResolve_data();
    void bundledFacesResolve();
    void applicationFontIsInter();
    void measuresTheSameOnEveryMachine_data();
    void measuresTheSameOnEveryMachine();
    void monospacedDigitsShareOneCell_data();
    void monospacedDigitsShareOneCell();
    void colourEmojiFaceIsRegisteredByPath();
};

void TestFonts::bundledFacesResolve_data()
{
    QTest::addColumn<FontWeight>("weight");
    QTest::addColumn<FontDesign>("design");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("cssWeight");
    // Qt Test stores a plain string literal as a QString, which is why "Inter" fits the QString
    // column.
    QTest::newRow("regular") << FontWeight::regular << FontDesign::default_ << "Inter" << 400;
    QTest::newRow("medium") << FontWeight::medium << FontDesign::default_ << "Inter" << 500;
    QTest::newRow("semibold") << FontWeight::semibold << FontDesign::default_ << "Inter" << 600;
    QTest::newRow("bold") << FontWeight::bold << FontDesign::default_ << "Inter" << 700;
    QTest::newRow("heavy") << FontWeight::heavy << FontDesign::default_ << "Inter" << 800;
    QTest::newRow("mono regular") << FontWeight::regular << FontDesign::monospaced << "JetBrains Mono" << 400;
    QTest::newRow("mono medium") << FontWeight::medium << FontDesign::monospaced << "JetBrains Mono" << 500;
    QTest::newRow("mono bold") << FontWeight::bold << FontDesign::monospaced << "JetBrains Mono" << 700;
}

void TestFonts::bundledFacesResolve()
{
    QFETCH(FontWeight, weight);
    QFETCH(FontDesign, design);
    QFETCH(QString, family);
    QFETCH(int, cssWeight);
    const QFont font = ui::Fonts::font(15, weight, design);
    // QFontInfo describes the font that was matched, so a fallback face shows up here as a
    // different family or weight.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.weight(), cssWeight);
    QCOMPARE(info.pixelSize(), 15);
}

void TestFonts::applicationFontIsInter()
{
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Inter"));
}

void TestFonts::measuresTheSameOnEveryMachine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontWeight>("weight");
    QTest::addColumn<FontDesign>("design");
    // Qt Test checks the type of each value against its column, so widths must stay floating-point
    // literals: a bare 133 would be an int and abort the run.
    QTest::addColumn<qreal>("width");
    // Widths of the bundled faces at 20 px, unhinted: a system font or hinting would change them.
    QTest::newRow("regular") << "Focus session" << FontWeight::regular << FontDesign::default_ << 133.0313;
    QTest::newRow("bold") << "Focus session" << FontWeight::bold << FontDesign::default_ << 138.9375;
    QTest::newRow("mono") << "Focus session" << FontWeight::regular << FontDesign::monospaced << 155.7969;
}

void TestFonts::measuresTheSameOnEveryMachine()
{
    QFETCH(QString, text);
    QFETCH(FontWeight, weight);
    QFETCH(FontDesign, design);
    QFETCH(qreal, width);
    const qreal measured = QFontMetricsF(ui::Fonts::font(20, weight, design)).horizontalAdvance(text);
    // The listed widths are rounded to four decimals, hence a tolerance instead of equality. On
    // failure the measured width is printed with the same four decimals, ready to compare with the
    // table.
    QVERIFY2(qAbs(measured - width) < 0.01, qPrintable(QString::number(measured, 'f', 4)));
}

void TestFonts::monospacedDigitsShareOneCell_data()
{
    QTest::addColumn<FontDesign>("design");
    QTest::addColumn<FontWeight>("weight");
    QTest::newRow("inter regular") << FontDesign::default_ << FontWeight::regular;
    QTest::newRow("inter bold") << FontDesign::default_ << FontWeight::bold;
    QTest::newRow("mono") << FontDesign::monospaced << FontWeight::medium;
}

void TestFonts::monospacedDigitsShareOneCell()
{
    QFETCH(FontDesign, design);
    QFETCH(FontWeight, weight);
    ui::TextStyle style;
    style.size = 50;
    style.design = design;
    style.weight = weight;
    style.monospacedDigits = true;
    // The width of "00:00" is the reference. Every string compared with it has four digits and one
    // colon, so the widths agree only if all digits take up the same room.
    const qreal zeros = ui::measureText(QStringLiteral("00:00"), style).width();
    QCOMPARE(ui::measureText(QStringLiteral("11:11"), style).width(), zeros);
    QCOMPARE(ui::measureText(QStringLiteral("47:38"), style).width(), zeros);
    // With the cells off, Inter's narrow 1 must make "11:11" strictly narrower, which proves that
    // the equality above came from the setting. The monospaced design is left out, as its digits
    // are equally wide anyway and the strict comparison would fail.
    style.monospacedDigits = false;
    if (design ==
        FontDesign::default_) // Inter's own digits are proportional: the cells are what makes them even
        QVERIFY(ui::measureText(QStringLiteral("11:11"), style).width() < zeros);
    style.monospacedDigits = true;
    // Tracking changes the total width, so the earlier reference no longer applies and "00:00" is
    // measured again. Both strings have five characters and must be tightened by the same amount.
    style.tracking = -1;
    QCOMPARE(ui::measureText(QStringLiteral("11:11"), style).width(),
             ui::measureText(QStringLiteral("00:00"), style).width());
}

void TestFonts::colourEmojiFaceIsRegisteredByPath()
{
    const std::optional<QString> family = ui::EmojiFont::family();
    // QVERIFY2 leaves the test when there is no family, so the optional is dereferenced further
    // down only when it holds a value.
    QVERIFY2(family, "fonts-noto-color-emoji is not installed");
    const QFont font = ui::EmojiFont::font(27);
    QCOMPARE(QFontInfo(font).family(), *family);
    QCOMPARE(QFontInfo(font).pixelSize(), 27);
    // A file that cannot be read gives no family and says so.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("could not register .*missing\\.ttf")));
    // The expected warning has to be announced before this call. Qt Test also fails the test if
    // the announced message never arrives, so both the empty result and the warning are checked.
    QVERIFY(!ui::EmojiFont::registerFile(QStringLiteral("/nonexistent/missing.ttf")));
}

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
