#include "ShellTest.h"
#include "TrayBus.h"
#include "gui/shell/DBusMenuExporter.h"

#include <QMenu>
#include <QSignalSpy>

using namespace kairu;
using namespace kairu::test;

namespace {
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString menuPath = QStringLiteral("/MenuBar");

// The host's view of the whole menu.
DBusMenuLayoutItem layoutOf(FakeHost& host)
{
    const QDBusMessage reply = host.call(u"GetLayout"_qs, {0, -1, QStringList()});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1).value<QDBusArgument>());
}

// What the host sees of each action: its label (or "-" for a separator) and whether it can be clicked.
QStringList describe(const DBusMenuLayoutItem& root)
{
    QStringList items;
    for (const DBusMenuLayoutItem& child : root.children) {
        const QVariantMap& p = child.properties;
        const QString text =
            p.value(u"type"_qs) == u"separator"_qs ? u"-"_qs : p.value(u"label"_qs).toString();
        items.append(text + (p.value(u"enabled"_qs, true).toBool() ? QString() : u" (off)"_qs));
    }
    return items;
}

QStringList describe(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions()) {
        const QString text = action->isSeparator() ? u"-"_qs : DBusMenuExporter::dbusLabel(action->text());
        items.append(text + (action->isEnabled() ? QString() : u" (off)"_qs));
    }
    return items;
}
} // namespace

// A menu as a tray host reads it over a bus of the test's own.
class TestDBusMenuExporter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PrivateBus> m_bus;
    QMenu m_menu;
    QAction* m_start = nullptr;
    QAction* m_pause = nullptr;
    QAction* m_finish = nullptr;
    std::unique_ptr<DBusMenuExporter> m_exporter;
    std::unique_ptr<FakeHost> m_host;

private Q_SLOTS:
    void initTestCase()
    {
        if (!PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->start());
    }

    // A menu shaped like the status menu in a session.
    void init()
    {
        m_menu.clear();
        m_start = m_menu.addAction(u"Start &Session"_qs);
        m_pause = m_menu.addAction(u"Pause"_qs);
        m_menu.addSeparator();
        m_finish = m_menu.addAction(u"Finish"_qs);
        m_finish->setEnabled(false);
        QDBusConnection bus = m_bus->connect(u"menu"_qs);
        m_exporter = std::make_unique<DBusMenuExporter>(bus, menuPath, &m_menu);
        m_host = std::make_unique<FakeHost>(m_bus->connect(u"host"_qs), bus.baseService(), menuPath,
                                            menuInterface);
    }

    void cleanup()
    {
        m_host.reset();
        m_exporter.reset();
    }

    void label_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");

        QTest::newRow("plain") << u"Finish"_qs << u"Finish"_qs;
        QTest::newRow("mnemonic") << u"Start &Session"_qs << u"Start _Session"_qs;
        QTest::newRow("underscore") << u"my_task"_qs << u"my__task"_qs;
        QTest::newRow("ampersand") << u"Read && write"_qs << u"Read & write"_qs;
        QTest::newRow("trailing ampersand") << u"R&"_qs << u"R&"_qs;
    }

    void label()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QCOMPARE(DBusMenuExporter::dbusLabel(text), label);
    }

    // The host sees the menu as it is, each state after the last; ids stay while the actions live.
    void layoutFollowsTheMenu()
    {
        QCOMPARE(m_host->property(u"Version"_qs).toUInt(), 3u);
        DBusMenuLayoutItem layout = layoutOf(*m_host);
        QCOMPARE(describe(layout), describe(m_menu));
        QCOMPARE(describe(layout),
                 (QStringList{u"Start _Session"_qs, u"Pause"_qs, u"-"_qs, u"Finish (off)"_qs}));
        const int pauseId = layout.children[1].id;

        // The next state: the start item goes, finishing is possible, pausing is now resuming.
        m_menu.removeAction(m_start);
        m_finish->setEnabled(true);
        m_pause->setText(u"Resume"_qs);
        QTRY_COMPARE(m_host->heard(u"LayoutUpdated"_qs), 1);
        QCOMPARE(m_host->heard(u"ItemsPropertiesUpdated"_qs), 1);
        layout = layoutOf(*m_host);
        QCOMPARE(describe(layout), describe(m_menu));
        QCOMPARE(layout.children[0].id, pauseId);

        // Only what changed is sent; "enabled" went back to its default.
        const QDBusMessage update =
            m_host->messages.at(m_host->signals_.indexOf(u"ItemsPropertiesUpdated"_qs));
        const auto updated =
            qdbus_cast<QList<DBusMenuItemProperties>>(update.arguments().value(0).value<QDBusArgument>());
        const auto removed = qdbus_cast<QList<DBusMenuItemRemovedProperties>>(
            update.arguments().value(1).value<QDBusArgument>());
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated[0].id, pauseId);
        QCOMPARE(updated[0].properties, (QVariantMap{{u"label"_qs, u"Resume"_qs}}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed[0].names, QStringList{u"enabled"_qs});

        // A change and its undoing before the host hears: nothing to tell.
        m_pause->setEnabled(false);
        m_pause->setEnabled(true);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(m_host->heard(u"ItemsPropertiesUpdated"_qs), 1);
    }

    void click_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::newRow("event") << false;
        QTest::newRow("event group") << true;
    }

    // A click runs the action once; a click on a disabled item does nothing.
    void click()
    {
        QFETCH(bool, grouped);
        const DBusMenuLayoutItem layout = layoutOf(*m_host);
        QSignalSpy started(m_start, &QAction::triggered);
        QSignalSpy finished(m_finish, &QAction::triggered);
        for (int index : {0, 3}) {
            const int id = layout.children[index].id;
            const QVariant data = QVariant::fromValue(QDBusVariant(QString()));
            if (grouped) {
                const QList<DBusMenuEvent> events{{id, u"clicked"_qs, QDBusVariant(QString()), 0}};
                QCOMPARE(m_host->call(u"EventGroup"_qs, {QVariant::fromValue(events)}).type(),
                         QDBusMessage::ReplyMessage);
            } else {
                QCOMPARE(m_host->call(u"Event"_qs, {id, u"clicked"_qs, data, 0u}).type(),
                         QDBusMessage::ReplyMessage);
            }
        }
        QTRY_COMPARE(started.count(), 1);
        QTest::qWait(50);
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 0);
    }

    // An id the menu never had is an error for the host, not a click on something else.
    void unknownItem()
    {
        const QDBusMessage reply =
            m_host->call(u"Event"_qs, {999, u"clicked"_qs, QVariant::fromValue(QDBusVariant(QString())), 0u});
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    }
};

KAIRU_SHELL_TEST_MAIN(TestDBusMenuExporter)
#include "test_dbusmenuexporter.moc"
