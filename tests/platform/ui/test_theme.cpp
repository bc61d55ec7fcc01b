/*
 * Checks how a light or dark appearance is chosen and applied: from a settings portal on D-Bus,
 * from the desktop palette when no portal answers, from a preference, or from a widget that forces
 * its own. A private dbus-daemon serves the whole run; the FakePortal sits on one connection and
 * the PortalAppearance under test on another, so reads and signals really cross the bus. Theme
 * takes that source, and the outcome is read back through ui::color, the palettes and the paints a
 * PaintCounter sees. Answers from the bus arrive later, so the tests wait for them with QTRY
 * macros before comparing the rest.
 */
#include "platform/ui/PortalAppearance.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using ui::Appearance;
using ui::AppearancePreference;

namespace {

// The name and path of the real desktop portal. The fake can own them because its bus is private
// to this test.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// The two sides differ in every channel, so a resolved colour tells which one was picked.
const ui::NamedColor probe{QColor(0x11, 0x22, 0x33), QColor(0xAA, 0xBB, 0xCC)};

// Sets the window colour alone: 0x30 is 48 of 255 and 0xEF is 239, well to either side of the
// middle.
QPalette desktopPalette(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x30, 0x30, 0x30) : QColor(0xEF, 0xEF, 0xEF));
    return palette;
}

// Counts the frames a window is painted in and the paints of each widget. Qt may paint a widget twice in one
// frame (a parent marked dirty before its child), so a repaint is counted as a frame.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    // Rises with each UpdateRequest, the event by which Qt has a top-level window paint what is
    // dirty. A child inside the window gets none, so only the window's count is of use.
    int frames = 0;
    int paints = 0;

    void reset() { frames = paints = 0; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++frames;
        // The request must go on to QWidget, which answers it by painting; swallowed here, nothing
        // would be painted.
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

// Stands in for the desktop's settings portal on a private bus.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(QDBusConnection bus, std::optional<uint> scheme)
        : m_bus(std::move(bus)), m_scheme(scheme)
    {
        // The object is exported before the name is taken, so a client that sees the service
        // appear can already call Read on it.
        m_bus.registerObject(portalPath, this,
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        m_bus.registerService(portalService);
    }
    ~FakePortal() override
    {
        // Qt keeps a named connection open until it is disconnected, so the connection outlives
        // this object and the name has to be given up by hand. Otherwise a later row without a
        // portal would still find one.
        m_bus.unregisterService(portalService);
        m_bus.unregisterObject(portalPath);
    }

    // Announces the scheme even when it equals the last one, which lets a test send a repeat. The
    // value is stored first, so a Read that follows the signal gives the same answer.
    void change(uint scheme)
    {
        m_scheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(
            portalPath, QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme));
        QVERIFY(m_bus.send(signal));
    }

public Q_SLOTS:
    // The portal wraps the value in a second variant here, unlike in the signal.
    QDBusVariant Read(const QString& group, const QString& key, const QDBusMessage& message)
    {
        if (!m_scheme || group != u"org.freedesktop.appearance" || key != u"color-scheme") {
            // The error is sent by hand. Marking the reply as delayed keeps QtDBus from also
            // sending the empty value returned below as a second answer.
            message.setDelayedReply(true);
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                QStringLiteral("Requested setting not found")));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*m_scheme)));
    }

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection m_bus;
    // Unsigned, because the reader takes a signed 1 for no answer at all. When empty, Read replies
    // with an error.
    std::optional<uint> m_scheme;
};

class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // First, before anything else in the process has used a D-Bus variant.
    void portalChangeRepaintsOnce();
    void colorSchemeValues_data();
    void colorSchemeValues();
    void resolution_data();
    void resolution();
    void preferenceChangeRepaintsOnceAndSetsPalette();
    void forcedSubtree();
    void noThemeMeansLight();

private:
    // Hides QObject::connect inside this class, so a signal connection made here would have to
    // name QObject.
    QDBusConnection connect(const QString& name);

    // Runs as long as the tests do. With --nofork it stays a child of this process, so terminate()
    // reaches the daemon itself.
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;
};

void TestTheme::initTestCase()
{
    initViewTests();
    // A bus of the test's own: the desktop's portal and settings never leak in.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon did not start (scripts/install-deps.sh installs it)");
    // The daemon writes its address to standard output as one line. Reading before the line is
    // complete could give a cut-off address.
    QTRY_VERIFY(m_daemon.canReadLine());
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
}

void TestTheme::cleanupTestCase()
{
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

// Opens a new connection to the private bus. For a name already in use connectToBus returns the
// existing connection, so the counter makes each name new: portal-1, app-2, portal-3 and so on.
QDBusConnection TestTheme::connect(const QString& name)
{
    const QString unique = QStringLiteral("%1-%2").arg(name).arg(++m_connections);
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, unique);
    return bus;
}

