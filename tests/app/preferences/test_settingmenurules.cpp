// The sidebar's rules: the tint of each row down a section, which rows warn of a missing permission, and
// where a click leads, over the real app state and profile list.
#include "app/model/project/SettingColorTheme.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/preferences/SettingMenuRules.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "platform/calendarstore/StoreRecords.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

// Runs the free functions behind the settings sidebar on table rows and nested loops, and compares
// their answers with expectations written out here. The tint and badge tests are plain calls with
// no state. The two navigation tests build an AppState around a SettingModelContainer, arrange
// what is already selected or open, call navigateTo, and then read back the selected page, the
// sheet and the nested sheet. The metatype declarations let optionals of the two page enums serve
// as test data columns.
Q_DECLARE_METATYPE(kairu::PreferenceMenu)
Q_DECLARE_METATYPE(std::optional<kairu::PreferenceMenu>)
Q_DECLARE_METATYPE(std::optional<kairu::SettingProfileDetailMenu>)

namespace {

// Writes an absent page as "-", so QCOMPARE works on plain strings and a failure reads as General
// against - instead of two opaque optionals.
QString pageText(const std::optional<PreferenceMenu>& page)
{
    return page ? toString(*page) : u"-"_qs;
}

} // namespace

class TestSettingMenuRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well as before each test function, so a setting saved by one
    // row cannot reach the next.
    void init() { AppStateFixture::clearDefaults(); }
    void tintDarkensDownTheSection_data();
    void tintDarkensDownTheSection();
    void badgeForMissingPermission();
    void navigateTo_data();
    void navigateTo();
    void profilePageOverAnOpenSheetNests();
};

// The expected shade is 400 plus 100 for each step down: index 0 gives 400, index 3 gives 700.
void TestSettingMenuRules::tintDarkensDownTheSection_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("inPalette");
    QTest::newRow("first row") << u"blue"_qs << 0 << u"blue400"_qs << true;
    QTest::newRow("second row") << u"blue"_qs << 1 << u"blue500"_qs << true;
    QTest::newRow("third row") << u"indigo"_qs << 2 << u"indigo600"_qs << true;
    QTest::newRow("fourth row") << u"purple"_qs << 3 << u"purple700"_qs << true;
    QTest::newRow("fifth row") << u"pink"_qs << 4 << u"pink800"_qs << true;
    QTest::newRow("sixth row") << u"orange"_qs << 5 << u"orange900"_qs << true;
    // The key has no upper bound here: index 6 still spells blue1000. The palette has no such
    // entry, so only the tint falls back.
    QTest::newRow("seventh row") << u"blue"_qs << 6 << u"blue1000"_qs << false;
    QTest::newRow("family not in the palette") << u"mauve"_qs << 0 << u"mauve400"_qs << false;
}

void TestSettingMenuRules::tintDarkensDownTheSection()
{
    QFETCH(QString, family);
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(bool, inPalette);
    QCOMPARE(settingMenuTintKey(family, index), key);
    const ui::NamedColor tint = settingMenuTint(family, index);
    if (inPalette) {
        // The dereference relies on inPalette being true only for keys that settingColorTheme
        // finds.
        QCOMPARE(tint, *settingColorTheme(key));
        QVERIFY(tint != standardGreen());
    } else {
        QCOMPARE(tint, standardGreen());
    }
}

void TestSettingMenuRules::badgeForMissingPermission()
{
    using N = NotificationAuthorizationStatus;
    using C = CalendarAuthorizationStatus;
    const QList<N> notificationStates{N::notDetermined, N::denied, N::authorized, N::provisional};
    const QList<C> calendarStates{C::notDetermined, C::restricted, C::denied, C::fullAccess, C::writeOnly};
    for (PreferenceMenu page : PreferenceMenus::allCases())
        for (N notifications : notificationStates)
            for (C calendars : calendarStates) {
                // Starts at false, which stands for all pages but the two below. Each of those two
                // looks at its own status alone: Calendar with fullAccess expects no badge even
                // when notifications are denied.
                bool expected = false;
                if (page == PreferenceMenu::Notification)
                    expected = notifications != N::authorized; // provisional still warns
                else if (page == PreferenceMenu::Calendar)
                    expected = calendars != C::fullAccess; // write-only still warns
                // These loops have no row names, so the message carries the page and both raw
                // status values to identify the failing combination.
                QVERIFY2(settingMenuShowsBadge(page, notifications, calendars) == expected,
                         qPrintable(
                             u"%1 %2 %3"_qs.arg(toString(page)).arg(int(notifications)).arg(int(calendars))));
            }
}

