#include "ShellTest.h"
#include "gui/shell/SystemTrayStatusItem.h"

#include <QMenu>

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

    // The app opens the menu at the pointer where it may place menus; elsewhere the host does.
    void menuPosition()
    {
        QVERIFY(SystemTrayStatusItem(true).menuPosition().has_value());
        QVERIFY(!SystemTrayStatusItem(false).menuPosition().has_value());
    }
};

KAIRU_SHELL_TEST_MAIN(TestSystemTrayStatusItem)
#include "test_systemtraystatusitem.moc"
