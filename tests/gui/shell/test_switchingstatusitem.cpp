#include "ShellTest.h"
#include "TrayBus.h"
#include "gui/shell/StatusNotifierItem.h"
#include "gui/shell/SwitchingStatusItem.h"

#include <QMenu>
#include <QSignalSpy>

using namespace kairu;
using namespace kairu::test;

// Our own item while a watcher runs, the fallback while none does, switching both ways and never both.
class TestSwitchingStatusItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    }

    void fallbackAndBack()
    {
        PrivateBus bus;
        QVERIFY(bus.start());
        int fallbacksMade = 0;
        QPointer<RecordingStatusItemView> fallback;
        auto own = std::make_unique<StatusNotifierItem>(bus.connect(u"item"_qs), u"app.kairu.test"_qs, true);
        StatusNotifierItem& preferred = *own;
        SwitchingStatusItem item(std::move(own), [&] {
            ++fallbacksMade;
            auto made = std::make_unique<RecordingStatusItemView>();
            fallback = made.get();
            return std::unique_ptr<StatusItemView>(std::move(made));
        });
        QSignalSpy availability(&item, &StatusItemView::availabilityChanged);
        QSignalSpy activated(&item, &StatusItemView::activated);

        // No watcher: the fallback shows, with all the item was given.
        QCOMPARE(fallbacksMade, 1);
        QVERIFY(fallback);
        QCOMPARE(&item.current(), fallback.data());
        QVERIFY(item.isAvailable());
        QMenu menu;
        item.setMenu(&menu);
        item.setTitle(u"12:05"_qs);
        QCOMPARE(fallback->title, u"12:05"_qs);
        Q_EMIT fallback->activated();
        QCOMPARE(activated.count(), 1);

        // A watcher comes: the fallback is gone, our item registers and carries the title.
        FakeWatcher watcher(bus.connect(u"watcher"_qs));
        QVERIFY(watcher.start());
        QTRY_VERIFY(!fallback);
        QCOMPARE(&item.current(), &preferred);
        QTRY_COMPARE(watcher.registrations, QStringList{preferred.serviceName()});
        QVERIFY(item.isAvailable());
        FakeHost host(bus.connect(u"host"_qs), preferred.serviceName(), StatusNotifierItem::itemPath(),
                      u"org.kde.StatusNotifierItem"_qs);
        QCOMPARE(host.property(u"XAyatanaLabel"_qs).toString(), u"12:05"_qs);

        // It goes: a new fallback takes over with the latest title and the menu.
        item.setTitle(u"12:04"_qs);
        QVERIFY(watcher.stop());
        QTRY_VERIFY(fallback);
        QCOMPARE(fallbacksMade, 2);
        QCOMPARE(fallback->title, u"12:04"_qs);
        QCOMPARE(fallback->menu, &menu);

        // With a fallback that finds no tray either, the item is unavailable, so the window stays reachable.
        fallback->setAvailable(false);
        QVERIFY(!item.isAvailable());
        QCOMPARE(availability.count(), 1);
        QCOMPARE(availability.last().value(0).toBool(), false);
        QVERIFY(watcher.start());
        QTRY_VERIFY(item.isAvailable());
        QCOMPARE(availability.count(), 2);
    }
};

KAIRU_SHELL_TEST_MAIN(TestSwitchingStatusItem)
#include "test_switchingstatusitem.moc"
