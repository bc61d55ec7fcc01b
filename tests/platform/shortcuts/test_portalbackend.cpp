#include "FakeShortcutsPortal.h"
#include "support/PrivateBus.h"
#include "support/WarningCounter.h"

#include "platform/shortcuts/PortalShortcutBackend.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using Availability = GlobalShortcutStatus::Availability;

// The order matters: the tests expect the names in this order in the BindShortcuts call and read
// the portal's bound list by index, 0 for startSession and 1 for showKairu.
const QList<GlobalShortcut> shortcuts{
    {QStringLiteral("startSession"), QStringLiteral("Start a session"),
     QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_S)},
    {QStringLiteral("showKairu"), QStringLiteral("Show or hide the timer window"),
     QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_Equal)},
};

// Settled means answered, not granted: an unavailable shortcut counts too, so a wait on this also
// ends after a refusal. Both names are looked at even when fewer were bound, so a name left out of
// a bind must not stay pending.
bool allSettled(const GlobalShortcutBackend& backend)
{
    // One pending name is enough to keep waiting.
    for (const GlobalShortcut& shortcut : shortcuts)
        if (backend.status(shortcut.name).availability == Availability::pending)
            return false;
    return true;
}

// The stand-in portal and the app's backend, each on a connection of its own.
struct PortalFixture
{
    // The version is read back from the portal member because `behaviour` has been moved from by
    // then. This relies on the portal being initialised before the backend.
    PortalFixture(PrivateBus& bus, PortalBehaviour behaviour)
        : portal(bus.connect(QStringLiteral("portal")), std::move(behaviour)),
          backend(std::make_unique<PortalShortcutBackend>(bus.connect(QStringLiteral("app")),
                                                          QStringLiteral("org.example.Kairu"), nullptr,
                                                          portal.behaviour.version))
    {
    }

    // Binds `bound` and waits for the desktop's answer.
    bool bind(const QList<GlobalShortcut>& bound = shortcuts)
    {
        // Returns before the portal has answered; the wait below runs the event loop that both
        // ends need.
        backend->bind(bound);
        // False after ten seconds without an answer for both names, so callers wrap this in
        // QVERIFY.
        return QTest::qWaitFor([this] { return allSettled(*backend); }, 10'000);
    }

    // Declared before the backend on purpose: members are built in this order and destroyed in
    // reverse, so the portal is there before the backend starts and still there when it goes.
    FakeShortcutsPortal portal;
    std::unique_ptr<PortalShortcutBackend> backend;
};

} // namespace

