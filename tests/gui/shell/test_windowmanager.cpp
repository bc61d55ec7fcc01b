#include "ShellTest.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/WindowManager.h"

using namespace kairu;
using kairu::test::emptyFrameRepository;

class TestWindowManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt re-creates the native window to change its level; the window stays where and as it was.
    void levelKeepsFrameAndVisibility_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }

    void levelKeepsFrameAndVisibility()
    {
        QFETCH(bool, shown);
        MainWindow window(emptyFrameRepository());
        WindowManager manager(window);
        window.setVisible(shown);
        const QRect frame(150, 90, 700, 640);
        window.setGeometry(frame);

        manager.setWindowLevelToFloat();
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.isVisible(), shown);
        QCOMPARE(window.geometry(), frame);

        manager.setWindowLevelToNormal();
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.isVisible(), shown);
        QCOMPARE(window.geometry(), frame);
    }

    void activateShowsTheWindowFromWhereverItWas_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("hidden by closing") << "hidden";
        QTest::newRow("minimised") << "minimised";
        QTest::newRow("shown") << "shown";
    }

    void activateShowsTheWindowFromWhereverItWas()
    {
        QFETCH(QString, from);
        MainWindow window(emptyFrameRepository());
        WindowManager manager(window);
        window.show();
        if (from == u"hidden")
            window.hide();
        else if (from == u"minimised")
            manager.miniaturizeWindow();
        QCOMPARE(window.isMinimized(), from == u"minimised");

        manager.activateWindow();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }

    // Whether the window is key is set here: offscreen activation does not follow the window system.
    void toggleHidesTheKeyWindowAndShowsAnyOther_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("key") << true << true << false;
        QTest::newRow("shown, another window key") << true << false << true;
        QTest::newRow("hidden by closing") << false << false << true;
    }

    void toggleHidesTheKeyWindowAndShowsAnyOther()
    {
        QFETCH(bool, shown);
        QFETCH(bool, key);
        QFETCH(bool, shownAfter);
        MainWindow window(emptyFrameRepository());
        QWidget other;
        WindowManager manager(window);
        window.setVisible(shown);
        other.show();
        QApplication::setActiveWindow(key ? static_cast<QWidget*>(&window) : &other);
        QCOMPARE(window.isActiveWindow(), key);

        manager.toggleWindowVisibility();
        QCOMPARE(window.isVisible(), shownAfter);
    }
};

KAIRU_SHELL_TEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"
