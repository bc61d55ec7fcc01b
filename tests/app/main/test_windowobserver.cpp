/*
 * Checks how the window width selects one or two panes, and that both observers signal each report
 * or pick even when the value stays the same. The width can come from the constructor or from
 * invalidateIsIphone, and both use the same breakpoint of 748. Signals are counted with spies
 * created after construction, so the initial value is not counted.
 */
#include "app/main/ActivityMenu.h"
#include "app/main/MainWindowObserver.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

using namespace kairu;

class TestWindowObserver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsFromTheMainWindow_data()
    {
        QTest::addColumn<std::optional<double>>("width");
        QTest::addColumn<bool>("doublePane");
        // Without a width the observer assumes two panes, until a report says otherwise.
        QTest::newRow("no main window yet") << std::optional<double>() << true;
        QTest::newRow("700 wide") << std::optional<double>(700) << false;
        QTest::newRow("800 wide") << std::optional<double>(800) << true;
        QTest::newRow("at the breakpoint") << std::optional<double>(748) << true;
    }

    void startsFromTheMainWindow()
    {
        QFETCH(std::optional<double>, width);
        QFETCH(bool, doublePane);
        MainWindowObserver observer(width);
        QCOMPARE(observer.isDoublePaneMode(), doublePane);
        QCOMPARE(observer.isIphone(), false);
        QCOMPARE(observer.breakpoint(), 748.0);
    }

    void widthDecidesThePanes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("doublePane");
        // The breakpoint itself counts as wide; 747.9 is the narrow side.
        QTest::newRow("748") << 748.0 << true;
        QTest::newRow("747.9") << 747.9 << false;
        QTest::newRow("0") << 0.0 << false;
        QTest::newRow("320") << 320.0 << false;
        QTest::newRow("1200") << 1200.0 << true;
        // Comparisons with NaN are false, so a "width >= breakpoint" test falls to one pane.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    }

    void widthDecidesThePanes()
    {
        QFETCH(double, width);
        QFETCH(bool, doublePane);
        // Starts with two panes, so the narrow rows show that the report changed the mode.
        MainWindowObserver observer(std::nullopt);
        observer.invalidateIsIphone(width);
        QCOMPARE(observer.isDoublePaneMode(), doublePane);
        // Despite the method's name, even a width of 0 does not make this true.
        QCOMPARE(observer.isIphone(), false);
    }

    // Every report is announced, also when nothing changes, so each observer redraws.
    void everyReportIsAnnounced()
    {
        MainWindowObserver observer(std::optional<double>(900));
        QSignalSpy panes(&observer, &MainWindowObserver::isDoublePaneModeChanged);
        QSignalSpy phone(&observer, &MainWindowObserver::isIphoneChanged);
        observer.invalidateIsIphone(900);
        observer.invalidateIsIphone(900);
        QCOMPARE(panes.count(), 2);
        QCOMPARE(phone.count(), 2);
        QCOMPARE(panes.last().first().toBool(), true);
    }

    void activityMenuKeepsThePick()
    {
        ActivityMenu menu;
        QVERIFY(menu.activeMenu() == MainMenuSelector::Main());
        QSignalSpy spy(&menu, &ActivityMenu::activeMenuChanged);
        // The same pick twice has to give two signals; a check for an unchanged value in the
        // setter would break this.
        menu.setActiveMenu(MainMenuSelector::Scratchpad());
        menu.setActiveMenu(MainMenuSelector::Scratchpad());
        QCOMPARE(spy.count(), 2);
        QVERIFY(menu.activeMenu() == MainMenuSelector::Scratchpad());
    }
};

QTEST_GUILESS_MAIN(TestWindowObserver)
#include "test_windowobserver.moc"
