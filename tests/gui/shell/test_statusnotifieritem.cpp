#include "ShellTest.h"
#include "TrayBus.h"
#include "gui/shell/MacProgressPie.h"
#include "gui/shell/StatusNotifierItem.h"

#include <QMenu>
#include <QSignalSpy>

using namespace kairu;
using namespace kairu::test;

namespace {
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");

QIcon solidIcon(QColor color)
{
    QImage image(44, 44, QImage::Format_ARGB32);
    image.fill(color);
    return QIcon(QPixmap::fromImage(image));
}

// The pixels of `image` as the item sends them: alpha, red, green, blue bytes.
QByteArray wirePixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            pixels += char(qAlpha(pixel));
            pixels += char(qRed(pixel));
            pixels += char(qGreen(pixel));
            pixels += char(qBlue(pixel));
        }
    }
    return pixels;
}
} // namespace

// Our tray item on a bus of the test's own, seen by a stand-in watcher and host.
class TestStatusNotifierItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PrivateBus> m_bus;

    std::unique_ptr<StatusNotifierItem> makeItem()
    {
        return std::make_unique<StatusNotifierItem>(m_bus->connect(u"item"_qs), u"app.kairu.test"_qs, true);
    }

    FakeHost host(const StatusNotifierItem& item)
    {
        return FakeHost(m_bus->connect(u"host"_qs), item.serviceName(), StatusNotifierItem::itemPath(),
                        itemInterface);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->start());
    }

    // The item registers with the watcher it finds, again when the watcher comes back, and is unavailable
    // while there is none.
    void registration()
    {
        FakeWatcher watcher(m_bus->connect(u"watcher"_qs));
        QVERIFY(watcher.start());
        auto item = makeItem();
        QVERIFY(item->serviceName().startsWith(
            u"org.kde.StatusNotifierItem-%1-"_qs.arg(QCoreApplication::applicationPid())));
        QVERIFY(item->isAvailable());
        QTRY_COMPARE(watcher.registrations, QStringList{item->serviceName()});

        QSignalSpy availability(item.get(), &StatusItemView::availabilityChanged);
        QVERIFY(watcher.stop());
        QTRY_COMPARE(availability.count(), 1);
        QVERIFY(!item->isAvailable());

        QVERIFY(watcher.start());
        QTRY_COMPARE(watcher.registrations.count(), 2);
        QCOMPARE(watcher.registrations.last(), item->serviceName());
        QVERIFY(item->isAvailable());
        QCOMPARE(availability.count(), 2);
    }

    void noWatcher()
    {
        auto item = makeItem();
        QVERIFY(!item->isAvailable());
        FakeWatcher watcher(m_bus->connect(u"watcher"_qs));
        QVERIFY(watcher.start());
        QTRY_VERIFY(item->isAvailable());
        QTRY_COMPARE(watcher.registrations.count(), 1);
    }

    void fixedProperties()
    {
        QGuiApplication::setApplicationDisplayName(u"Kairu"_qs);
        auto item = makeItem();
        QMenu menu;
        item->setMenu(&menu);
        FakeHost reader = host(*item);
        QCOMPARE(reader.property(u"Category"_qs).toString(), u"ApplicationStatus"_qs);
        QCOMPARE(reader.property(u"Id"_qs).toString(), u"app.kairu.test"_qs);
        QCOMPARE(reader.property(u"Title"_qs).toString(), u"Kairu"_qs);
        QCOMPARE(reader.property(u"Status"_qs).toString(), u"Active"_qs);
        QCOMPARE(reader.property(u"ItemIsMenu"_qs).toBool(), false);
        QCOMPARE(reader.property(u"Menu"_qs).value<QDBusObjectPath>().path(), StatusNotifierItem::menuPath());
    }

    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("toolTip");

        QTest::newRow("idle") << QString() << u"Kairu"_qs;
        QTest::newRow("clock") << u"12:05"_qs << u"12:05"_qs;
        QTest::newRow("task with markup")
            << u"<b>Write</b> & read - 12:05"_qs << u"&lt;b&gt;Write&lt;/b&gt; &amp; read - 12:05"_qs;
    }

    // The label carries the title as text, the tooltip as escaped markup, the guide the title's width.
    void title()
    {
        QFETCH(QString, title);
        QFETCH(QString, toolTip);
        QGuiApplication::setApplicationDisplayName(u"Kairu"_qs);
        auto item = makeItem();
        FakeHost reader = host(*item);
        item->setTitle(title);
        QCOMPARE(reader.property(u"XAyatanaLabel"_qs).toString(), title);
        QCOMPARE(reader.propertyAs<DBusToolTip>(u"ToolTip"_qs).title, toolTip);
        const QString guide = reader.property(u"XAyatanaLabelGuide"_qs).toString();
        QCOMPARE(guide.size(), title.size());
        QCOMPARE(guide, StatusNotifierItem::labelGuide(title));
        // The same digit everywhere, so that the label does not change width as the clock runs.
        QCOMPARE(StatusNotifierItem::labelGuide(u"11:11"_qs), StatusNotifierItem::labelGuide(u"20:59"_qs));
    }

    // A host hears of a new label, tooltip or icon once per change, never when the value stays.
    void signalsOnlyOnChange()
    {
        FakeWatcher watcher(m_bus->connect(u"watcher"_qs));
        QVERIFY(watcher.start());
        auto item = makeItem();
        QVERIFY(item->isAvailable());
        FakeHost listener = host(*item);
        item->setTitle(u"12:05"_qs);
        item->setTitle(u"12:05"_qs);
        item->setImage(solidIcon(Qt::red));
        item->setImage(solidIcon(Qt::red));
        item->setTitle(u"12:04"_qs);
        QTRY_COMPARE(listener.heard(u"XAyatanaNewLabel"_qs), 2);
        QTRY_COMPARE(listener.heard(u"NewIcon"_qs), 1);
        QCOMPARE(listener.heard(u"NewToolTip"_qs), 2);
        QCOMPARE(listener.heard(u"NewStatus"_qs), 0);
        const QDBusMessage last = listener.messages.last();
        QCOMPARE(last.arguments().value(0).toString(), u"12:04"_qs);
        QCOMPARE(last.arguments().value(1).toString(), StatusNotifierItem::labelGuide(u"12:04"_qs));
    }

    // With no watcher no host shows the item: the clock in its title and the progress in its icon tell the
    // bus nothing, and a host that comes reads them as they are.
    void silentWithoutWatcher()
    {
        auto item = makeItem();
        QVERIFY(!item->isAvailable());
        FakeHost listener = host(*item);
        item->setTitle(u"12:05"_qs);
        item->setImage(solidIcon(Qt::red));
        item->setTitle(u"12:04"_qs);
        // A round trip to the item: anything it had sent before would have arrived by now.
        QCOMPARE(listener.property(u"XAyatanaLabel"_qs).toString(), u"12:04"_qs);
        QCOMPARE(listener.heard(u"XAyatanaNewLabel"_qs), 0);
        QCOMPARE(listener.heard(u"NewToolTip"_qs), 0);
        QCOMPARE(listener.heard(u"NewIcon"_qs), 0);

        FakeWatcher watcher(m_bus->connect(u"watcher"_qs));
        QVERIFY(watcher.start());
        QTRY_VERIFY(item->isAvailable());
        item->setTitle(u"12:03"_qs);
        QTRY_COMPARE(listener.heard(u"XAyatanaNewLabel"_qs), 1);
    }

    // Both sizes, each pixel as alpha, red, green, blue bytes whatever the machine's byte order.
    void icon()
    {
        auto item = makeItem();
        FakeHost reader = host(*item);
        item->setImage(solidIcon(QColor(0x11, 0x22, 0x33, 0xff)));
        const auto images = reader.propertyAs<QList<DBusImage>>(u"IconPixmap"_qs);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].width, 22);
        QCOMPARE(images[1].width, 44);
        QCOMPARE(images[1].pixels.size(), 44 * 44 * 4);
        QCOMPARE(images[0].pixels.left(4), QByteArray("\xff\x11\x22\x33", 4));
    }

    // The tray's pie reaches a dense panel drawn for it: the 44-pixel image is the pie drawn at twice the
    // density, not the 22-pixel one again or enlarged.
    void pieAtBothDensities()
    {
        auto item = makeItem();
        FakeHost reader = host(*item);
        item->setImage(MacProgressPie().drawProgressMenuBarButton(0.3, false));
        const auto images = reader.propertyAs<QList<DBusImage>>(u"IconPixmap"_qs);
        QCOMPARE(images.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QImage drawn = MacProgressPie::image(0.3, false, i + 1);
            QCOMPARE(images[i].width, drawn.width());
            QCOMPARE(images[i].height, drawn.height());
            QVERIFY(images[i].pixels == wirePixels(drawn));
        }
        QCOMPARE(images[1].width, 44);
    }

    // The primary and the middle click are the item's activation; the wheel does nothing.
    void activation_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<int>("activations");
        QTest::newRow("primary click") << u"Activate"_qs << QVariantList{10, 5} << 1;
        QTest::newRow("middle click") << u"SecondaryActivate"_qs << QVariantList{10, 5} << 1;
        QTest::newRow("wheel") << u"Scroll"_qs << QVariantList{120, u"vertical"_qs} << 0;
    }

    void activation()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(int, activations);
        auto item = makeItem();
        FakeHost caller = host(*item);
        QSignalSpy activated(item.get(), &StatusItemView::activated);
        QCOMPARE(caller.call(method, arguments).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(activated.count(), activations);
    }
};

KAIRU_SHELL_TEST_MAIN(TestStatusNotifierItem)
#include "test_statusnotifieritem.moc"
