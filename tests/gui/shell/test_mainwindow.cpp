#include "ShellTest.h"
#include "app/settings/WindowPlacementRepositories.h"
#include "gui/shell/MainWindow.h"
#include "platform/ui/Icons.h"
#include "platform/ui/OverlayHost.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>

using namespace kairu;
using kairu::test::emptyFrameRepository;

namespace {

// Counts the window system's moves that presses start (the offscreen window system has none), and takes a
// close as the window system delivers it, which the program cannot send.
class ProbedWindow final : public MainWindow
{
public:
    using MainWindow::MainWindow;
    int moves = 0;

    // The user's click on the window's close button.
    void closeByUser()
    {
        QCloseEvent event;
        QSpontaneKeyEvent::setSpontaneous(&event);
        closeEvent(&event);
    }

protected:
    bool startWindowMove() override
    {
        ++moves;
        return true;
    }
};

// Counts its paints.
class PaintCounter final : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

std::shared_ptr<InMemoryRepository<CodableFrame>> storing(const QRect& frame)
{
    return std::make_shared<InMemoryRepository<CodableFrame>>(CodableFrame::fromRect(frame), CodableFrame{});
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void startsCentredWithItsTitleAndOneOverlayHost()
    {
        MainWindow window(emptyFrameRepository());
        // 800 by 700 in the middle of the primary screen's 1440 by 900.
        QCOMPARE(window.geometry(), QRect(320, 100, 800, 700));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kairu Pomodoro Focus Timer"));
        QVERIFY(!window.isMovableByWindowBackground());

        auto* root = new QWidget;
        window.setRootView(root);
        QCOMPARE(window.rootView(), root);
        QCOMPARE(window.findChildren<ui::OverlayHost*>(Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(ui::OverlayHost::find(root), &window.overlayHost());
        // The host stays above the root view that came after it.
        QVERIFY(window.children().indexOf(&window.overlayHost()) > window.children().indexOf(root));
        window.show();
        QCOMPARE(window.overlayHost().geometry(), window.rect());
    }

    void storedFrameIsApplied_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("on the second screen") << QRect(1500, 50, 600, 500) << QRect(1500, 50, 600, 500);
        QTest::newRow("across both screens") << QRect(1200, 100, 600, 500) << QRect(1200, 100, 600, 500);
        QTest::newRow("on a screen no longer connected")
            << QRect(4000, 100, 640, 480) << QRect(2080, 100, 640, 480);
        QTest::newRow("nothing stored: centred") << QRect() << QRect(320, 100, 800, 700);
    }

    void storedFrameIsApplied()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        MainWindow window(stored.isNull() ? emptyFrameRepository() : storing(stored));
        QCOMPARE(window.geometry(), expected);
    }

    // The frame is kept under "Main Window" in the standard defaults as the user leaves it.
    void frameSurvivesARestart()
    {
        const auto repository = WindowPlacementRepositories::mainWindowFrameRepository();
        const QRect moved(200, 150, 900, 640);
        {
            MainWindow window(repository);
            window.show();
            window.setGeometry(moved);
        }
        QCOMPARE(repository->get(), CodableFrame::fromRect(moved));
        MainWindow restarted(repository);
        QCOMPARE(restarted.geometry(), moved);
    }

    void closingByTheUserPutsTheWindowAway_data()
    {
        QTest::addColumn<bool>("hasTray");
        QTest::newRow("to the tray") << true;
        QTest::newRow("without a tray, to the dock") << false;
    }

    void closingByTheUserPutsTheWindowAway()
    {
        QFETCH(bool, hasTray);
        ProbedWindow window(emptyFrameRepository());
        window.setHasTray(hasTray);
        window.show();
        QSignalSpy destroyed(&window, &QObject::destroyed);
        window.closeByUser();
        QCOMPARE(window.isVisible(), !hasTray);
        QCOMPARE(window.isMinimized(), !hasTray);
        QCOMPARE(window.geometry(), QRect(320, 100, 800, 700));
        QCOMPARE(destroyed.size(), 0);
    }

    // A window put away to the tray lets go of its native window, the whole-window images behind it and the
    // pictures kept for painting; a minimised one, or one shown again before that happens, keeps them. Shown
    // again, it comes back where it was and paints.
    void putAwayWindowLetsGoOfItsSurface_data()
    {
        QTest::addColumn<bool>("hasTray");
        QTest::addColumn<bool>("showAtOnce");
        QTest::addColumn<bool>("released");
        QTest::newRow("to the tray") << true << false << true;
        QTest::newRow("to the tray, shown again at once") << true << true << false;
        QTest::newRow("minimised") << false << false << false;
    }

    void putAwayWindowLetsGoOfItsSurface()
    {
        QFETCH(bool, hasTray);
        QFETCH(bool, showAtOnce);
        QFETCH(bool, released);
        const QRect frame(200, 150, 640, 480);
        ProbedWindow window(storing(frame));
        auto* root = new PaintCounter;
        window.setRootView(root);
        window.setHasTray(hasTray);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.backingStore());
        QPixmap kept(64, 64);
        kept.fill(Qt::red);
        const QPixmapCache::Key key = QPixmapCache::insert(kept);
        const auto drawnIcon = [] { return ui::Icons::symbol(QStringLiteral("checkmark"), 20, 1, Qt::red); };
        const qint64 icon = drawnIcon().cacheKey();
        window.closeByUser();
        if (showAtOnce)
            window.showNormal();
        // The release comes on a later turn of the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(window.windowHandle() == nullptr, released);
        QCOMPARE(window.backingStore() == nullptr, released);
        QCOMPARE(window.geometry(), frame);
        QPixmap found;
        QCOMPARE(QPixmapCache::find(key, &found), !released);
        QCOMPARE(drawnIcon().cacheKey() == icon, !released);

        root->paints = 0;
        window.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), frame);
        QVERIFY(window.backingStore());
        QCOMPARE(window.backingStore()->size(), frame.size());
        // A window that kept its surface has nothing new to paint.
        if (released)
            QTRY_VERIFY(root->paints > 0);
    }

    // Quitting closes every window from the program; the main window does not refuse.
    void closingFromTheProgramCloses()
    {
        MainWindow window(emptyFrameRepository());
        window.setHasTray(true);
        window.show();
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    void backgroundPressMovesTheFloatingWindow_data()
    {
        QTest::addColumn<bool>("movable");
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<int>("moves");
        QTest::newRow("movable, on the background") << true << false << 1;
        QTest::newRow("movable, on a button") << true << true << 0;
        QTest::newRow("standard, on the background") << false << false << 0;
    }

    void backgroundPressMovesTheFloatingWindow()
    {
        QFETCH(bool, movable);
        QFETCH(bool, onButton);
        QFETCH(int, moves);
        ProbedWindow window(emptyFrameRepository());
        auto* root = new QWidget;
        auto* button = new QPushButton(QStringLiteral("button"), root);
        button->setGeometry(10, 10, 100, 30);
        window.setRootView(root);
        window.setMovableByWindowBackground(movable);
        window.show();
        QTest::mousePress(onButton ? static_cast<QWidget*>(button) : root, Qt::LeftButton, {},
                          onButton ? QPoint(20, 15) : QPoint(400, 400));
        QCOMPARE(window.moves, moves);
    }
};

KAIRU_SHELL_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
