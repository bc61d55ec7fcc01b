/*
 * Checks how text becomes a colour: characters around the digits are trimmed, the remaining length
 * picks the form (3, 6 or 8 characters), and the leading hex digits are read as one number. Other
 * lengths give a fixed, nearly transparent colour. The rows feed one test function, which compares
 * the whole QColor, alpha included.
 */
#include "platform/color/HexColor.h"

#include <QTest>

using namespace kairu::ui;

class TestHexColor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor white(255, 255, 255, 255);
        // The answer for text of an unusable length; its alpha of 1 in 255 tells it apart from the
        // black that unreadable digits give.
        const QColor almostInvisible(1, 1, 0, 1);

        QTest::newRow("3: white") << "#FFF" << white;
        QTest::newRow("3: black") << "#000" << QColor(0, 0, 0, 255);
        QTest::newRow("3: each digit doubled") << "#f00" << QColor(255, 0, 0, 255);
        QTest::newRow("3: mixed digits") << "#1A9" << QColor(0x11, 0xAA, 0x99, 255);
        QTest::newRow("6: upper case") << "#FFAA00" << QColor(255, 0xAA, 0, 255);
        QTest::newRow("6: lower case, no #") << "ffaa00" << QColor(255, 0xAA, 0, 255);
        QTest::newRow("8: alpha first") << "#80FF0000" << QColor(255, 0, 0, 128);
        QTest::newRow("8: transparent blue") << "#000000ff" << QColor(0, 0, 255, 0);

        QTest::newRow("blanks around") << "  #FFFFFF  " << white;
        QTest::newRow("line breaks around") << "\r\n#FFFFFF\n" << white;
        QTest::newRow("tab and punctuation around") << "\t(#FFFFFF);" << white;
        // Each symbol is a surrogate pair in a QString, so trimming has to remove both halves or
        // the length would be wrong.
        QTest::newRow("symbols outside the BMP around")
            << QString::fromUtf8("\U0001F3A8#FFF\U0001F3A8") << white;

        QTest::newRow("5 characters") << "#12345" << almostInvisible;
        QTest::newRow("7 characters") << "#1234567" << almostInvisible;
        QTest::newRow("9 characters") << "#123456789" << almostInvisible;
        QTest::newRow("empty") << "" << almostInvisible;
        QTest::newRow("# alone") << "#" << almostInvisible;
        QTest::newRow("blanks only") << " \n " << almostInvisible;
        // An inner CR LF is one character, so this is five characters long.
        QTest::newRow("inner line break") << "FF\r\nFF" << almostInvisible;

        QTest::newRow("six letters, no hex digit") << "GHIJKL" << QColor(0, 0, 0, 255);
        // Six characters choose the opaque form, but only "12" is read: the number 0x000012 puts
        // 0x12 into blue, not red.
        QTest::newRow("digits stop at the first non-hex") << "12GH56" << QColor(0, 0, 0x12, 255);
        // Inside the text a blank stays and counts: eight characters, of which "FF" scans.
        QTest::newRow("inner blanks count") << "FF AA 00" << QColor(0, 0, 255, 0);
        // These count as three letters and are not trimmed, so the length is accepted and the
        // value is 0: opaque black.
        QTest::newRow("full-width letters are no hex digits")
            << QString::fromUtf8("ＦＦＦ") << QColor(0, 0, 0, 255);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = colorFromHex(text);
        QCOMPARE(color, expected);
        // Plain RGB, so callers read its channels without a conversion (equal to its RGB form only then).
        QCOMPARE(color.toRgb(), color);
    }
};

QTEST_APPLESS_MAIN(TestHexColor)
#include "test_hexcolor.moc"
