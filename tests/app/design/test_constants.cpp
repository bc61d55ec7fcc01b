/*
 * Checks the shared layout numbers, the list separator and the program's two outside links. The
 * links are tested at two levels: the functions that turn a setting into a link get their values
 * from rows, while the functions without arguments take theirs from the environment. For the
 * second level the file has its own main(), which sets a variable before the tests run.
 */
#include "app/design/Constant.h"
#include "app/design/SharedSpace.h"

#include <QTest>

using namespace kairu;

class TestConstants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Step sN is 4 × N and sN_5 two points more; only s32 breaks the rule.
    void spacingScale_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<qreal>("step");
        using namespace SHARED_SPACE;
        // Each pair holds a constant and the number in its name, with _5 read as a half: s2_5
        // stands beside 2.5 and must be 4 × 2.5 = 10. s32 is left out as the exception. A new step
        // has to be added by hand to be checked.
        const QList<std::pair<qreal, qreal>> scale{
            {s0, 0},   {s0_5, 0.5}, {s1, 1},   {s1_5, 1.5}, {s2, 2},   {s2_5, 2.5}, {s3, 3},   {s4, 4},
            {s5, 5},   {s6, 6},     {s7, 7},   {s8, 8},     {s9, 9},   {s10, 10},   {s11, 11}, {s12, 12},
            {s14, 14}, {s16, 16},   {s20, 20}, {s24, 24},   {s28, 28}, {s36, 36},   {s40, 40}, {s48, 48},
            {s52, 52}, {s56, 56},   {s60, 60}, {s64, 64},   {s72, 72}, {s80, 80},   {s96, 96}};
        // %g drops trailing zeros, so the rows appear as s4 and s2.5 in the test output.
        for (const auto& [value, step] : scale)
            QTest::addRow("s%g", step) << value << step;
    }
    void spacingScale()
    {
        QFETCH(qreal, value);
        QFETCH(qreal, step);
        QCOMPARE(value, 4 * step);
    }

    void fontScaleFromLargestToSmallest()
    {
        using namespace CONSTANT::FONT_SIZE;
        const QList<qreal> scale{XXXXXXL, XXXXXL, XXXXL, XXXL, XXL, XL, LG, BASE, SM, XS, XXS, XXXS, XXXXS};
        // Comparing each size with its left neighbour proves the whole order. The comparison is
        // strict, so two equal sizes fail; the printed number is the position of the right one.
        for (qsizetype i = 1; i < scale.size(); ++i)
            QVERIFY2(scale[i] < scale[i - 1], qPrintable(QString::number(i)));
    }

    // With a radius of half the height the ends become half circles, so a change to one value
    // needs the other changed too.
    void buttonIsACapsule() { QCOMPARE(CONSTANT::BUTTON::CORNER_RADIUS * 2, CONSTANT::BUTTON::HEIGHT); }

    // Addresses are compared, so the name has to refer to the engine's own object; a copy with an
    // equal value would fail.
    void tickIsTheEngines() { QCOMPARE(&CONSTANT::TIMER_REFRESH_RATE, &CountdownTimer::TIMER_REFRESH_RATE); }

    // The separator is the three characters }|{ together. A text holding just a part of it stays
    // in one piece, so a title with a bar is not cut.
    void separatorMatchedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("once") << "Write}|{Read" << QStringList{"Write", "Read"};
        QTest::newRow("a bar alone") << "Write|Read" << QStringList{"Write|Read"};
        QTest::newRow("braces alone") << "a}{b" << QStringList{"a}{b"};
    }
    void separatorMatchedWhole()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(text.split(CONSTANT::arrSeparator), parts);
    }

    void linksFromSettings_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<std::optional<QString>>("setting");
        QTest::addColumn<QString>("expected"); // empty: no link
        QTest::newRow("web: not set") << false << std::optional<QString>() << "";
        QTest::newRow("web: https") << false << std::optional<QString>("https://chat.example.org/invite/x")
                                    << "https://chat.example.org/invite/x";
        // QUrl lowers the scheme when it parses, so the expected text has it in small letters.
        QTest::newRow("web: scheme in capitals")
            << false << std::optional<QString>("HTTPS://chat.example.org/x") << "https://chat.example.org/x";
        QTest::newRow("web: a mail link") << false << std::optional<QString>("mailto:help@example.org") << "";
        QTest::newRow("web: a script") << false << std::optional<QString>("javascript:alert(1)") << "";
        // The scheme is right but no host follows, so checking the scheme alone would not be
        // enough.
        QTest::newRow("web: no host") << false << std::optional<QString>("https://") << "";
        QTest::newRow("web: a bare host") << false << std::optional<QString>("chat.example.org") << "";
        QTest::newRow("mail: not set") << true << std::optional<QString>() << "";
        QTest::newRow("mail: mailto")
            << true << std::optional<QString>("mailto:help@example.org") << "mailto:help@example.org";
        QTest::newRow("mail: bare address") << true << std::optional<QString>("help@example.org") << "";
        QTest::newRow("mail: no address") << true << std::optional<QString>("mailto:") << "";
        // The text contains an @ but has the wrong scheme, so looking for that sign would not be
        // enough either.
        QTest::newRow("mail: a web link")
            << true << std::optional<QString>("https://example.org/@help") << "";
    }
    void linksFromSettings()
    {
        QFETCH(bool, mail);
        QFETCH(std::optional<QString>, setting);
        QFETCH(QString, expected);
        const QUrl url = mail ? supportMailLinkFromSetting(setting) : communityLinkFromSetting(setting);
        QCOMPARE(url.toString(), expected);
    }

    // The build names no address of its own; each link comes from its build setting (here its override).
    void linksOfThisBuild()
    {
        // A precondition: with this variable set, the empty link expected next would not hold.
        QVERIFY(qEnvironmentVariableIsEmpty("KAIRU_MAIL_TO_URL"));
        QCOMPARE(mailToURL(), QUrl());
        // The same text that main() puts into the environment; change both together.
        QCOMPARE(CONSTANT::TL_WEB_URL(), QUrl(QStringLiteral("https://chat.example.org/invite")));
    }
};

// Written out instead of using a QTEST_ macro so that the variable is set before the test object
// exists. No application object is created.
int main(int argc, char** argv)
{
    // Read once per process, so set before the first read.
    qputenv("KAIRU_TL_WEB_URL", "https://chat.example.org/invite");
    TestConstants test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_constants.moc"
