#include "FakeShortcutsPortal.h"
#include "support/PrivateBus.h"

#include "platform/shortcuts/GlobalShortcutBackends.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// QTest columns and QFETCH carry values in QVariant, so both types must be known to the meta-type
// system.
Q_DECLARE_METATYPE(kairu::GlobalShortcutBackendKind)
Q_DECLARE_METATYPE(std::optional<uint>)

namespace {
using Kind = GlobalShortcutBackendKind;
} // namespace

class TestBackendChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_busStarted = m_bus.start(); }

    // The portal when the desktop offers a version the app speaks, else the key grab on X11, else none.
    void choice_data()
    {
        QTest::addColumn<std::optional<uint>>("portalVersion");
        QTest::addColumn<bool>("onX11");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("portal 1 on X11") << std::optional<uint>(1) << true << Kind::portal;
        QTest::newRow("portal 2 elsewhere") << std::optional<uint>(2) << false << Kind::portal;
        // Version 0 is a present value, not an empty optional, and still must not count as a
        // usable portal: the choice falls through to the X11 flag, just as with no portal.
        QTest::newRow("portal 0 on X11") << std::optional<uint>(0) << true << Kind::x11;
        QTest::newRow("no portal on X11") << std::optional<uint>() << true << Kind::x11;
        QTest::newRow("portal 0 elsewhere") << std::optional<uint>(0) << false << Kind::none;
        QTest::newRow("nothing") << std::optional<uint>() << false << Kind::none;
    }

    void choice()
    {
        QFETCH(std::optional<uint>, portalVersion);
        QFETCH(bool, onX11);
        QFETCH(Kind, kind);
        QCOMPARE(chooseGlobalShortcutBackend(portalVersion, onX11), kind);
    }

    // The version is read from the desktop's portal; without the portal, or without a bus, there is none.
    // The backend made follows it (this test runs without X11).
    void versionFromTheDesktop_data()
    {
        QTest::addColumn<int>("portalVersion"); // -1: no portal on the bus, -2: no bus
        QTest::addColumn<std::optional<uint>>("read");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("version 1") << 1 << std::optional<uint>(1) << Kind::portal;
        QTest::newRow("version 2") << 2 << std::optional<uint>(2) << Kind::portal;
        QTest::newRow("version 0") << 0 << std::optional<uint>(0) << Kind::none;
        QTest::newRow("no portal") << -1 << std::optional<uint>() << Kind::none;
        QTest::newRow("no bus") << -2 << std::optional<uint>() << Kind::none;
    }

    void versionFromTheDesktop()
    {
        QFETCH(int, portalVersion);
        QFETCH(std::optional<uint>, read);
        QFETCH(Kind, kind);
        // Only the row without a bus can run when the daemon failed to start; the others need a
        // live connection.
        if (portalVersion != -2 && !m_busStarted)
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        std::unique_ptr<FakeShortcutsPortal> portal;
        // Version 0 also gets a portal, so that row tests an unsupported version and not an absent
        // one. Negative values are markers and must not reach the uint conversion.
        if (portalVersion >= 0)
            portal =
                std::make_unique<FakeShortcutsPortal>(m_bus.connect(QStringLiteral("portal")),
                                                      PortalBehaviour{uint(portalVersion), true, 0, 0, {}});
        // A QDBusConnection made from a name nobody has connected is simply disconnected, which
        // stands for a desktop without a bus.
        const QDBusConnection app = portalVersion == -2 ? QDBusConnection(QStringLiteral("no bus"))
                                                        : m_bus.connect(QStringLiteral("app"));
        auto version = globalShortcutsPortalVersion(app);
        QTRY_VERIFY(version.isFinished());
        QCOMPARE(version.result(), read);
        auto backend = makeGlobalShortcutBackend(app, QStringLiteral("org.example.Kairu"));
        QTRY_VERIFY(backend.isFinished());
        // Checked before kind() is called: even the none choice yields a backend object, not a
        // null pointer.
        QVERIFY(backend.result());
        QCOMPARE(backend.result()->kind(), kind);
    }

private:
    PrivateBus m_bus;
    bool m_busStarted = false;
};

QTEST_GUILESS_MAIN(TestBackendChoice)
#include "test_backendchoice.moc"
