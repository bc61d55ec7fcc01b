// The automation settings page for each kind of hook: what it lists, what a switch stores and reports, what a
// test button hands the hook (the example session, read back by a JSON parser), the folder row, and how the
// page looks in both appearances.
#include "app/automation/AutomationToggle.h"
#include "app/automation/SettingAutomationModel.h"
#include "app/growth/types/Instrumentable.h"
#include "gui/automation/SettingAutomationView.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSToggle.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>

using namespace kairu;
using namespace kairu::test;
using Intent = AppleScriptHook::Intent;
using Variant = AppleScriptHook::Variant;

// QTest keeps data columns as meta-types, and both enums are used as columns below.
Q_DECLARE_METATYPE(kairu::AppleScriptHook::Variant)
Q_DECLARE_METATYPE(ui::Appearance)

class TestSettingAutomationView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, while init() and cleanup() run around each test function
    // and each of its data rows.
    void initTestCase() { initViewTests(); }
    void init();
    void cleanup();
    void pageLists_data();
    void pageLists();
    void switchStoresItsOwnKindAndReports_data();
    void switchStoresItsOwnKindAndReports();
    void testButtonHandsTheExample_data();
    void testButtonHandsTheExample();
    void folderRowMakesAPrivateFolder();
    void screenshots_data();
    void screenshots();

private:
    // Returns a visible page that works on the fixtures below. The page has to be gone before
    // cleanup() resets them, which holds while a test keeps it in a local variable.
    std::unique_ptr<SettingAutomationView> makePage(Variant variant);
    void addVariantRows();

    // Holds defaults.json and deletes it with the directory. A new one for each run keeps one
    // test's switches out of the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ThemeFixture> m_theme;
    std::unique_ptr<VirtualAnimator> m_time;
    std::unique_ptr<AutomationToggle> m_toggle;
    // The recorders are plain members that live as long as the test object, so init() has to empty
    // them by hand.
    RecordingAppleScriptHook m_hook;
    RecordingInstrumentation m_instr;
    // Folders the page asked to reveal, in the order of the calls.
    QStringList m_revealed;
};

void TestSettingAutomationView::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_shared<UserDefaults>(m_dir->filePath(u"defaults.json"_qs));
    m_theme = std::make_unique<ThemeFixture>();
    m_time = std::make_unique<VirtualAnimator>(true);
    // Needs m_defaults to exist already: the toggle and the repository it is given both work on
    // that one store.
    m_toggle = std::make_unique<AutomationToggle>(
        m_defaults,
        std::make_shared<UserDefaultsRepository<bool>>(u"hasShortcutEnabled"_qs, false, m_defaults));
    m_hook.scriptRuns.clear();
    m_hook.shortcutRuns.clear();
    m_instr.events.clear();
    m_revealed.clear();
}

void TestSettingAutomationView::cleanup()
{
    // Takes things down in the reverse of init(), users before what they use. The defaults are
    // flushed while the directory of defaults.json still exists; m_dir goes last because it
    // removes that directory.
    m_toggle.reset();
    m_time.reset();
    m_theme.reset();
    m_defaults->flush();
    m_defaults.reset();
    m_dir.reset();
}

std::unique_ptr<SettingAutomationView> TestSettingAutomationView::makePage(Variant variant)
{
    // The view and its model get the same m_toggle, so a switch set through either side can be
    // read on the other. The callback only notes the folder, so no file manager opens during a
    // test.
    auto page = std::make_unique<SettingAutomationView>(
        m_time->animator, *m_theme->theme, *m_toggle,
        std::make_unique<SettingAutomationModel>(
            SettingAutomationModel::Services{*m_toggle, m_hook, m_instr, m_time->clock,
                                             [this](const QString& folder) { m_revealed << folder; }},
            variant));
    page->resize(460, page->sizeHint().height());
    page->show();
    return page;
}

void TestSettingAutomationView::addVariantRows()
{
    // Shared by the tests that need nothing but the kind; pageLists_data() adds its own columns
    // because the texts differ by kind.
    QTest::addColumn<Variant>("variant");
    QTest::newRow("scripts") << Variant::Applescript;
    QTest::newRow("shortcuts") << Variant::AppleShortcut;
}

void TestSettingAutomationView::pageLists_data()
{
    QTest::addColumn<Variant>("variant");
    // The prefix comes before each hook's file name in a group heading, and the folder is the last
    // part of the path the page reports.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("folder");
    QTest::newRow("scripts") << Variant::Applescript << u"$applescript"_qs << u"Filename: "_qs
                             << u"scripts"_qs;
    QTest::newRow("shortcuts") << Variant::AppleShortcut << u"$apple_shortcut"_qs << u"Shortcut name: "_qs
                               << u"shortcuts"_qs;
}

