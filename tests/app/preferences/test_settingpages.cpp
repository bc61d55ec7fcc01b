// The settings pages and the sidebar's table: stored texts as routes and saved state spell them, title keys,
// the rows kept on this platform and the order the previous and next page commands walk.
#include "app/preferences/types/PreferenceMenu.h"
#include "app/preferences/types/PreferencesToMap.h"

#include <QSet>
#include <QTest>

using namespace kairu;
using Availablity = SettingStruct::Availablity;

namespace {

// Pins down the settings pages as text, as title keys and as rows of the sidebar table. One group
// of tests walks PreferenceMenus::allCases() and checks what holds for the whole enum: round
// trips, declaration order, titles and hashes. The other group covers the filtering of rows on a
// small hand-made table, then the real sections, then the flat page list. Page lists are compared
// through texts(), so a mismatch shows stored names and not enum numbers.
QStringList texts(const QList<PreferenceMenu>& pages)
{
    QStringList names;
    for (PreferenceMenu page : pages)
        names << toString(page);
    return names;
}

} // namespace

Q_DECLARE_METATYPE(kairu::PreferenceMenu)

class TestSettingPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedTextRoundTrips();
    void unknownTextIsRefused_data();
    void unknownTextIsRefused();
    void allCasesInDeclarationOrder();
    void sharedTitleKeys();
    void hashFollowsStoredText();
    void sectionsKeepListedRows();
    void emptySectionIsDropped();
    void flatMenuOrder();
    void rowAndSectionIdentity();
};

void TestSettingPages::storedTextRoundTrips()
{
    // A page added or removed changes this count and the set size in allCasesInDeclarationOrder.
    QCOMPARE(PreferenceMenus::allCases().size(), 23);
    for (PreferenceMenu page : PreferenceMenus::allCases()) {
        const QString text = toString(page);
        QVERIFY2(!text.isEmpty(), qPrintable(QString::number(int(page))));
        // Also proves the texts distinct: if two pages shared one, the lookup could return only
        // one of them.
        QCOMPARE(PreferenceMenuFromString(text), std::optional(page));
    }
    // The loop would still pass after a consistent rename, so two literals fix the spelling,
    // including the lower-case i at the start.
    QCOMPARE(toString(PreferenceMenu::KeyboardShortcut), u"KeyboardShortcut"_qs);
    QCOMPARE(toString(PreferenceMenu::iOSDistractionBlocker), u"iOSDistractionBlocker"_qs);
}

void TestSettingPages::unknownTextIsRefused_data()
{
    QTest::addColumn<QString>("text");
    // The match is exact: the first four rows differ from General only in case or a blank.
    QTest::newRow("lower case") << u"general"_qs;
    QTest::newRow("upper case") << u"GENERAL"_qs;
    QTest::newRow("leading blank") << u" General"_qs;
    QTest::newRow("trailing blank") << u"General "_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("title key") << u"$general"_qs;
    QTest::newRow("not a page") << u"Preferences"_qs;
    // The editor's enum says WebBlocker while the page is WebsiteBlocker, so the two sets of names
    // are not interchangeable.
    QTest::newRow("editor page name") << u"WebBlocker"_qs;
    // The text after the colon is a page but the whole is not, so a prefix has to come off before
    // the lookup.
    QTest::newRow("destination form") << u"Settings:General"_qs;
}

void TestSettingPages::unknownTextIsRefused()
{
    QFETCH(QString, text);
    QCOMPARE(PreferenceMenuFromString(text), std::nullopt);
}

void TestSettingPages::allCasesInDeclarationOrder()
{
    const QList<PreferenceMenu>& pages = PreferenceMenus::allCases();
    QCOMPARE(toString(pages.first()), u"General"_qs);
    QCOMPARE(toString(pages.last()), u"Account"_qs);
    // Index and enum value must agree, so the values start at 0 and run without gaps; with 23
    // pages Account is 22.
    for (qsizetype i = 0; i < pages.size(); ++i)
        QCOMPARE(int(pages[i]), int(i));
    QCOMPARE(QSet<PreferenceMenu>(pages.cbegin(), pages.cend()).size(), 23);
}

void TestSettingPages::sharedTitleKeys()
{
    QCOMPARE(displayedText(PreferenceMenu::SessionNotification), u"$notification"_qs);
    QCOMPARE(displayedText(PreferenceMenu::Notification), u"$notification"_qs);
    QCOMPARE(displayedText(PreferenceMenu::iOSDistractionBlocker), u"$app_blocker"_qs);
    QCOMPARE(displayedText(PreferenceMenu::AppBlocker), u"$app_blocker"_qs);
    QCOMPARE(displayedText(PreferenceMenu::Profile), u"$profile_settings"_qs);
    // Apart from the two pairs every page has a key of its own.
    QSet<QString> keys;
    for (PreferenceMenu page : PreferenceMenus::allCases()) {
        QVERIFY(displayedText(page).startsWith(u'$'));
        keys.insert(displayedText(page));
    }
    // 23 pages less one repeat for each of the two shared keys gives 21.
    QCOMPARE(keys.size(), 21);
}

void TestSettingPages::hashFollowsStoredText()
{
    // A page must hash as its stored text does under the same seed, so hashing by enum value would
    // fail here.
    for (PreferenceMenu page : PreferenceMenus::allCases())
        QCOMPARE(qHash(page, 7u), qHash(toString(page), 7u));
}