// 0 and 2 both give light. An unknown number, a text and a signed int give an empty optional,
// which stays distinct from light.
void TestTheme::colorSchemeValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<Appearance>>("expected");
    QTest::newRow("0 no preference") << QVariant(0u) << std::optional(Appearance::light);
    QTest::newRow("1 dark") << QVariant(1u) << std::optional(Appearance::dark);
    QTest::newRow("2 light") << QVariant(2u) << std::optional(Appearance::light);
    QTest::newRow("3 unknown") << QVariant(3u) << std::optional<Appearance>();
    // The shape of a Read reply: both wrappers come off and the 1 inside still means dark.
    QTest::newRow("wrapped twice") << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u))))
                                   << std::optional(Appearance::dark);
    QTest::newRow("text") << QVariant(QStringLiteral("dark")) << std::optional<Appearance>();
    QTest::newRow("signed") << QVariant(1) << std::optional<Appearance>();
}

void TestTheme::colorSchemeValues()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<Appearance>, expected);
    QCOMPARE(ui::PortalAppearance::fromColorScheme(value), expected);
}

// Each row states what the source reports and what the theme makes of it. The two differ when the
// preference is forced: with forced light and portal 1 the system is dark and the theme light.
void TestTheme::resolution_data()
{
    QTest::addColumn<AppearancePreference>("preference");
    QTest::addColumn<int>("portalScheme"); // -1: no portal on the bus, -2: no bus at all
    QTest::addColumn<bool>("darkDesktopPalette");
    QTest::addColumn<Appearance>("system");
    QTest::addColumn<Appearance>("expected");
    // Each portal row answers the opposite of the desktop palette, so the answer is seen to arrive.
    QTest::newRow("system, portal 1")
        << AppearancePreference::system << 1 << false << Appearance::dark << Appearance::dark;
    QTest::newRow("system, portal 0")
        << AppearancePreference::system << 0 << true << Appearance::light << Appearance::light;
    QTest::newRow("system, portal 2")
        << AppearancePreference::system << 2 << true << Appearance::light << Appearance::light;
    QTest::newRow("system, no portal, dark palette")
        << AppearancePreference::system << -1 << true << Appearance::dark << Appearance::dark;
    QTest::newRow("system, no portal, light palette")
        << AppearancePreference::system << -1 << false << Appearance::light << Appearance::light;
    QTest::newRow("system, no bus, dark palette")
        << AppearancePreference::system << -2 << true << Appearance::dark << Appearance::dark;
    QTest::newRow("forced light, portal 1")
        << AppearancePreference::light << 1 << false << Appearance::dark << Appearance::light;
    QTest::newRow("forced dark, portal 2")
        << AppearancePreference::dark << 2 << true << Appearance::light << Appearance::dark;
}

void TestTheme::resolution()
{
    QFETCH(AppearancePreference, preference);
    QFETCH(int, portalScheme);
    QFETCH(bool, darkDesktopPalette);
    QFETCH(Appearance, system);
    QFETCH(Appearance, expected);

    QDBusConnection portalBus = connect(QStringLiteral("portal"));
    // Declared before the source and the theme, so it is destroyed after them and the portal stays
    // on the bus while they live.
    std::unique_ptr<FakePortal> portal;
    // Both negative rows leave the bus without a portal, so the cast to uint meets only 0, 1 and
    // 2.
    if (portalScheme >= 0)
        portal = std::make_unique<FakePortal>(portalBus, uint(portalScheme));
    // A socket path that does not exist gives a connection that never opened, as in a session
    // without a bus.
    const QDBusConnection appBus =
        portalScheme == -2 ? QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                           QStringLiteral("nowhere"))
                           : connect(QStringLiteral("app"));
    auto source = std::make_unique<ui::PortalAppearance>(appBus, desktopPalette(darkDesktopPalette));
    // Taken before the move, since the theme owns the source from then on. Good for as long as
    // theme lives.
    const ui::PortalAppearance* systemSource = source.get();
    ui::Theme theme(std::move(source));
    theme.setPreference(preference);

    // Wait for the source first; the theme's answer, the colour and the application palette are
    // then compared without waiting.
    QTRY_COMPARE(systemSource->appearance(), system);
    QCOMPARE(theme.appearance(), expected);
    QCOMPARE(ui::color(probe), probe.resolved(expected == Appearance::dark));
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             ui::Theme::palette(expected).color(QPalette::Window));
}