void TestSettingAutomationView::pageLists()
{
    QFETCH(Variant, variant);
    QFETCH(QString, title);
    QFETCH(QString, prefix);
    QFETCH(QString, folder);
    const auto page = makePage(variant);
    QStringList groups;
    QStringList switches;
    QStringList buttons;
    // The three lists are read by one index, so the page must have a switch and a test button for
    // each group, in the same order. A missing one would make at() run out of range here, before
    // the comparisons.
    for (qsizetype i = 0; i < page->eventGroups().size(); ++i) {
        // The first text found under the group counts as its heading, so a text put ahead of it
        // would change what is compared.
        groups << page->eventGroups().at(i)->findChildren<ui::Text*>().first()->text();
        switches << page->toggles().at(i)->toggle()->title();
        buttons << page->testButtons().at(i)->title().text();
    }
    // The same nine hooks for both kinds, in the order of the page. Only the prefix differs:
    // "Filename: session_start" for scripts, "Shortcut name: session_start" for shortcuts. Other
    // tests reach hooks by position, so a change of order here affects them too.
    const QStringList files{
        u"session_start"_qs,         u"session_end"_qs, u"session_pause"_qs,       u"session_unpause"_qs,
        u"session_went_too_long"_qs, u"break_start"_qs, u"break_went_too_long"_qs, u"break_end"_qs,
        u"stop_working"_qs};
    QStringList expectedGroups;
    for (const QString& file : files)
        expectedGroups << prefix + file;
    QCOMPARE(groups, expectedGroups);
    const QStringList names{
        u"Session start"_qs,         u"Session end"_qs, u"Session pause"_qs,       u"Session unpause"_qs,
        u"Session went too long"_qs, u"Break start"_qs, u"Break went too long"_qs, u"Break end"_qs,
        u"Stop working"_qs};
    QCOMPARE(switches, names);
    // Button texts derive from the switch titles, as in "Test Session start".
    QStringList expectedButtons;
    for (const QString& name : names)
        expectedButtons << u"Test "_qs + name;
    QCOMPARE(buttons, expectedButtons);
    // The page's own title, and the folder its row opens.
    QCOMPARE(page->findChildren<ui::Text*>().first()->text(), title);
    QVERIFY(page->folderRow());
    // fileName() gives the last part of the path, so the check does not depend on where the parent
    // directory lies.
    QCOMPARE(QFileInfo(page->model().folder()).fileName(), folder);
    // The test build names no website: no guide row.
    QVERIFY(!page->guideRow());
}

void TestSettingAutomationView::switchStoresItsOwnKindAndReports_data()
{
    addVariantRows();
}

void TestSettingAutomationView::switchStoresItsOwnKindAndReports()
{
    QFETCH(Variant, variant);
    const Variant other = variant == Variant::Applescript ? Variant::AppleShortcut : Variant::Applescript;
    const auto page = makePage(variant);
    // The first switch belongs to session_start, which is why the checks below ask for
    // Intent::sessionStart.
    DSToggle* toggle = page->toggles().first()->toggle();
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(toggle->isOn());
    // Each kind keeps its own state for the same intent: the click must turn on this kind and
    // leave the other one off.
    QVERIFY(m_toggle->isOn(Intent::sessionStart, variant));
    QVERIFY(!m_toggle->isOn(Intent::sessionStart, other));
    // One click makes one report. The count is taken before the direct m_toggle->set() below, so
    // it covers the click alone.
    QCOMPARE(m_instr.events.size(), 1);
    QVERIFY(m_instr.events.first().first == UsageInstrumentation::EventName::SetAutomation);
    // In the report, "variant" carries the hook's name and "type" carries the kind of hook, unlike
    // the Variant type in this code.
    QCOMPARE(m_instr.events.first().second, (QVariantMap{{u"variant"_qs, u"session_start"_qs},
                                                         {u"type"_qs, AppleScriptHook::toString(variant)},
                                                         {u"enabled"_qs, true}}));
    // A switch set elsewhere shows.
    m_toggle->set(Intent::stopWorking, variant, true);
    // stop_working is the last of the nine groups. Its switch has to follow the store while the
    // page is open, without the page being built again.
    QVERIFY(page->toggles().last()->toggle()->isOn());
}

void TestSettingAutomationView::testButtonHandsTheExample_data()
{
    addVariantRows();
}

