/*
 * Checks links in both directions: which screen of the app a URL leads to, and which URL the
 * generator writes for a screen. Typed paths and generated links alike go through destinationOf(),
 * which parses them under one fixed set of rules. The tables hold accepted paths next to near
 * misses that must lead nowhere. The generator's root is state shared by the whole program, so the
 * test that replaces it puts the old one back.
 */
#include "app/automation/types/MenuPathNormalization.h"
#include "app/automation/types/URLSchemeGenerator.h"
#include "app/automation/types/URLSchemeRequest.h"

#include <QTest>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::MainMenuSelector)

namespace {

const URLSchemeRules rules{QStringLiteral("kairu"), {}};

// Gives nothing both for a URL that doesn't parse and for one that asks for something other than
// navigation, so an expected "none" doesn't tell the two apart.
std::optional<MainMenuSelector> destinationOf(const QUrl& url)
{
    const auto request = URLSchemeRequest::parse(url, rules);
    if (!request || request->intent != URLSchemeRequest::Intent::navigate)
        return std::nullopt;
    return request->destination;
}

} // namespace

class TestURLSchemeDestinations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Paths must match whole and in one spelling. Most refused rows are one small step from an
    // accepted one, such as an extra slash, a deeper level or a number just out of range.
    void destinations_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<MainMenuSelector>>("expected");
        const auto none = std::optional<MainMenuSelector>();
        QTest::newRow("main") << "/main" << std::optional(MainMenuSelector::Main());
        QTest::newRow("calendar") << "/calendar" << std::optional(MainMenuSelector::Calendar());
        QTest::newRow("scratchpad") << "/scratchpad" << std::optional(MainMenuSelector::Scratchpad());
        QTest::newRow("account") << "/account" << std::optional(MainMenuSelector::Account());
        QTest::newRow("more") << "/more" << std::optional(MainMenuSelector::More());
        QTest::newRow("tutorial") << "/tutorial" << std::optional(MainMenuSelector::Tutorial());
        // Without a page, settings open at General.
        QTest::newRow("settings") << "/settings"
                                  << std::optional(MainMenuSelector::Settings(PreferenceMenu::General));
        QTest::newRow("keyboard shortcut page")
            << "/settings/keyboard-shortcut"
            << std::optional(MainMenuSelector::Settings(PreferenceMenu::KeyboardShortcut));
        // A run of capitals stays together up to the one that starts the next word:
        // iOSDistractionBlocker splits into i, OS, Distraction and Blocker.
        QTest::newRow("page with a run of capitals")
            << "/settings/i-os-distraction-blocker"
            << std::optional(MainMenuSelector::Settings(PreferenceMenu::iOSDistractionBlocker));
        // Only the kebab form is accepted; words run together or in camel case are refused, not
        // corrected.
        QTest::newRow("page in one piece") << "/settings/applescript" << none;
        QTest::newRow("page in camel case") << "/settings/SlackBlocker" << none;
        QTest::newRow("unknown page") << "/settings/nope" << none;
        QTest::newRow("settings too deep") << "/settings/slack-blocker/x" << none;
        QTest::newRow("analytics") << "/analytics" << std::optional(MainMenuSelector::Analytics());
        QTest::newRow("analytics day")
            << "/analytics/day" << std::optional(MainMenuSelector::Analytics(AnalyticsDateRange::daily()));
        // The number of days runs from 1 to 3650 with both ends included; 0 and 3651 below are the
        // first values outside.
        QTest::newRow("custom 1") << "/analytics/custom/1"
                                  << std::optional(
                                         MainMenuSelector::Analytics(AnalyticsDateRange::custom(1)));
        QTest::newRow("custom 3650") << "/analytics/custom/3650"
                                     << std::optional(
                                            MainMenuSelector::Analytics(AnalyticsDateRange::custom(3650)));
        QTest::newRow("custom 0") << "/analytics/custom/0" << none;
        QTest::newRow("custom 3651") << "/analytics/custom/3651" << none;
        QTest::newRow("custom negative") << "/analytics/custom/-7" << none;
        // 7 would be in range, but a leading zero is refused, so a number of days has a single
        // spelling.
        QTest::newRow("custom leading zero") << "/analytics/custom/07" << none;
        // Twenty digits don't fit in 64 bits; the link must be refused, not wrapped to some number
        // in range.
        QTest::newRow("custom huge") << "/analytics/custom/99999999999999999999" << none;
        QTest::newRow("custom without days") << "/analytics/custom" << none;
        QTest::newRow("unknown period") << "/analytics/year" << none;
        // The first part of the path has to equal "settings"; containing it is not enough.
        QTest::newRow("name containing settings") << "/user-settings" << none;
        QTest::newRow("name containing analytics") << "/my-analytics" << none;
        QTest::newRow("trailing slash") << "/main/" << none;
        QTest::newRow("double slash") << "//main" << none;
        // %2F is decoded before the path is split, so this reads as /settings/slack-blocker.
        QTest::newRow("encoded slash decodes")
            << "/settings%2Fslack-blocker"
            << std::optional(MainMenuSelector::Settings(PreferenceMenu::SlackBlocker));
    }
    void destinations()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<MainMenuSelector>, expected);
        QCOMPARE(destinationOf(QUrl(u"kairu://" + path)), expected);
    }

    // Every page of the settings screen can be reached, by the kebab form of its name.
    void everySettingsPageReachable()
    {
        // Goes through the enum itself, so a page added later is covered without a new row.
        for (const auto page : enumAllCases<PreferenceMenu>()) {
            const QUrl url(u"kairu:///settings/" + camelCaseToKebabCase(toString(page)));
            QCOMPARE(destinationOf(url), std::optional(MainMenuSelector::Settings(page)));
        }
    }

    // The link text is written out by hand, so a change made to the generator and the parser alike
    // still fails here.
    void generatedLinks_data()
    {
        using Variant = URLSchemeGenerator::URLSchemeAnalyticsVariant;
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MainMenuSelector>("destination");
        QTest::newRow("main") << URLSchemeGenerator::toMainScreen() << "kairu:///main"
                              << MainMenuSelector::Main();
        QTest::newRow("week") << URLSchemeGenerator::toAnalyticsScreen(Variant::week())
                              << "kairu:///analytics/week"
                              << MainMenuSelector::Analytics(AnalyticsDateRange::weekly());
        QTest::newRow("month") << URLSchemeGenerator::toAnalyticsScreen(Variant::month())
                               << "kairu:///analytics/month"
                               << MainMenuSelector::Analytics(AnalyticsDateRange::monthly());
        QTest::newRow("28 days") << URLSchemeGenerator::toAnalyticsScreen(Variant::custom(28))
                                 << "kairu:///analytics/custom/28"
                                 << MainMenuSelector::Analytics(AnalyticsDateRange::custom(28));
    }
    // The links the widgets use open the screen they name.
    void generatedLinks()
    {
        QFETCH(QUrl, link);
        QFETCH(QString, text);
        QFETCH(MainMenuSelector, destination);
        QCOMPARE(link.toString(), text);
        const auto reached = destinationOf(link);
        // Ends the test before the empty optional is dereferenced below.
        QVERIFY(reached);
        QCOMPARE(*reached, destination);
        // Both sides must have a range or both lack one, so the check of the days can read both
        // after testing one.
        QCOMPARE(reached->analyticsDateRange().has_value(), destination.analyticsDateRange().has_value());
        if (reached->analyticsDateRange())
            QCOMPARE(reached->analyticsDateRange()->days(), destination.analyticsDateRange()->days());
    }

    void rootCanBeReplaced()
    {
        const QString before = URLSchemeGenerator::ROOT_URL();
        QCOMPARE(before, QStringLiteral("kairu://"));
        URLSchemeGenerator::setROOT_URL(QStringLiteral("kairu-test://"));
        // The root ends in two slashes and the path begins with one, which makes the three in the
        // result.
        QCOMPARE(URLSchemeGenerator::toMainScreen().toString(), QStringLiteral("kairu-test:///main"));
        URLSchemeGenerator::setROOT_URL(before);
    }
};

// Nothing here needs a screen, so the test runs on a plain core application.
QTEST_GUILESS_MAIN(TestURLSchemeDestinations)
#include "test_urlschemedestinations.moc"
