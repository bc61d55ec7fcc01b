// The Display, Support and Language settings pages in the window the app and its delegate build, reached as a
// user reaches them (the tray's settings command, then the sidebar's rows): each page shows, and a dark
// scheme chosen on the Display page repaints the whole main window at once.
#include "DelegateFixture.h"
#include "SettingSidebarRow.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/DSPicker.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingDisplayView.h"
#include "gui/preferences/SettingLanguageView.h"
#include "gui/preferences/SupportListView.h"
#include "gui/settings/SettingDetailPane.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

using namespace kairu;
using namespace kairu::test;

// Tests call launch() and then open(). The app lives in m_d until cleanup() drops it, so window()
// is valid only in between.
class TestSettingDisplayPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void cleanup() { m_d.reset(); }

    void pagesShow_data();
    void pagesShow();
    void darkRepaintsTheMainWindow();
    void screenshots();

private:
    void launch();
    // Opens the settings from the tray, then `page` by its sidebar row; the page's frame.
    QWidget* open(PreferenceMenu page);
    void settle();
    MainWindow& window() { return m_d->window(); }

    std::unique_ptr<DelegateFixture> m_d;
};

void TestSettingDisplayPages::launch()
{
    m_d = std::make_unique<DelegateFixture>();
    // launched() runs before window() is used. Waiting for the window to be active keeps the first
    // click from reaching a window that is not ready for input.
    m_d->launched();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

// Gives null as soon as a step fails: no settings view, no row for the page, or another page shown
// after the click. Callers check the result to see that the page was reached.
QWidget* TestSettingDisplayPages::open(PreferenceMenu page)
{
    trayItem(*m_d->delegate, localizedString(u"$preferences"_qs))->trigger();
    settle();
    auto* screen = window().findChild<SettingView*>();
    if (!screen)
        return nullptr;
    SettingMenuItem* row = sidebarRow(*screen, page);
    if (!row)
        return nullptr;
    // Pending work runs before the row's position is read, so that the click goes where the row
    // ends up.
    settle();
    // The click is sent to the native window at the row's centre in window coordinates. Qt then
    // finds the widget at that point, so anything covering the row would take the click instead.
    QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
                      row->mapTo(&window(), row->rect().center()));
    settle();
    if (screen->detailPane()->shownPage() != std::optional(page))
        return nullptr;
    return screen->detailPane()->page();
}

// Brings the window up to date after an action. The second pass over the events picks up work that
// the first one left queued.
void TestSettingDisplayPages::settle()
{
    ui::flush();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void TestSettingDisplayPages::pagesShow_data()
{
    QTest::addColumn<PreferenceMenu>("page");
    // The object name by which pagesShow() finds the view, which lets one test body serve all
    // three pages.
    QTest::addColumn<QString>("view");
    QTest::newRow("display") << PreferenceMenu::Display << u"SettingDisplayView"_qs;
    QTest::newRow("support") << PreferenceMenu::Support << u"SupportListView"_qs;
    QTest::newRow("language") << PreferenceMenu::Language << u"SettingLanguageView"_qs;
}

void TestSettingDisplayPages::pagesShow()
{
    QFETCH(PreferenceMenu, page);
    QFETCH(QString, view);
    launch();
    QWidget* frame = open(page);
    QVERIFY(frame);
    QWidget* shown = frame->findChild<QWidget*>(view);
    QVERIFY2(shown && shown->isVisible(), qPrintable(view));
    // The cast gives null on the other pages, so this check runs for Support alone. Its eight rows
    // count on the addresses that main() puts in the environment.
    if (auto* support = qobject_cast<SupportListView*>(shown))
        QCOMPARE(support->rows().size(), 8);
    // The translation row is the build's; the first row depends on the desktop's programs.
    if (auto* language = qobject_cast<SettingLanguageView*>(shown))
        QVERIFY(language->helpTranslate() && language->helpTranslate()->isVisible());
}

void TestSettingDisplayPages::darkRepaintsTheMainWindow()
{
    launch();
    auto* display = open(PreferenceMenu::Display)->findChild<SettingDisplayView*>();
    QVERIFY(display);
    // A new install starts on segment 2, which looks light here. The test then takes segment 1 for
    // dark and segment 0 for light.
    QCOMPARE(display->theme()->shownIndex(), 2);
    const QImage light = window().grab().toImage();
    // Somewhere the main window shows the app's background.
    const std::optional<QPoint> at = findColor(light, light.rect(), DSBackground().resolved(false), 1);
    QVERIFY(at);
    // Cleared so that the empty list checked later speaks for the theme change alone: choosing a
    // theme reports nothing.
    m_d->f.usage->events.clear();
    DSPicker* picker = display->theme();
    // The centres of the three segments are worked out from the picker's current size, in its own
    // coordinates, and have to be mapped to the window for the click.
    const auto segments = segmentedPickerGeometry(picker->size(), 3).segments;
    QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
                      picker->mapTo(&window(), segments.at(1).center().toPoint()));
    settle();
    QCOMPARE(display->theme()->shownIndex(), 1);
    QCOMPARE(ui::Theme::current()->appearance(), ui::Appearance::dark);
    // A new grab of the whole window, read at the same point as before: it has to have turned from
    // the light background colour to the dark one, within a tolerance of 1.
    const QImage dark = window().grab().toImage();
    QVERIFY2(colorsMatch(dark.pixelColor(*at), DSBackground().resolved(true), 1),
             qPrintable(dark.pixelColor(*at).name()));
    QVERIFY(m_d->f.usage->events.isEmpty());
    // And back.
    QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
                      picker->mapTo(&window(), segments.at(0).center().toPoint()));
    settle();
    QVERIFY(colorsMatch(window().grab().toImage().pixelColor(*at), DSBackground().resolved(false), 1));
}

void TestSettingDisplayPages::screenshots()
{
    launch();
    // One app serves all three pages, so open() also has to work while the settings are already
    // showing.
    for (const PreferenceMenu page :
         {PreferenceMenu::Display, PreferenceMenu::Support, PreferenceMenu::Language}) {
        QVERIFY(open(page));
        saveScreenshots(window(), u"settings-"_qs + toString(page));
    }
}

// The environment is filled before the application and the test object exist, so nothing can read
// the addresses before they are set.
int main(int argc, char** argv)
{
    // A build that names every address, so the pages show all their links.
    qputenv("KAIRU_WEBSITE_URL", "https://kairu.example");
    qputenv("KAIRU_MAIL_TO_URL", "mailto:help@kairu.example");
    qputenv("KAIRU_TL_WEB_URL", "https://chat.example/invite/kairu");
    qputenv("KAIRU_SOCIAL_URL", "https://social.example/kairu");
    qputenv("KAIRU_MAKER_WEBSITE_URL", "https://maker.example");
    qputenv("KAIRU_TRANSLATION_URL", "https://translate.example/kairu");
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingDisplayPages test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingdisplaypages.moc"
