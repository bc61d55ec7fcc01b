/*
 * Opens the main window at a given width, clicks its Account entry and checks the user page that
 * comes up. Each data row starts with a fresh AppFixture from init(), puts the account in its
 * sign-in state and then calls open(), which shows the window, settles, clicks and settles again
 * before it looks for the page. The fixture's scheduler moves only when settle() advances it, so
 * delayed work has to be run by hand.
 */
#include "AppFixture.h"
#include "RootViewWindow.h"
#include "app/account/AuthMachineService.h"
#include "app/account/LoginScreenRules.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/account/LoginViewContainer.h"
#include "gui/growth/OnboardingSectionView.h"
#include "gui/growth/UserView.h"
#include "gui/main/MenuEntry.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QScrollArea>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(kairu::AuthState)
Q_DECLARE_METATYPE(kairu::LoginContent)

// The user page as a user reaches it: the main window's Account entry, in the side rail or the tab bar.
class TestUserView : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFixture> m_fixture;
    // Declared after m_fixture, so it is destroyed first even where cleanup() did not run.
    std::unique_ptr<QWidget> m_window;

    App& app() { return *m_fixture->app; }
    void settle()
    {
        // Twenty rounds of 100 ms give two seconds of scheduler time. Flushing and running events
        // in each round lets the next one pick up work that this one posted.
        for (int i = 0; i < 20; ++i) {
            m_fixture->scheduler->advance(100ms);
            ui::flush();
            QCoreApplication::processEvents();
        }
    }
    UserView* page() const { return m_window ? m_window->findChild<UserView*>() : nullptr; }
    // Clicks the visible Account entry of a window `width` wide.
    UserView* open(int width)
    {
        m_window = showRootView(*m_fixture, width);
        if (!m_window)
            return nullptr;
        settle();
        // findChildren() also returns hidden entries, so visibility is checked before the click.
        // With no match nothing is clicked, and the test's checks on the page tell.
        for (MenuEntry* entry : m_window->findChildren<MenuEntry*>())
            if (entry->isVisible() && entry->model().menu == MainMenuSelector::Account()) {
                QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
                break;
            }
        settle();
        return page();
    }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init()
    {
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->start();
        m_fixture->settle();
    }
    void cleanup()
    {
        // The window was built from the fixture, so it goes first.
        m_window.reset();
        m_fixture.reset();
    }

    void reachedFromTheMainWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<AuthState>("account");
        QTest::addColumn<LoginContent>("content");
        QTest::newRow("side rail, signed out") << 900 << AuthState::loggedOut << LoginContent::form;
        QTest::newRow("tab bar, signed out") << 600 << AuthState::loggedOut << LoginContent::form;
        QTest::newRow("side rail, signed in") << 900 << AuthState::loggedIn << LoginContent::headerAndPage;
    }

    // The page holds the account view in a scroll view across the width, and the account view shows what the
    // sign-in state calls for; the checklist is never on it.
    void reachedFromTheMainWindow()
    {
        QFETCH(int, width);
        QFETCH(AuthState, account);
        QFETCH(LoginContent, content);
        PainterWarnings warnings;
        // Set before open(), so the page is built with the account already in this state.
        if (account != AuthState::loggedOut)
            app().authMachineService().setState(accountIn(account));
        UserView* view = open(width);
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QVERIFY(app().appState()->activeMenu() == MainMenuSelector::Account());
        QCOMPARE(view->scrollArea()->widget(), view->accountView());
        QCOMPARE(view->accountView()->content(), content);
        QCOMPARE(view->accountView()->width(), view->scrollArea()->viewport()->width());
        QVERIFY(view->findChildren<OnboardingSectionView*>().isEmpty());
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(m_window.get(), appearance);
            // The row's tag names the picture: "side rail, signed out" becomes "side rail-signed
            // out".
            saveScreenshot(*m_window,
                           QString::fromLatin1(QTest::currentDataTag()).replace(u", "_qs, u"-"_qs));
        }
        ui::Theme::forceAppearance(m_window.get(), std::nullopt);
        QCOMPARE(warnings.take(), QStringList());
    }
};

int main(int argc, char** argv)
{
    // The screen is 1440 wide, so the widest row, 900, fits on it.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestUserView test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_userview.moc"
