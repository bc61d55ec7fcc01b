/*
 * Checks the palette's colours through pointers to the functions that return them, one colour to a
 * table row. Some tests compare values, light and dark side apart; others compare addresses,
 * because an alias has to return the very object of the colour it stands for, while two
 * look-alikes have to stay separate objects.
 */
#include "app/design/Palette.h"

#include <QTest>

using namespace kairu;

using Member = const ui::NamedColor& (*)();
// The tables hold the function, not the colour, so a row can check both the value and the identity
// of what it returns.
Q_DECLARE_METATYPE(Member)

class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two members are built from brightness, not hex: 0.85 is not 217/255 (#D9D9D9), though it rounds to it.
    void greysByBrightness_data()
    {
        QTest::addColumn<Member>("member");
        QTest::addColumn<double>("lightBrightness");
        QTest::addColumn<double>("darkBrightness");
        QTest::addColumn<QString>("lightHex");
        QTest::addColumn<QString>("darkHex");
        QTest::newRow("DSLightGray") << Member(&DSLightGray) << 0.85 << 0.35 << "#D9D9D9"
                                     << "#595959";
        QTest::newRow("DSMuted") << Member(&DSMuted) << 0.92 << 0.20 << "#EBEBEB"
                                 << "#333333";
    }
    void greysByBrightness()
    {
        QFETCH(Member, member);
        QFETCH(double, lightBrightness);
        QFETCH(double, darkBrightness);
        QFETCH(QString, lightHex);
        QFETCH(QString, darkHex);
        const ui::NamedColor& color = member();
        const QList<std::tuple<QColor, double, QString>> sides{{color.light, lightBrightness, lightHex},
                                                               {color.dark, darkBrightness, darkHex}};
        for (const auto& [side, brightness, hex] : sides) {
            // No saturation means equal red, green and blue, so together with full opacity the
            // brightness describes the whole colour.
            QCOMPARE(side.hsvSaturationF(), 0.0f);
            QCOMPARE(side.alphaF(), 1.0f);
            // The tolerance is wide enough for QColor's 16-bit channels and narrow enough to
            // expose a colour made from hex: 217/255 is 0.85098, about 0.001 away from 0.85. The
            // 0.20 side cannot tell the two apart, as 51/255 is exactly 0.2.
            QVERIFY2(qAbs(side.valueF() - brightness) < 1e-4, qPrintable(QString::number(side.valueF())));
            // QColor::name() writes lower-case digits. For example 0.35 * 255 = 89.25 becomes 89,
            // which is #595959.
            QCOMPARE(side.name(), hex.toLower()); // rounded to 8 bits
        }
    }

    void lookAlikesDiffer()
    {
        // Cards and popovers are a shade lighter than the pure white's dark value.
        QCOMPARE(DSCard().dark.name(), QStringLiteral("#292929"));
        QCOMPARE(DSPureWhite().dark.name(), QStringLiteral("#222222"));
        QCOMPARE(DSCard().light, DSPureWhite().light);
        QVERIFY(DSCard() != DSPureWhite());
        // Equal in value but two objects: the popover colour is not an alias of the card colour.
        QCOMPARE(DSPopover(), DSCard());
        QVERIFY(&DSPopover() != &DSCard());
        QVERIFY(DSLightGray() != DSDuplicateLightGray());
    }

    void fixedMembersAreTheSameInBothAppearances_data()
    {
        QTest::addColumn<Member>("member");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("DSBrightRed") << Member(&DSBrightRed) << true;
        QTest::newRow("DSWhiteOffRed") << Member(&DSWhiteOffRed) << true;
        // The false rows count as well: these colours must differ between light and dark.
        QTest::newRow("DSRed") << Member(&DSRed) << false;
        QTest::newRow("DSGray") << Member(&DSGray) << false;
    }
    void fixedMembersAreTheSameInBothAppearances()
    {
        QFETCH(Member, member);
        QFETCH(bool, fixed);
        QCOMPARE(member().light == member().dark, fixed);
        // Repeated calls return one object; the address comparisons of the alias test rest on
        // this.
        QVERIFY(&member() == &member());
    }

    void aliasesAreTheMemberTheyName_data()
    {
        QTest::addColumn<Member>("alias");
        QTest::addColumn<Member>("member");
        QTest::newRow("DSBackground") << Member(&DSBackground) << Member(&DSWhite);
        QTest::newRow("DSForeground") << Member(&DSForeground) << Member(&DSBlack);
        QTest::newRow("DSCardForeground") << Member(&DSCardForeground) << Member(&DSBlack);
        QTest::newRow("DSPopoverForeground") << Member(&DSPopoverForeground) << Member(&DSBlack);
        QTest::newRow("DSMutedForeground") << Member(&DSMutedForeground) << Member(&DSGray);
        QTest::newRow("DSAccent") << Member(&DSAccent) << Member(&DSExtraLightGray);
        QTest::newRow("DSAccentForeground") << Member(&DSAccentForeground) << Member(&DSGray);
        QTest::newRow("DSBorder") << Member(&DSBorder) << Member(&DSExtraLightGray);
    }
    void aliasesAreTheMemberTheyName()
    {
        QFETCH(Member, alias);
        QFETCH(Member, member);
        // Compares addresses, since a copy with equal values would not be an alias.
        QCOMPARE(&alias(), &member());
    }
};

QTEST_APPLESS_MAIN(TestPalette)
#include "test_palette.moc"
