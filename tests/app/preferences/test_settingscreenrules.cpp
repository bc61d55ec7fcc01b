// The settings screen's rules: stepping through the sidebar's order over the real app state, which pages
// frame themselves, and the footer's name by edition.
#include "app/preferences/SettingScreenRules.h"
#include "app/preferences/types/PreferencesToMap.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/appstate/AppState.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

// Puts the optional into Qt's meta type system, which the data columns and QFETCH use to carry it
// from a _data function to its test. It has to stand before the first column of this type.
Q_DECLARE_METATYPE(std::optional<kairu::PreferenceMenu>)
Q_DECLARE_METATYPE(kairu::AppConstant::Variant)

class TestSettingScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before each data row as well as before plain tests, so a page stored by one
    // row cannot leak into the next.
    void init() { AppStateFixture::clearDefaults(); }

    // The ends are read from the order itself, so adding a row at either end leaves these cases
    // valid. The Session rows name their neighbours instead and pin Profile, Session,
    // SessionNotification as three rows in succession.
    void stepping_data()
    {
        QTest::addColumn<std::optional<PreferenceMenu>>("active");
        QTest::addColumn<bool>("down");
        QTest::addColumn<std::optional<PreferenceMenu>>("expected");
        const PreferenceMenu first = flatSettingMenu().first();
        const PreferenceMenu last = flatSettingMenu().last();
        QTest::newRow("last, down: first") << std::optional(last) << true << std::optional(first);
        QTest::newRow("first, up: last") << std::optional(first) << false << std::optional(last);
        QTest::newRow("first, down: the next row")
            << std::optional(first) << true << std::optional(flatSettingMenu().at(1));
        QTest::newRow("Session, down: the next row, per-profile too")
            << std::optional(PreferenceMenu::Session) << true
            << std::optional(PreferenceMenu::SessionNotification);
        QTest::newRow("Session, up") << std::optional(PreferenceMenu::Session) << false
                                     << std::optional(PreferenceMenu::Profile);
        // A page that the order does not hold has no neighbour, so a step in either direction must
        // leave it open rather than jump to the first or last row.
        QTest::newRow("LiveActivity: outside the order")
            << std::optional(PreferenceMenu::LiveActivity) << true
            << std::optional(PreferenceMenu::LiveActivity);
        QTest::newRow("iOSDistractionBlocker: outside the order")
            << std::optional(PreferenceMenu::iOSDistractionBlocker) << false
            << std::optional(PreferenceMenu::iOSDistractionBlocker);
        QTest::newRow("no page") << std::optional<PreferenceMenu>() << true
                                 << std::optional<PreferenceMenu>();
    }

    // Opens the page, makes one step and reads the result twice: as the settings page and as the
    // main menu's selection, which must agree.
    void stepping()
    {
        QFETCH(std::optional<PreferenceMenu>, active);
        QFETCH(bool, down);
        QFETCH(std::optional<PreferenceMenu>, expected);
        AppStateFixture f;
        AppState& appState = f.make();
        appState.navigateToActiveMenu(MainMenuSelector::Settings(active));
        navigateToNextMenu(appState, down);
        QCOMPARE(appState.settingMenu(), expected);
        QCOMPARE(appState.activeMenu(), MainMenuSelector::Settings(expected));
    }

    // With a guard installed, a step hands its change over as a function and the page stays until
    // that function is run.
    void steppingGoesThroughTheSheetGuard()
    {
        AppStateFixture f;
        AppState& appState = f.make();
        // Chosen before the guard exists, so that the step below is what fills `held`.
        appState.setSettingMenu(PreferenceMenu::General);
        std::function<void()> held;
        appState.setDismissSheetGuard([&held](std::function<void()> change) { held = std::move(change); });
        navigateToNextMenu(appState, true);
        QCOMPARE(appState.settingMenu(), std::optional(PreferenceMenu::General));
        // Shows that the guard was called. Running an empty std::function would throw instead of
        // failing the check.
        QVERIFY(held);
        held();
        // General moves to index 1, which also pins it as the first row of the order.
        QCOMPARE(appState.settingMenu(), std::optional(flatSettingMenu().at(1)));
    }

    void emptyOrderStepsNowhere()
    {
        // The order is passed in here, so the empty case needs no app state. The result is
        // nullopt, not the page that was active.
        QCOMPARE(nextSettingMenu({}, PreferenceMenu::General, true), std::nullopt);
    }

    // The two pages with false draw their own frame; the others listed, and having no page at all,
    // get the common one.
    void framing_data()
    {
        QTest::addColumn<std::optional<PreferenceMenu>>("page");
        QTest::addColumn<bool>("framed");
        QTest::newRow("window tracker") << std::optional(PreferenceMenu::WindowTracker) << false;
        QTest::newRow("profile list") << std::optional(PreferenceMenu::Profile) << false;
        QTest::newRow("general") << std::optional(PreferenceMenu::General) << true;
        QTest::newRow("live activity") << std::optional(PreferenceMenu::LiveActivity) << true;
        QTest::newRow("no page") << std::optional<PreferenceMenu>() << true;
    }

    void framing()
    {
        QFETCH(std::optional<PreferenceMenu>, page);
        QFETCH(bool, framed);
        QCOMPARE(settingPageIsFramed(page), framed);
    }

    // The debug identifier shares the store's name, and an identifier that matches no edition
    // still gives a text, "Unknown", rather than an empty footer.
    void footerName_data()
    {
        QTest::addColumn<QString>("bundleIdentifier");
        QTest::addColumn<QString>("name");
        QTest::newRow("store") << AppConstant::KAIRU_APPSTORE_BUNDLE_ID << u"Kairu"_qs;
        QTest::newRow("direct download") << AppConstant::KAIRU_DIRECT_BUNDLE_ID << u"Kairu Direct"_qs;
        QTest::newRow("debug build, a store edition") << AppConstant::KAIRU_DEBUG_BUNDLE_ID << u"Kairu"_qs;
        QTest::newRow("unrecognised") << u"org.example.other"_qs << u"Unknown"_qs;
    }

    void footerName()
    {
        QFETCH(QString, bundleIdentifier);
        QFETCH(QString, name);
        // Checks two steps in one, from identifier to source and from source to name, so a failure
        // may come from either.
        QCOMPARE(settingFooterName(AppConstant::sourceFor(bundleIdentifier)), name);
    }
};

QTEST_GUILESS_MAIN(TestSettingScreenRules)
#include "test_settingscreenrules.moc"
