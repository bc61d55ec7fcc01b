/*
 * Checks how category colours are derived: from a number by getColorByIndex, and from a palette
 * name by the picker's grid and ColorHash. The index path cycles through eight colour families and
 * leaves out pink, while the grid offers pink as its last row. Expected index colours are written
 * as hex texts, so a change in those palette entries shows up here.
 */
#include "app/design/ColorWeight.h"
#include "app/design/SettingColorMap.h"
#include "app/model/project/ColorHash.h"
#include "app/model/project/SettingColorTheme.h"

#include <QTest>
#include <limits>

using namespace kairu;

class TestCategoryColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorByIndex_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<ColorWeight>("weight");
        QTest::addColumn<QString>("hex");
        QTest::newRow("first") << qint64(0) << ColorWeight::w500 << "#f05252";              // red500
        QTest::newRow("last family chosen") << qint64(7) << ColorWeight::w500 << "#9061f9"; // purple500
        QTest::newRow("8 wraps to red, never pink") << qint64(8) << ColorWeight::w500 << "#f05252";
        QTest::newRow("15") << qint64(15) << ColorWeight::w600 << "#7e3af2";        // purple600
        QTest::newRow("weight 50") << qint64(4) << ColorWeight::w50 << "#edfafa";   // teal50
        QTest::newRow("weight 900") << qint64(5) << ColorWeight::w900 << "#233876"; // blue900
        // The absolute value is 1, so this gives the second family. In C++ -1 % 8 is -1, which is
        // no valid position.
        QTest::newRow("negative counts as its absolute value")
            << qint64(-1) << ColorWeight::w600 << "#d03801";
        QTest::newRow("-8") << qint64(-8) << ColorWeight::w600 << "#e02424";
        QTest::newRow("largest index")
            << std::numeric_limits<qint64>::max() << ColorWeight::w500 << "#9061f9"; // 7 modulo 8
        // The absolute value is 2^63, one more than a qint64 can hold, so plain negation would
        // overflow. 2^63 modulo 8 is 0, the red family.
        QTest::newRow("smallest index") << std::numeric_limits<qint64>::min() << ColorWeight::w500
                                        << "#f05252"; // its absolute value is a multiple of 8
    }
    void colorByIndex()
    {
        QFETCH(qint64, index);
        QFETCH(ColorWeight, weight);
        QFETCH(QString, hex);
        QCOMPARE(getColorByIndex(index, weight), cachedColorByHex(hex));
    }

    void noIndexGivesPink()
    {
        // Holds the light variants of the grid's last row, the pink one, as hex names.
        QSet<QString> pinks;
        for (const QString& name : settingColorMap().last())
            pinks.insert(settingColorTheme(name)->light.name());
        // From -20 to 19 the index passes through the cycle of eight more than twice on each side
        // of zero.
        for (qint64 index = -20; index < 20; ++index)
            for (const ColorWeight weight : enumAllCases<ColorWeight>())
                QVERIFY(!pinks.contains(getColorByIndex(index, weight).light.name()));
    }

    // The text form is the bare number, 50 going out and 900 coming in; the enumerator's spelling
    // w500 is refused with std::nullopt.
    void weightTexts()
    {
        QCOMPARE(enumAllCases<ColorWeight>().size(), 10);
        QCOMPARE(toString(ColorWeight::w50), QStringLiteral("50"));
        QVERIFY(ColorWeightFromString(u"w500") == std::nullopt);
        QVERIFY(ColorWeightFromString(u"900") == ColorWeight::w900);
    }

    void pickerGrid()
    {
        const QList<QStringList>& grid = settingColorMap();
        QCOMPARE(grid.size(), 9);
        QCOMPARE(grid.first(), (QStringList{"red400", "red500", "red600", "red700", "red800", "red900"}));
        QCOMPARE(grid.last().first(), QStringLiteral("pink400"));
        // The grid must be a full rectangle, so a row with a missing or extra shade fails here.
        for (const QStringList& row : grid) {
            QCOMPARE(row.size(), 6);
            for (const QString& name : row) {
                QVERIFY2(!name.startsWith(u"gray"), qPrintable(name));
                // A picked name is stored as a palette colour and draws in the swatch's colour.
                const ColorHash picked = ColorHash::fromRawValue(name);
                QCOMPARE(picked.rawValue(), name);
                QCOMPARE(picked.color(), *settingColorTheme(name));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestCategoryColors)
#include "test_categorycolors.moc"