void TestSettingMenuRules::navigateTo_data()
{
    using enum PreferenceMenu;
    using Editor = SettingProfileDetailMenu;
    QTest::addColumn<std::optional<PreferenceMenu>>("before");
    QTest::addColumn<std::optional<PreferenceMenu>>("clicked");
    QTest::addColumn<std::optional<PreferenceMenu>>("selected");
    QTest::addColumn<std::optional<SettingProfileDetailMenu>>("editorPage");
    // Typed empties, because a row value must have exactly its column's type and std::nullopt is a
    // type of its own.
    const std::optional<PreferenceMenu> none;
    const std::optional<SettingProfileDetailMenu> noSheet;
    QTest::newRow("none empties the page") << std::optional(General) << none << none << noSheet;
    QTest::newRow("first page from none")
        << none << std::optional(General) << std::optional(General) << noSheet;
    QTest::newRow("the active page again")
        << std::optional(Display) << std::optional(Display) << std::optional(Display) << noSheet;
    QTest::newRow("profile list is a page")
        << std::optional(General) << std::optional(Profile) << std::optional(Profile) << noSheet;
    QTest::newRow("account") << std::optional(General) << std::optional(Account) << std::optional(Account)
                             << noSheet;
    // From here on the clicked page belongs to a profile: Profile becomes the selected page and
    // the click decides which editor page opens. The names can differ, as SessionNotification
    // leads to Editor::Notification and WebsiteBlocker to Editor::WebBlocker.
    QTest::newRow("session") << std::optional(General) << std::optional(Session) << std::optional(Profile)
                             << std::optional(Editor::Session);
    QTest::newRow("session notification") << none << std::optional(SessionNotification)
                                          << std::optional(Profile) << std::optional(Editor::Notification);
    QTest::newRow("website blocker") << std::optional(Calendar) << std::optional(WebsiteBlocker)
                                     << std::optional(Profile) << std::optional(Editor::WebBlocker);
    // Profile is already selected, so the page does not change, yet the editor must still open.
    QTest::newRow("app blocker") << std::optional(Profile) << std::optional(AppBlocker)
                                 << std::optional(Profile) << std::optional(Editor::AppBlocker);
    QTest::newRow("other platform's blocker")
        << std::optional(General) << std::optional(iOSDistractionBlocker) << std::optional(Profile)
        << std::optional(Editor::iOSDistractionBlocker);
}

void TestSettingMenuRules::navigateTo()
{
    QFETCH(std::optional<PreferenceMenu>, before);
    QFETCH(std::optional<PreferenceMenu>, clicked);
    QFETCH(std::optional<PreferenceMenu>, selected);
    QFETCH(std::optional<SettingProfileDetailMenu>, editorPage);

    AppStateFixture fixture;
    auto container = std::make_shared<SettingModelContainer>();
    // Another profile is the current one: the editor still opens on the default profile.
    Profile other = SettingModelContainer::DEFAULT_PROFILE();
    // The copy differs from the default profile in its id alone, so the id check at the end is
    // what tells them apart.
    other.id = u"other"_qs;
    container->setProfiles({SettingModelContainer::DEFAULT_PROFILE(), other});
    container->setCurrentProfileId(u"other"_qs);
    AppState& appState = fixture.make(container);
    appState.setSettingMenu(before);

    // The qualification is needed: inside the class, the bare name finds the test method
    // navigateTo, which takes no arguments.
    kairu::navigateTo(clicked, appState, *container);

    QCOMPARE(pageText(appState.settingMenu()), pageText(selected));
    QVERIFY(!appState.nestedSheet());
    if (!editorPage) {
        QVERIFY(!appState.sheet());
        return;
    }
    QVERIFY(appState.sheet());
    const auto* detail = appState.sheet()->payload<SheetType::ProfileDetail>();
    // QVERIFY leaves the test on failure, so the reads below are not reached with a null payload.
    QVERIFY(detail);
    QCOMPARE(detail->profile->id, Profile::DEFAULT_KEY);
    QVERIFY(detail->initialMenu == editorPage);
}

void TestSettingMenuRules::profilePageOverAnOpenSheetNests()
{
    AppStateFixture fixture;
    auto container = std::make_shared<SettingModelContainer>();
    AppState& appState = fixture.make(container);
    // Fills the outer sheet slot before the click; with that slot empty the editor opens there, as
    // the rows of navigateTo_data expect.
    appState.navigateToSheet(SheetType::whatsNew());

    kairu::navigateTo(PreferenceMenu::AppBlocker, appState, *container);

    QCOMPARE(pageText(appState.settingMenu()), u"Profile"_qs);
    QCOMPARE(appState.sheet()->kind(), SheetType::Kind::whatsNew);
    QVERIFY(appState.nestedSheet());
    const auto* detail = appState.nestedSheet()->payload<SheetType::ProfileDetail>();
    QVERIFY(detail);
    QCOMPARE(detail->profile->id, Profile::DEFAULT_KEY);
    QVERIFY(detail->initialMenu == SettingProfileDetailMenu::AppBlocker);
}

QTEST_GUILESS_MAIN(TestSettingMenuRules)
#include "test_settingmenurules.moc"
