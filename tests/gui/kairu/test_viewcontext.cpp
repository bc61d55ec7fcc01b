/*
 * Checks that the root views the app hands out share one context over the app's own services, and
 * that they follow the theme preference, the desktop's appearance and the main window's undo
 * history. init() gives the fixture a factory for a fake desktop before the app starts; the
 * factory runs when the first view is made, so a test can still choose the starting appearance.
 * Colours are judged by rendering a widget into an image and reading its middle pixel. Windows get
 * in-memory frame repositories, so no stored frame from another run plays a part.
 */
#include "AppFixture.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/design/AppTheme.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/main/ContentView.h"
#include "gui/shell/CursorManager.h"
#include "gui/shell/GlobalManager.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/SessionWindowManager.h"
#include "gui/shell/ViewContext.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QSignalSpy>
#include <QUndoStack>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;

namespace {

// The window's surface in either form: the full window's backdrop, the mini player's card.
const QColor lightCard(0xFFFFFF);
const QColor darkCard(0x292929);

// Stands in for the desktop's light or dark setting as the settings portal reports it.
class FakeDesktopAppearance final : public ui::SystemAppearance
{
public:
    explicit FakeDesktopAppearance(Appearance appearance) : m_appearance(appearance) {}
    Appearance appearance() const override { return m_appearance; }
    void change(Appearance appearance)
    {
        // The value is stored before the signal goes out, so a listener that reads appearance() in
        // its slot gets the new one.
        m_appearance = appearance;
        Q_EMIT appearanceChanged();
    }

private:
    Appearance m_appearance;
};

// The colour in the middle of a view as the app paints it now, in whatever appearance the theme gives.
QColor paintedColor(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // One image pixel per widget unit, so the middle of a 200 by 200 view is pixel (100, 100).
    image.setDevicePixelRatio(1);
    // A new QImage holds undefined pixels. Filled like this, a view that paints nothing reads as
    // transparent and matches neither card colour.
    image.fill(Qt::transparent);
    // render() also paints a widget that was never shown, which the tests on a bare root view rely
    // on.
    view.render(&image);
    return image.pixelColor(view.width() / 2, view.height() / 2);
}

// The first value is what the repository holds and the second its default. Without an argument
// both are the empty frame.
std::shared_ptr<InMemoryRepository<CodableFrame>> frameRepository(CodableFrame stored = {})
{
    return std::make_shared<InMemoryRepository<CodableFrame>>(stored, CodableFrame{});
}

} // namespace

// Lets the test tables below carry the type in a column.
Q_DECLARE_METATYPE(kairu::KairuTheme)
Q_DECLARE_METATYPE(kairu::ui::Appearance)

class TestViewContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void init()
    {
        // The previous test's desktop went with its fixture. The pointer stays null until the
        // factory below has run.
        m_desktop = nullptr;
        m_desktopAtStart = Appearance::light;
        m_fixture = std::make_unique<AppFixture>();
        // Set before start(). The lambda reads m_desktopAtStart when it is called, not here, so a
        // test may change it up to its first getContentView().
        m_fixture->systemAppearance = [this] {
            auto desktop = std::make_unique<FakeDesktopAppearance>(m_desktopAtStart);
            // Ownership goes to the caller with the return; this plain pointer only lets a test
            // change the desktop later.
            m_desktop = desktop.get();
            return desktop;
        };
        m_fixture->start();
        m_fixture->settle();
    }

    void cleanup() { m_fixture.reset(); }

    // Every root view and presentation gets the one context, holding the app's own instances.
    void rootViewsShareTheAppsServices()
    {
        App& app = *m_fixture->app;
        const auto root = app.getContentView();
        const auto second = app.getContentView();
        // Each call makes a new view, which the caller owns; only the context behind them is
        // shared.
        QVERIFY(root && second && root != second);
        QCOMPARE(&root->context(), &app.viewContext());
        QCOMPARE(&second->context(), &app.viewContext());

        const ViewServices& services = app.viewContext().services();
        QCOMPARE(&services.appState, app.appState());
        // The service is held as its interface. The cast gives both sides one pointer type and the
        // address of the interface part, which can differ from the address of the whole object.
        QCOMPARE(&services.sessionTimerService,
                 static_cast<SessionTimerServicable*>(&app.sessionTimerService()));
        QCOMPARE(&services.cursorManager, static_cast<CursorManagable*>(&app.cursorManager()));
        QCOMPARE(&services.eventControllerRepository, app.eventControllerRepository());
        QCOMPARE(&services.experimentManager, &app.experimentManager());
        QCOMPARE(&services.toastQueue, &app.mainToastQueue());
        QCOMPARE(&services.analyticsMenu, &AnalyticsMenu::shared());
        QCOMPARE(&services.managedObjectContext, &app.dataController().context());
    }

    void colourSchemeFollowsTheThemePreference_data()
    {
        QTest::addColumn<KairuTheme>("theme");
        QTest::addColumn<Appearance>("desktop");
        QTest::addColumn<QColor>("expected");
        // The first two rows set the preference against the desktop, so a view that followed the
        // wrong one of the two would show the other card.
        QTest::newRow("dark over a light desktop") << KairuTheme::dark << Appearance::light << darkCard;
        QTest::newRow("light over a dark desktop") << KairuTheme::light << Appearance::dark << lightCard;
        QTest::newRow("system, light desktop") << KairuTheme::system << Appearance::light << lightCard;
        QTest::newRow("system, dark desktop") << KairuTheme::system << Appearance::dark << darkCard;
    }

    void colourSchemeFollowsTheThemePreference()
    {
        QFETCH(KairuTheme, theme);
        QFETCH(Appearance, desktop);
        QFETCH(QColor, expected);
        m_desktopAtStart = desktop; // read when the first view is made
        App& app = *m_fixture->app;
        app.appTheme().setCurrentTheme(theme);
        const auto root = app.getContentView();
        root->resize(200, 200);
        QCOMPARE(paintedColor(*root), expected);
    }

    void systemSchemeFollowsTheDesktopsChange()
    {
        App& app = *m_fixture->app;
        const auto root = app.getContentView();
        root->resize(200, 200);
        // A fresh app starts on the system theme, the only one under which the desktop's change
        // may show.
        QVERIFY(app.appTheme().currentTheme() == KairuTheme::system);
        QCOMPARE(paintedColor(*root), lightCard);
        // m_desktop is set by now, because getContentView() above made the first view and so ran
        // the factory.
        m_desktop->change(Appearance::dark);
        QCOMPARE(paintedColor(*root), darkCard);
        // The desktop is still dark here, so a light card shows that the explicit choice wins over
        // it.
        app.appTheme().setCurrentTheme(KairuTheme::light);
        QCOMPARE(paintedColor(*root), lightCard);
    }

    // The main window and a window presented beside it share the context and switch together.
    void presentedWindowSwitchesWithTheMainWindow()
    {
        App& app = *m_fixture->app;
        MainWindow window(frameRepository());
        // release() gives up ownership here and leaves the view to the window.
        window.setRootView(app.getContentView().release());
        const auto presented = app.getContentView();
        ContentView& sheet = *presented;
        sheet.resize(300, 200);
        window.show();
        sheet.show();

        // Dark comes first because the views start light, with the system theme over a light
        // desktop; that way both steps are real changes.
        for (const auto& [theme, expected] :
             {std::pair{KairuTheme::dark, darkCard}, std::pair{KairuTheme::light, lightCard}}) {
            app.appTheme().setCurrentTheme(theme);
            QCOMPARE(paintedColor(window), expected);
            QCOMPARE(paintedColor(sheet), expected);
        }
    }

    // The app's undo registry works on the main window's history from the moment the window is handed over
    // until it is gone.
    void undoRegistryFindsTheMainWindow()
    {
        App& app = *m_fixture->app;
        // The main queue shows each toast; a toast gone from it leaves room for the same one again.
        const ToastQueue& toasts = app.mainToastQueue();
        // Seven seconds of virtual time are enough for a toast to leave the queue, as the empty
        // checks after it confirm.
        const auto letTheToastGo = [this] { m_fixture->scheduler->advance(std::chrono::seconds(7)); };
        int undone = 0;
        // The first callable counts the undos that run; the second does nothing, as the test never
        // redoes.
        const auto registerEdit = [&] { app.globalManager().registerUndo([&] { ++undone; }, [] {}); };

        // With no main window there is no history to write to, so no toast appears either.
        registerEdit();
        QVERIFY(toasts.messages().isEmpty());
        {
            // The inner block ends the window's life while the app goes on, which the checks after
            // it need.
            MainWindow window(frameRepository());
            app.setMainWindow(&window);
            registerEdit();
            QCOMPARE(toasts.messages().size(), 1);
            QCOMPARE(window.undoStack().count(), 1);
            letTheToastGo();
            QVERIFY(toasts.messages().isEmpty());
            // Undoing runs the registered callable and puts up a toast of its own, so the queue
            // goes from none back to one.
            window.undoStack().undo();
            QCOMPARE(undone, 1);
            QCOMPARE(toasts.messages().size(), 1);
        }
        // Nobody cleared the pointer by hand: the app dropped it when the window was destroyed.
        QCOMPARE(app.mainWindow(), nullptr);
        // The toast from the undo has to go first, or the last check would find it and not the
        // effect of registerEdit().
        letTheToastGo();
        registerEdit();
        QVERIFY(toasts.messages().isEmpty());
    }

    // Screenshots of the main window in both forms and both appearances.
    void formsInBothAppearances_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<KairuTheme>("theme");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("standard, light") << false << KairuTheme::light << QSize(800, 700) << lightCard;
        QTest::newRow("standard, dark") << false << KairuTheme::dark << QSize(800, 700) << darkCard;
        // 360 by 140 is the size of the frame stored for the mini player in the test body. The
        // standard rows store no frame.
        QTest::newRow("minimized, light") << true << KairuTheme::light << QSize(360, 140) << lightCard;
        QTest::newRow("minimized, dark") << true << KairuTheme::dark << QSize(360, 140) << darkCard;
    }

    void formsInBothAppearances()
    {
        QFETCH(bool, minimized);
        QFETCH(KairuTheme, theme);
        QFETCH(QSize, size);
        QFETCH(QColor, expected);
        App& app = *m_fixture->app;
        app.appTheme().setCurrentTheme(theme);
        MainWindow window(frameRepository());
        // The plain pointer is kept for the invalidate() below, after the window has taken the
        // view over.
        ContentView* root = app.getContentView().release();
        window.setRootView(root);
        const auto state = std::make_shared<InMemoryRepository<SessionWindowState>>(
            minimized ? SessionWindowState::minimized : SessionWindowState::standard,
            SessionWindowState::standard);
        // The last repository holds the mini player's frame: with x 1000 and width 360 it ends at
        // 1360, inside the 1440 wide screen that main() sets up.
        const auto manager = std::make_shared<SessionWindowManager>(
            window, SessionWindowManager::Repositories{state, frameRepository(),
                                                       frameRepository(CodableFrame{1000, 60, 360, 140})});
        // The root view shows the form the app state reports.
        app.appState()->setSessionWindowManager(manager);
        // The view was made before the manager was in place, so it has to be told to read the app
        // state again.
        root->invalidate();
        if (minimized)
            manager->setMinimizedWindowFrame();
        window.show();
        // Carries out the pending update, so the size and the colour below are those of the final
        // form.
        ui::flush();
        QCOMPARE(window.size(), size);
        QCOMPARE(paintedColor(window), expected);
        saveScreenshot(window, minimized ? QStringLiteral("minimized") : QStringLiteral("standard"));
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    // Not owned, and valid only while the current fixture lives.
    FakeDesktopAppearance* m_desktop = nullptr;
    Appearance m_desktopAtStart = Appearance::light;
};

int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestViewContext test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_viewcontext.moc"