void TestSettingPages::sectionsKeepListedRows()
{
    const QList<SettingSectionStruct>& sections = preferencesToMap();
    QList<qsizetype> sizes;
    QStringList titles;
    for (const SettingSectionStruct& section : sections) {
        sizes << section.items.size();
        titles << section.title;
        for (const SettingStruct& item : section.items)
            QVERIFY(item.availability == Availablity::all || item.availability == Availablity::macOS);
    }
    // The sizes add up to 21, the length of the flat list in flatMenuOrder.
    QCOMPARE(sizes, (QList<qsizetype>{4, 6, 3, 2, 3, 3}));
    QCOMPARE(titles, (QStringList{u"$session"_qs, u"$distraction_blocker"_qs, u"$os"_qs, u"$automation"_qs,
                                  u"$accessibility"_qs, u"$support"_qs}));
    QCOMPARE(sections[0].color, u"blue"_qs);
    QCOMPARE(sections[5].color, u"orange"_qs);
    // The per-profile pages sit one level under Profile.
    QCOMPARE(sections[1].items[0],
             (SettingStruct{PreferenceMenu::Profile, u"square.stack.3d.up"_qs, 0, Availablity::all}));
    QCOMPARE(sections[1].items[3],
             (SettingStruct{PreferenceMenu::WebsiteBlocker, u"globe"_qs, 1, Availablity::macOS}));
    // Indentation belongs to each row, not to the section: the last row is back at 0 although the
    // fourth sits at 1.
    QCOMPARE(sections[1].items[5].indentation, 0);
}

void TestSettingPages::emptySectionIsDropped()
{
    // Three outcomes in one table: $a loses both rows, as none and iOS are not listed here, $b
    // loses only its middle row, and $c is empty from the start.
    const QList<SettingSectionStruct> table{
        {u"$a"_qs,
         u"blue"_qs,
         {{PreferenceMenu::LiveActivity, u"clock.badge"_qs, 0, Availablity::none},
          {PreferenceMenu::iOSDistractionBlocker, u"hand.app.fill"_qs, 1, Availablity::iOS}}},
        {u"$b"_qs,
         u"red"_qs,
         {{PreferenceMenu::Display, u"sun.max.fill"_qs, 0, Availablity::all},
          {PreferenceMenu::LiveActivity, u"clock.badge"_qs, 0, Availablity::none},
          {PreferenceMenu::Window, u"macwindow"_qs, 0, Availablity::macOS}}},
        {u"$c"_qs, u"pink"_qs, {}},
    };
    const QList<SettingSectionStruct> listed = listedSettingSections(table);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].title, u"$b"_qs);
    QCOMPARE(listed[0].color, u"red"_qs);
    QCOMPARE(listed[0].items.size(), 2);
    // Window moved from index 2 to 1, so the rows keep their order once the one between them is
    // gone.
    QCOMPARE(toString(listed[0].items[1].variant), u"Window"_qs);
}

void TestSettingPages::flatMenuOrder()
{
    using enum PreferenceMenu;
    // Sections follow in table order and rows in their order inside: General to Calendar are the
    // first four, Profile to SlackBlocker the next six.
    const QList<PreferenceMenu> expected{General,
                                         Notification,
                                         BackgroundSound,
                                         Calendar,
                                         Profile,
                                         Session,
                                         SessionNotification,
                                         WebsiteBlocker,
                                         AppBlocker,
                                         SlackBlocker,
                                         MenubarAndDock,
                                         Window,
                                         WindowTracker,
                                         AppleShortcut,
                                         AppleScript,
                                         Display,
                                         Language,
                                         KeyboardShortcut,
                                         Account,
                                         Support,
                                         DeveloperMode};
    QCOMPARE(texts(flatSettingMenu()), texts(expected));
    QVERIFY(!flatSettingMenu().contains(iOSDistractionBlocker));
    QVERIFY(!flatSettingMenu().contains(LiveActivity));
}

void TestSettingPages::rowAndSectionIdentity()
{
    // Icon, indentation and availability are the same, so only the variant can tell these two rows
    // apart.
    const SettingStruct window{PreferenceMenu::Window, u"macwindow"_qs, 0, Availablity::macOS};
    const SettingStruct tracker{PreferenceMenu::WindowTracker, u"macwindow"_qs, 0, Availablity::macOS};
    QVERIFY(window != tracker);
    QCOMPARE(window.id(), u"Window"_qs);
    QCOMPARE(tracker.id(), u"WindowTracker"_qs);
    QCOMPARE(QSet<SettingStruct>({window, tracker, window}).size(), 2);
    // Each field takes part in equality.
    SettingStruct other = window;
    other.indentation = 1;
    QVERIFY(other != window);
    // Starts again from window, so the next check sees a change of availability alone.
    other = window;
    other.availability = Availablity::all;
    QVERIFY(other != window);

    // Same title, different colour: hashed alike, still two sections.
    const SettingSectionStruct a{u"$os"_qs, u"purple"_qs, {window}};
    const SettingSectionStruct b{u"$os"_qs, u"red"_qs, {window}};
    // Equal hashes are allowed for unequal values; the set then falls back on equality and keeps
    // both.
    QCOMPARE(qHash(a, 3u), qHash(b, 3u));
    QVERIFY(a != b);
    QCOMPARE(QSet<SettingSectionStruct>({a, b}).size(), 2);
    QCOMPARE(a.id(), u"$os"_qs);
    QCOMPARE(a, (SettingSectionStruct{u"$os"_qs, u"purple"_qs, {window}}));
}

QTEST_GUILESS_MAIN(TestSettingPages)
#include "test_settingpages.moc"
