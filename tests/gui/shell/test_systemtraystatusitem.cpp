#include "ShellTest.h"
#include "gui/shell/SystemTrayStatusItem.h"

#include <QMenu>
#include <QSignalSpy>

using namespace kairu;

// The real tray item where there is no tray (the tests' platform has none): it says so, and everything it
// is given is taken without showing anything.
class TestSystemTrayStatusItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noTray()
    {
        SystemTrayStatusItem item(true);
        QVERIFY(!item.isAvailable());
        QMenu menu;
        item.setMenu(&menu);
        item.setImage(QIcon(QPixmap::fromImage(QImage(22, 22, QImage::Format_ARGB32_Premultiplied))));
        item.setTitle(u"Work: Write - 12:05"_qs);
        item.setLength(std::nullopt);
        item.setMenu(nullptr);
    }

    // The primary and the middle click activate the item; the secondary one is the host's menu, the double
    // click its own.
    void activation_data()
    {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<int>("activations");
        QTest::newRow("primary click") << QSystemTrayIcon::Trigger << 1;
        QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << 1;
        QTest::newRow("secondary click") << QSystemTrayIcon::Context << 0;
        QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << 0;
    }

    void activation()
    {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(int, activations);
        SystemTrayStatusItem item(true);
        QSignalSpy activated(&item, &StatusItemView::activated);
        Q_EMIT item.icon().activated(reason);
        QCOMPARE(activated.count(), activations);
    }

    // The app opens the menu at the pointer where it may place menus; elsewhere the host does.
    void menuPosition()
    {
        QVERIFY(SystemTrayStatusItem(true).menuPosition().has_value());
        QVERIFY(!SystemTrayStatusItem(false).menuPosition().has_value());
    }
};

KAIRU_SHELL_TEST_MAIN(TestSystemTrayStatusItem)
#include "test_systemtraystatusitem.moc"