void TestSettingAutomationView::testButtonHandsTheExample()
{
    QFETCH(Variant, variant);
    const auto page = makePage(variant);
    // The switch is off: the test runs anyway.
    page->testButtons().at(7)->handleOnPress();
    // Index 7 counts from 0, so the button pressed is the eighth, break_end. The kind under test
    // decides which recorder should have received the call.
    const QList<RecordingAppleScriptHook::Call>& calls =
        variant == Variant::Applescript ? m_hook.scriptRuns : m_hook.shortcutRuns;
    // Together with the next check this shows that the other kind's recorder got nothing: the sum
    // is 1 and this list already holds that 1.
    QCOMPARE(m_hook.scriptRuns.size() + m_hook.shortcutRuns.size(), 1);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().intent, Intent::breakEnd);
    QVERIFY(calls.first().alwaysRun);

    QJsonParseError error;
    // On bad JSON fromJson() gives a null document and object() an empty object. The error is
    // compared first, so a parse failure is reported as such and not as a difference in content.
    const QJsonObject json = QJsonDocument::fromJson(calls.first().stringifiedDict.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The model was given this same clock, so the times can be compared exactly. They are UTC in
    // whole seconds.
    const QString now = m_time->clock.now().toUTC().toString(Qt::ISODate);
    // 3600 seconds before now, which agrees with the 3600 in duration_second and passed_second
    // below.
    const QString hourAgo = m_time->clock.now().addSecs(-3600).toUTC().toString(Qt::ISODate);
    // The whole object is compared, so an extra key fails as much as a missing one. The order of
    // keys does not matter in a QJsonObject.
    const QJsonObject expected{{u"title"_qs, u"example data"_qs},
                               {u"type"_qs, u"fullFocus"_qs},
                               {u"category"_qs, QJsonObject{{u"id"_qs, u""_qs},
                                                            {u"title"_qs, u"example project"_qs},
                                                            {u"status"_qs, u"active"_qs},
                                                            {u"hex_color"_qs, u"#FFF"_qs}}},
                               {u"start_date"_qs, hourAgo},
                               {u"pause_date"_qs, now},
                               {u"end_date"_qs, now},
                               {u"notes"_qs, u"example notes"_qs},
                               {u"meta"_qs, QJsonArray()},
                               {u"duration_second"_qs, 3600},
                               {u"passed_second"_qs, 3600},
                               {u"from_another_device"_qs, false}};
    QCOMPARE(json, expected);
}

void TestSettingAutomationView::folderRowMakesAPrivateFolder()
{
    const auto page = makePage(Variant::AppleShortcut);
    const QString folder = page->model().folder();
    // Building the page must not create the folder; that is left to the click on the row.
    QVERIFY(!QFileInfo::exists(folder));
    QTest::mouseClick(page->folderRow(), Qt::LeftButton, {}, page->folderRow()->rect().center());
    QCOMPARE(m_revealed, QStringList{folder});
    struct stat info
    {
    };
    // stat() follows the path in the file system's own encoding, hence encodeName(). A result of 0
    // means the folder now exists.
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions. 0700 lets only the owner in; a
    // folder made with mode 0777 under a umask of 022 would come out as 0755 and fail.
    QCOMPARE(info.st_mode & 0777, 0700u);
}

void TestSettingAutomationView::screenshots_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<ui::Appearance>("appearance");
    // Two appearances times two kinds give four rows, named like "scripts, light".
    for (const auto appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        const char* look = appearance == ui::Appearance::light ? "light" : "dark";
        QTest::addRow("scripts, %s", look) << Variant::Applescript << appearance;
        QTest::addRow("shortcuts, %s", look) << Variant::AppleShortcut << appearance;
    }
}

void TestSettingAutomationView::screenshots()
{
    QFETCH(Variant, variant);
    QFETCH(ui::Appearance, appearance);
    // Set before the page is built, so the picture shows one switch on among others that are off.
    m_toggle->set(Intent::sessionStart, variant, true);
    // release() ends the unique_ptr's ownership, so the page is not deleted a second time by this
    // function after it is handed to shot.
    auto* page = makePage(variant).release();
    Backdrop shot(page, 24, 460);
    shot.resize(460, shot.sizeHint().height());
    QVERIFY(coveredPixels(grabView(shot, appearance)) > 0);
    saveScreenshot(shot, AppleScriptHook::toString(variant));
}

QTEST_MAIN(TestSettingAutomationView)
#include "test_settingautomationview.moc"