// One private bus serves all the tests, but each builds its own fixture, so calls and sessions
// start afresh.
class TestPortalBackend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class, so the tests below can take the
        // bus as running.
        if (!m_bus.start())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it); no portal tests");
    }

    // The app id is registered first where the desktop has the registry; the session and the bind go
    // through request objects; the desktop's own words for each trigger are kept.
    void bindsThroughRequests_data()
    {
        QTest::addColumn<bool>("registry");
        QTest::newRow("with the host registry") << true;
        QTest::newRow("without it") << false;
    }

    void bindsThroughRequests()
    {
        QFETCH(bool, registry);
        // The behaviour's values are, in order, the version, whether the registry is there, the
        // responses to session creation and to the bind, and the names withheld.
        PortalFixture f(m_bus, {1, registry, 0, 0, {}});
        FakeShortcutsPortal& portal = f.portal;
        PortalShortcutBackend& backend = *f.backend;
        backend.bind(shortcuts);
        // Nothing has run the event loop since bind(), so no answer can have been handled yet and
        // the name must read as pending.
        QCOMPARE(backend.status(QStringLiteral("startSession")).availability, Availability::pending);
        QTRY_VERIFY(allSettled(backend));

        // The portal's record names a session by the last part of its path, so a session path
        // ending in "/abc" is expected as "BindShortcuts abc startSession,showKairu".
        QStringList expected{QStringLiteral("CreateSession"), QStringLiteral("BindShortcuts ") +
                                                                  portal.session.section(u'/', -1) +
                                                                  QStringLiteral(" startSession,showKairu")};
        if (registry)
            expected.prepend(QStringLiteral("Register org.example.Kairu"));
        // Comparing the whole list fixes the order as well and rules out extra calls: three
        // entries with the registry, two without.
        QCOMPARE(portal.calls, expected);
        QCOMPARE(portal.bound.at(0).properties.value(QStringLiteral("preferred_trigger")).toString(),
                 QStringLiteral("CTRL+ALT+LOGO+s"));
        QCOMPARE(portal.bound.at(1).properties.value(QStringLiteral("preferred_trigger")).toString(),
                 QStringLiteral("CTRL+ALT+LOGO+equal"));
        QCOMPARE(portal.bound.at(0).properties.value(QStringLiteral("description")).toString(),
                 QStringLiteral("Start a session"));
        // The "desktop " prefix is not in the trigger the app sent, so finding it here proves that
        // the text comes from the portal's answer and not from the preferred combination.
        QCOMPARE(
            backend.status(QStringLiteral("startSession")),
            (GlobalShortcutStatus{Availability::available, {}, QStringLiteral("desktop CTRL+ALT+LOGO+s")}));
        QVERIFY(backend.desktopKeepsCombinations());
    }

    void configureDialog_data()
    {
        QTest::addColumn<uint>("version");
        QTest::addColumn<bool>("offered");
        QTest::newRow("version 1 has none") << 1u << false;
        QTest::newRow("version 2") << 2u << true;
    }

    // From version 2 the desktop shows its own dialog for the session's shortcuts when asked.
    void configureDialog()
    {
        QFETCH(uint, version);
        QFETCH(bool, offered);
        PortalFixture f(m_bus, {version, true, 0, 0, {}});
        QVERIFY(!f.backend->canConfigureShortcuts()); // no session yet
        QVERIFY(f.bind());
        QCOMPARE(f.backend->canConfigureShortcuts(), offered);
        // Called for version 1 as well, where it must be harmless and leave no ConfigureShortcuts
        // call behind.
        f.backend->configureShortcuts();
        const QString asked = QStringLiteral("ConfigureShortcuts ") + f.portal.session.section(u'/', -1);
        // The request travels over the bus, so its arrival has to be waited for.
        if (offered)
            QTRY_COMPARE(f.portal.calls.last(), asked);
        else
            QVERIFY(!f.portal.calls.contains(asked));
    }

    // A refusal makes the names unavailable with why, logged once per name and reason.
    void refusals_data()
    {
        QTest::addColumn<uint>("createResponse");
        QTest::addColumn<uint>("bindResponse");
        QTest::addColumn<QStringList>("withheld");
        QTest::addColumn<QString>("startMessage"); // empty: available
        QTest::addColumn<QString>("showMessage");
        QTest::newRow("declined by the user")
            << 0u << 1u << QStringList{} << "The shortcuts were declined on the desktop."
            << "The shortcuts were declined on the desktop.";
        QTest::newRow("failed on the desktop")
            << 0u << 2u << QStringList{} << "The desktop could not bind the shortcuts."
            << "The desktop could not bind the shortcuts.";
        // The bind response is 0 here, which would grant the names, so the message can only stem
        // from the refused session.
        QTest::newRow("no session") << 2u << 0u << QStringList{}
                                    << "The desktop refused a shortcut session to the app."
                                    << "The desktop refused a shortcut session to the app.";
        QTest::newRow("one not granted") << 0u << 0u << QStringList{"showKairu"} << ""
                                         << "The desktop did not grant this shortcut.";
    }

    void refusals()
    {
        QFETCH(uint, createResponse);
        QFETCH(uint, bindResponse);
        QFETCH(QStringList, withheld);
        QFETCH(QString, startMessage);
        QFETCH(QString, showMessage);
        PortalFixture f(m_bus, {1, true, createResponse, bindResponse, withheld});
        // Made before the first bind so that its warnings are counted.
        WarningCounter warnings("kairu.shortcuts");
        QVERIFY(f.bind());
        const PortalShortcutBackend& backend = *f.backend;
        // An empty message stands for a granted shortcut, so availability and text are checked
        // from one expected value.
        const auto check = [&](const QString& name, const QString& message) {
            const GlobalShortcutStatus status = backend.status(name);
            QCOMPARE(status.isAvailable(), message.isEmpty());
            QCOMPARE(status.message, message);
        };
        check(QStringLiteral("startSession"), startMessage);
        check(QStringLiteral("showKairu"), showMessage);
        // One warning is expected per refused name: 1 + 1 = 2 when the user declines, 0 + 1 = 1
        // when only showKairu is withheld.
        const int unavailable = int(!startMessage.isEmpty()) + int(!showMessage.isEmpty());
        QCOMPARE(warnings.count(), unavailable);
        // The same answer again is not logged again.
        QVERIFY(f.bind());
        check(QStringLiteral("showKairu"), showMessage);
        QCOMPARE(warnings.count(), unavailable);
    }

    // The desktop's Activated is the key-down and Deactivated the key-up, each once; only for this app's
    // session and its granted shortcuts, and only from the portal itself.
    void pressAndRelease()
    {
        // Withholding showKairu leaves a name that the session knows but did not grant, needed for
        // the negative checks below.
        PortalFixture f(m_bus, {1, true, 0, 0, {"showKairu"}});
        QVERIFY(f.bind());
        FakeShortcutsPortal& portal = f.portal;
        PortalShortcutBackend& backend = *f.backend;
        QSignalSpy pressed(&backend, &GlobalShortcutBackend::pressed);
        QSignalSpy released(&backend, &GlobalShortcutBackend::released);
        int handled = 0;
        connect(&backend, &GlobalShortcutBackend::released, this, [&handled] { ++handled; });

        portal.activate(QStringLiteral("startSession"));
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().toString(), QStringLiteral("startSession"));
        // A press alone must not run what is connected to the release.
        QCOMPARE(handled, 0);
        portal.deactivate(QStringLiteral("startSession"));
        QTRY_COMPARE(released.count(), 1);
        QCOMPARE(handled, 1);

        // Not this session, not granted, and not the portal: nothing of these may act.
        portal.deactivate(QStringLiteral("startSession"), portal.session + QStringLiteral("-other"));
        portal.deactivate(QStringLiteral("showKairu"));
        // A connection of its own gives the impostor a different sender on the bus.
        QDBusConnection impostorBus = m_bus.connect(QStringLiteral("impostor"));
        FakeShortcutsPortal impostor(impostorBus, {});
        // With the real session path and a granted name, the sender is all that tells this signal
        // from a genuine one.
        impostor.session = portal.session;
        impostor.deactivate(QStringLiteral("startSession"));
        // Once the bus has answered the impostor, it has passed the impostor's signal on.
        QVERIFY(impostorBus
                    .call(QDBusMessage::createMethodCall(
                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")))
                    .type() == QDBusMessage::ReplyMessage);
        // A marker sent last: once it has arrived, everything sent before it has too.
        portal.deactivate(QStringLiteral("startSession"));
        // Two releases in all: the genuine one at the start and the marker.
        QTRY_COMPARE(released.count(), 2);
        QCOMPARE(handled, 2);
        QCOMPARE(pressed.count(), 1);
    }

    void desktopChangesTheTrigger()
    {
        PortalFixture f(m_bus, {});
        QVERIFY(f.bind());
        f.portal.changeTrigger(QStringLiteral("showKairu"), QStringLiteral("Super+F1"));
        const PortalShortcutBackend& backend = *f.backend;
        // The new text arrives by signal without another bind, and the shortcut must stay
        // available through the change.
        QTRY_COMPARE(backend.status(QStringLiteral("showKairu")).triggerText, QStringLiteral("Super+F1"));
        QVERIFY(backend.status(QStringLiteral("showKairu")).isAvailable());
    }

    // Binding again takes a new session, and the old one is closed; so is the last when the app quits.
    void sessionsAreClosed()
    {
        PortalFixture f(m_bus, {});
        QVERIFY(f.bind());
        // Kept now, because the portal's session is another one after the second bind.
        const QString first = f.portal.session.section(u'/', -1);
        QVERIFY(f.bind(shortcuts.mid(0, 1)));
        // Six calls with Close at index 3: three from the first bind (registration, session,
        // bind), then the close, then a new session and its bind. The app is not registered a
        // second time.
        QCOMPARE(f.portal.calls.size(), 6);
        QCOMPARE(f.portal.calls.at(3), QStringLiteral("Close ") + first);
        QVERIFY(f.backend->status(QStringLiteral("startSession")).isAvailable());
        // A name missing from the latest bind loses the grant it had from the earlier one.
        QVERIFY(!f.backend->status(QStringLiteral("showKairu")).isAvailable());
        // Only the backend is destroyed; the portal stays alive to record the Close this sends.
        f.backend.reset();
        QTRY_COMPARE(f.portal.calls.last(), QStringLiteral("Close ") + f.portal.session.section(u'/', -1));
    }

private:
    PrivateBus m_bus;
};

QTEST_GUILESS_MAIN(TestPortalBackend)
#include "test_portalbackend.moc"
