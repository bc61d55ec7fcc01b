// The profile editor's pages: their labels, the lists each platform offers, and ids a menu can key by.
#include "app/preferences/types/SettingProfileDetailMenu.h"

#include <QSet>
#include <QTest>

using namespace kairu;
using Menu = SettingProfileDetailMenu;

// Compares the page lists of the profile editor with lists written out here, then checks each
// page's label and id. A page's id is its title key, and two pages share one, so a platform's list
// must not hold both. The last test uses addresses to show that each list is one lasting object.
// The metatype declarations let single pages and whole lists travel as data columns.
Q_DECLARE_METATYPE(kairu::SettingProfileDetailMenu)
Q_DECLARE_METATYPE(QList<kairu::SettingProfileDetailMenu>)

class TestSettingProfileDetailMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists_data();
    void lists();
    void labelsAndIds_data();
    void labelsAndIds();
    void listsAreMadeOnce();
};

void TestSettingProfileDetailMenu::lists_data()
{
    QTest::addColumn<QList<Menu>>("list");
    QTest::addColumn<QList<Menu>>("expected");
    QTest::newRow("all cases") << SettingProfileDetailMenus::allCases()
                               << QList<Menu>{Menu::General,      Menu::Session,
                                              Menu::Notification, Menu::WebBlocker,
                                              Menu::AppBlocker,   Menu::iOSDistractionBlocker};
    // The two platform lists agree on the first three pages and differ in the blockers; only
    // allCases() holds both AppBlocker and iOSDistractionBlocker.
    QTest::newRow("desktop") << SettingProfileDetailMenus::macMenus()
                             << QList<Menu>{Menu::General, Menu::Session, Menu::Notification,
                                            Menu::WebBlocker, Menu::AppBlocker};
    QTest::newRow("phone") << SettingProfileDetailMenus::iOSMenus()
                           << QList<Menu>{Menu::General, Menu::Session, Menu::Notification,
                                          Menu::iOSDistractionBlocker};
}

void TestSettingProfileDetailMenu::lists()
{
    QFETCH(QList<Menu>, list);
    QFETCH(QList<Menu>, expected);
    QCOMPARE(list, expected);
    // A menu keys its entries by id: no two entries of one list may share one.
    QSet<QString> ids;
    for (Menu menu : list)
        ids.insert(id(menu));
    // The full list is exempt: its six entries give five ids, as AppBlocker and
    // iOSDistractionBlocker both use $app_blocker.
    if (list != SettingProfileDetailMenus::allCases())
        QCOMPARE(ids.size(), list.size());
}

void TestSettingProfileDetailMenu::labelsAndIds_data()
{
    QTest::addColumn<Menu>("menu");
    QTest::addColumn<QString>("key");
    QTest::newRow("General") << Menu::General << u"$general"_qs;
    QTest::newRow("Session") << Menu::Session << u"$session"_qs;
    QTest::newRow("Notification") << Menu::Notification << u"$notification"_qs;
    QTest::newRow("WebBlocker") << Menu::WebBlocker << u"$website_blocker"_qs;
    QTest::newRow("AppBlocker") << Menu::AppBlocker << u"$app_blocker"_qs;
    QTest::newRow("iOSDistractionBlocker") << Menu::iOSDistractionBlocker << u"$app_blocker"_qs;
}

void TestSettingProfileDetailMenu::labelsAndIds()
{
    QFETCH(Menu, menu);
    QFETCH(QString, key);
    QCOMPARE(description(menu), key);
    QCOMPARE(id(menu), key);
}

void TestSettingProfileDetailMenu::listsAreMadeOnce()
{
    // Equal addresses on two calls mean the function hands out a reference to one stored list, so
    // iterators from separate calls belong together: macMenus().begin() and macMenus().end() bound
    // the same list.
    QCOMPARE(&SettingProfileDetailMenus::macMenus(), &SettingProfileDetailMenus::macMenus());
    QCOMPARE(&SettingProfileDetailMenus::iOSMenus(), &SettingProfileDetailMenus::iOSMenus());
    QCOMPARE(&SettingProfileDetailMenus::allCases(), &SettingProfileDetailMenus::allCases());
}

QTEST_GUILESS_MAIN(TestSettingProfileDetailMenu)
#include "test_settingprofiledetailmenu.moc"
