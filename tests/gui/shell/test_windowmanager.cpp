/*
 * Drives a WindowManager against a real MainWindow and checks the window's state after changing
 * its level, activating it and toggling it. Each test builds its own window first and then the
 * manager that refers to it, brings the window into the starting state named by the data row,
 * makes the call and reads the state back from the window. The starting state is itself checked
 * where it might not have taken hold, so that a failed setup is not mistaken for a failed call.
 */
#include "ShellTest.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/WindowManager.h"

#include <QSignalSpy>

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
        // Set after the visibility, so the frame compared below is this one and not one chosen
        // while showing the window.
        window.setGeometry(frame);

        manager.setWindowLevelToFloat();
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // QWidget::setWindowFlags hides a visible widget, so a shown window has to be shown again,
        // while a hidden one must not pop up.
        QCOMPARE(window.isVisible(), shown);
        QCOMPARE(window.geometry(), frame);

        // Going back changes the flags a second time, so the same frame and visibility are checked
        // again.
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
        // Confirms that the window really is minimised, or is not, before activation is tested.
        QCOMPARE(window.isMinimized(), from == u"minimised");

        manager.activateWindow();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }

    // Whether the window is key is set here: offscreen activation does not follow the window system. The key
    // window is put away as closing it does: hidden only with a tray to bring it back from, else minimised so
    // the taskbar still reaches it; a window put away comes back.
    void toggleHidesTheKeyWindowAndShowsAnyOther_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("shownAfter");
        QTest::addColumn<bool>("minimisedAfter");
        for (const bool tray : {true, false}) {
            const QString with = tray ? u"tray: "_qs : u"no tray: "_qs;
            // Only this row depends on the tray. Qt counts a minimised window as visible, so
            // without a tray both results are true, and with one both are false.
            QTest::newRow(qPrintable(with + u"key"_qs)) << tray << u"shown"_qs << true << !tray << !tray;
            QTest::newRow(qPrintable(with + u"shown, another window key"_qs))
                << tray << u"shown"_qs << false << true << false;
            QTest::newRow(qPrintable(with + u"hidden by closing"_qs))
                << tray << u"hidden"_qs << false << true << false;
            // Being key is not enough to be put away: a minimised window is restored even if it is
            // still the active one.
            QTest::newRow(qPrintable(with + u"minimised, still key"_qs))
                << tray << u"minimised"_qs << true << true << false;
        }
    }

    void toggleHidesTheKeyWindowAndShowsAnyOther()
    {
        QFETCH(bool, tray);
        QFETCH(QString, from);
        QFETCH(bool, key);
        QFETCH(bool, shownAfter);
        QFETCH(bool, minimisedAfter);
        MainWindow window(emptyFrameRepository());
        window.setHasTray(tray);
        QWidget other;
        WindowManager manager(window);
        window.setVisible(from != u"hidden");
        if (from == u"minimised")
            manager.miniaturizeWindow();
        other.show();
        QApplication::setActiveWindow(key ? static_cast<QWidget*>(&window) : &other);
        QCOMPARE(window.isActiveWindow(), key);
        // Created after the setup, so that minimising the window there is not counted.
        QSignalSpy putAway(&window, &MainWindow::willPutAway);

        manager.toggleWindowVisibility();
        QCOMPARE(window.isVisible(), shownAfter);
        QCOMPARE(window.isMinimized(), minimisedAfter);
        // The signal comes once when a shown key window is put away, with or without a tray, and
        // not when the toggle brings a window up.
        QCOMPARE(putAway.count(), key && from == u"shown" ? 1 : 0);
    }
};

KAIRU_SHELL_TEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"