void TestTheme::portalChangeRepaintsOnce()
{
    QDBusConnection portalBus = connect(QStringLiteral("portal"));
    FakePortal portal(portalBus, 0u);
    // The desktop palette is dark while the portal says light, so a light theme proves that the
    // portal's first answer has arrived before any frame is counted.
    auto source =
        std::make_unique<ui::PortalAppearance>(connect(QStringLiteral("app")), desktopPalette(true));
    ui::Theme theme(std::move(source));
    QTRY_COMPARE(theme.appearance(), Appearance::light);

    PaintCounter window;
    auto* child = new PaintCounter(&window);
    child->setGeometry(10, 10, 40, 40);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both widgets must have painted before the counters are cleared, or a late first paint would
    // be counted as part of the change.
    QTRY_VERIFY(window.paints > 0 && child->paints > 0);
    window.reset();
    child->reset();
    QSignalSpy changed(&theme, &ui::Theme::appearanceChanged);

    portal.change(1);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().value<Appearance>(), Appearance::dark);
    QTRY_COMPARE(window.frames, 1);
    // One more turn of the event loop gives a surplus second frame the chance to show up in the
    // count.
    QCoreApplication::processEvents();
    QCOMPARE(window.frames, 1);
    QVERIFY(window.paints >= 1 && child->paints >= 1);

    // The same value again is no change: no signal, no frame.
    portal.change(1);
    // Sent right behind the repeat. The bus keeps one sender's messages in order, so the repeat
    // has been dealt with by the time this change arrives, and the theme must end up light with
    // one more signal and one more frame.
    portal.change(0);
    QTRY_COMPARE(changed.size(), 2);
    QTRY_COMPARE(window.frames, 2);
    QCoreApplication::processEvents();
    QCOMPARE(window.frames, 2);
    QCOMPARE(theme.appearance(), Appearance::light);
}

void TestTheme::preferenceChangeRepaintsOnceAndSetsPalette()
{
    // Without a source the theme starts out light, so setting dark below is a real change.
    ui::Theme theme(nullptr);
    PaintCounter window;
    window.resize(80, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.paints > 0);
    window.reset();
    QSignalSpy changed(&theme, &ui::Theme::appearanceChanged);

    theme.setPreference(AppearancePreference::dark);
    QTRY_COMPARE(window.frames, 1);
    QCoreApplication::processEvents();
    QCOMPARE(window.frames, 1);
    // There is no child here to be painted separately, so the paints can be counted exactly.
    QCOMPARE(window.paints, 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(window.palette().color(QPalette::Window),
             ui::Theme::palette(Appearance::dark).color(QPalette::Window));
    // Lightness runs from 0 to 255, so 128 parts the dark half from the light half.
    QVERIFY(ui::Theme::palette(Appearance::dark).color(QPalette::Window).lightness() < 128);
    QVERIFY(ui::Theme::palette(Appearance::light).color(QPalette::Window).lightness() >= 128);

    // Setting the preference it already has must neither emit a signal nor paint a frame.
    theme.setPreference(AppearancePreference::dark);
    QCoreApplication::processEvents();
    QCOMPARE(window.frames, 1);
    QCOMPARE(changed.size(), 1);
}

// The tree is window, panel, inner, leaf, each the parent of the next. Dark forced on panel has to
// reach leaf two levels down and leave window above it alone.
void TestTheme::forcedSubtree()
{
    ui::Theme theme(nullptr);
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* inner = new QWidget(panel);
    auto* leaf = new QWidget(inner);
    QCOMPARE(ui::color(probe, leaf), probe.light);

    ui::Theme::forceAppearance(panel, Appearance::dark);
    QCOMPARE(ui::color(probe, &window), probe.light);
    QCOMPARE(ui::color(probe, leaf), probe.dark);
    QCOMPARE(leaf->palette().color(QPalette::Window),
             ui::Theme::palette(Appearance::dark).color(QPalette::Window));

    // The nearest forced widget wins, and a forced subtree ignores the theme.
    ui::Theme::forceAppearance(inner, Appearance::light);
    QCOMPARE(ui::color(probe, leaf), probe.light);
    // The theme turns dark, but leaf stays light through inner, while window has nothing forced on
    // it and follows.
    theme.setPreference(AppearancePreference::dark);
    QCOMPARE(ui::color(probe, leaf), probe.light);
    QCOMPARE(ui::color(probe, &window), probe.dark);

    // Passing nullopt lifts a forced appearance. With both lifted, leaf follows the theme again in
    // its colour and in its palette.
    ui::Theme::forceAppearance(inner, std::nullopt);
    ui::Theme::forceAppearance(panel, std::nullopt);
    theme.setPreference(AppearancePreference::light);
    QCOMPARE(ui::color(probe, leaf), probe.light);
    QCOMPARE(leaf->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

// Theme::current() is set while a Theme lives and null before and after, so a theme left over from
// an earlier test would fail the first check.
void TestTheme::noThemeMeansLight()
{
    QVERIFY(!ui::Theme::current());
    QCOMPARE(ui::color(probe), probe.light);
    {
        ui::Theme theme(nullptr);
        theme.setPreference(AppearancePreference::dark);
        QCOMPARE(ui::Theme::current(), &theme);
        QCOMPARE(ui::color(probe), probe.dark);
    }
    QVERIFY(!ui::Theme::current());
    QCOMPARE(ui::color(probe), probe.light);
}

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
