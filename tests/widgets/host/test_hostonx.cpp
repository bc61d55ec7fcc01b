// kairu-widgets on an X server of the test's own, with no window manager: the hints its windows carry, read
// back from the server; the panel option; and a picture of a desktop with three widgets.
#include "HostProcess.h"
#include "support/PrivateBus.h"
#include "viewtest/ViewTest.h"
#include "xdisplay/XDisplay.h"

#include "platform/time/Clock.h"
#include "widgets/host/PlacementStore.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace kairu;

namespace {

// XCB hands each reply over as malloc'd memory that the caller frees, and gives null when the
// request failed; hence the null checks below.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// What the test reads of the server, on a connection of its own.
class XReader
{
public:
    explicit XReader(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
    {
        // The root window of the first screen, whose children hostWindows() goes through.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XReader() { xcb_disconnect(m_connection); }

    xcb_atom_t atom(const char* name)
    {
        // The 0 asks the server to create the atom if nobody has used the name yet, so an unknown
        // name still gives a valid atom that simply matches nothing. The length leaves out the
        // closing zero.
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QList<uint32_t> cardinals(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        // Reads at most 64 values of 32 bits; a longer property is cut there. If the property has
        // another type than the one asked for, the server sends no value and the list stays empty.
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, atom(property), type, 0, 64),
                                   nullptr),
            &std::free);
        QList<uint32_t> values;
        // A property the window does not carry comes back with format 0, so it also ends here as
        // an empty list.
        if (!reply || reply->format != 32)
            return values;
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: four atoms come as 16 bytes, and 16 / 4 gives 4 values.
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            values.append(data[i]);
        return values;
    }

    QByteArray text(xcb_window_t window, xcb_atom_t property)
    {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                m_connection,
                xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr),
            &std::free);
        if (!reply)
            return {};
        // Built with an explicit length because the value may hold zero bytes: WM_CLASS is two
        // zero-terminated strings, and a search has to reach the second as well.
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    // The host's windows on screen, as the server has them.
    QList<xcb_window_t> hostWindows()
    {
        QList<xcb_window_t> windows;
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr), &std::free);
        if (!tree)
            return windows;
        // Without a window manager nothing puts frames around the windows, so the host's top-level
        // windows are direct children of the root and one level is enough.
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(
                    m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr),
                &std::free);
            // A window can go away between the tree query and this one; its reply is then null and
            // it is skipped. Only mapped windows count, so helper windows that are never shown do
            // not disturb the tests' counts.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                text(children[i], XCB_ATOM_WM_CLASS).contains("kairu-widgets"))
                windows.append(children[i]);
        }
        return windows;
    }

    QRect geometry(xcb_window_t window)
    {
        Reply<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
            &std::free);
        // The position is relative to the parent, which for the windows found above is the root,
        // so it is a place on the screen. A window already gone gives an empty rectangle.
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }

    QImage screen(QSize size)
    {
        // The area must lie within the root window, or the server refuses the request and the
        // result is a null image.
        Reply<xcb_get_image_reply_t> reply(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0,
                                              uint16_t(size.width()), uint16_t(size.height()), ~0u),
                                nullptr),
            &std::free);
        if (!reply)
            return {};
        // QImage only wraps the reply's bytes here; copy() gives it its own before the reply is
        // freed on return. The format expects 32 bits for each pixel.
        return QImage(xcb_get_image_data(reply.get()), size.width(), size.height(), QImage::Format_RGB32)
            .copy();
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

// Both the size the server is started with and the area screen() reads, so a picture covers the
// whole desktop.
const QSize kScreen(800, 600);

// Asks every 50 ms while the event loop runs. The condition is tried before the time is looked at,
// so it is tried at least once.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TestHostOnX : public QObject
{
    Q_OBJECT

private:
    test::Xvfb m_server;
    test::PrivateBus m_bus;
    SystemClock m_clock;
    QList<std::pair<QString, QString>> m_onX;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so a machine without these programs
        // reports no failures.
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed");
        if (!m_server.start(kScreen))
            QSKIP("Xvfb is not installed");
        QVERIFY(m_bus.start());
        // Filled once the server runs, since its display goes in. The host inherits the test's
        // environment, and these entries override it there, for instance when the tests themselves
        // run offscreen.
        m_onX = {{QStringLiteral("DISPLAY"), QString::fromLatin1(m_server.display())},
                 {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
        // Saved before a host starts, because both tests launch one that finds its placements in
        // this file.
        PlacementStore(PlacementStore::defaultFilePath(), m_clock)
            .save({{QStringLiteral("1"),
                    WidgetKind::RunningSession,
                    WidgetFamily::systemMedium,
                    {},
                    QPoint(24, 24),
                    WidgetAppearance::fullColor},
                   {QStringLiteral("2"),
                    WidgetKind::WeeklySummary,
                    WidgetFamily::systemSmall,
                    {},
                    QPoint(24, 220),
                    WidgetAppearance::tinted},
                   {QStringLiteral("3"),
                    WidgetKind::MonthlySummary,
                    WidgetFamily::systemMedium,
                    {},
                    QPoint(220, 220),
                    WidgetAppearance::fullColor}});
    }

    void windowsAreDesktopWidgets()
    {
        test::HostProcess host(m_bus.address(), {}, m_onX);
        XReader x(m_server.display());
        QVERIFY(waitUntil([&] { return x.hostWindows().size() == 3; }));
        QVERIFY(waitUntil([&] { return host.count(QStringLiteral("drew 1 ")) >= 1; }));
        // No window manager is there to add or remove states, so what is read back is what the
        // host itself asked for.
        const QList<uint32_t> wanted{x.atom("_NET_WM_STATE_BELOW"), x.atom("_NET_WM_STATE_STICKY"),
                                     x.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                     x.atom("_NET_WM_STATE_SKIP_PAGER")};
        QList<QSize> sizes;
        for (xcb_window_t window : x.hostWindows()) {
            const QList<uint32_t> states = x.cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
            for (uint32_t state : wanted)
                QVERIFY2(states.contains(state), "a state is missing from _NET_WM_STATE");
            // The value the window manager specification gives for a window on all desktops.
            QCOMPARE(x.cardinals(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<uint32_t>{0xFFFFFFFF});
            // Motif hints without decorations: the frameless window.
            const QList<uint32_t> motif = x.cardinals(window, "_MOTIF_WM_HINTS", x.atom("_MOTIF_WM_HINTS"));
            // Bit 2 of the first value says that the third, the decorations, is meant; without it
            // the 0 there would say nothing. The size is checked first so that a short list is not
            // read past its end.
            QVERIFY(motif.size() >= 3 && (motif[0] & 2) && motif[2] == 0);
            sizes.append(x.geometry(window).size());
        }
        // The server lists windows in stacking order, which says nothing about placements. The two
        // wide ones are equal, so sorting by width is enough to compare them.
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, (QList<QSize>{QSize(170, 170), QSize(364, 170), QSize(364, 170)}));

        // Something is drawn where the first widget stands, once the host's paint reaches the server: a frame
        // made is not yet a frame shown, and on a busy machine the paint comes later.
        QImage desktop;
        // The first widget covers x 24 to 388 and y 24 to 194, so the point (200, 115) is inside
        // it. The corner point (798, 598) is bare desktop, as the third widget ends at (584, 390).
        // The last picture taken stays in `desktop` for the screenshot.
        QVERIFY(waitUntil([&] {
            desktop = x.screen(kScreen);
            return !desktop.isNull() && desktop.pixelColor(30 + 170, 30 + 85) !=
                                            desktop.pixelColor(kScreen.width() - 2, kScreen.height() - 2);
        }));
        saveScreenshot(desktop, QStringLiteral("desktop-three-widgets"));
    }

    void panelOptionStacksInOneWindow()
    {
        test::HostProcess host(m_bus.address(), {QStringLiteral("--panel")}, m_onX);
        XReader x(m_server.display());
        // One window alone could be a panel still filling up; the log line for the third placement
        // shows that it has drawn them all.
        const bool shown = waitUntil(
            [&] { return x.hostWindows().size() == 1 && host.count(QStringLiteral("drew 3 ")) >= 1; });
        if (!shown) // what the host got to and what the server shows tell a slow host from a wrong one
            for (const QString& line : host.lines())
                qWarning().noquote() << line;
        QVERIFY2(shown, qPrintable(QStringLiteral("%1 windows shown").arg(x.hostWindows().size())));
        // Leaves time for a stray second window to appear before the count is taken again.
        QTest::qWait(300);
        QCOMPARE(x.hostWindows().size(), 1);
        const xcb_window_t panel = x.hostWindows().first();
        // Unlike the separate widgets, the panel must not ask to be kept below other windows.
        QVERIFY(!x.cardinals(panel, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(x.atom("_NET_WM_STATE_BELOW")));
        const QRect geometry = x.geometry(panel);
        // Three widgets of 170 above one another need at least 510, and the widest needs 364;
        // margins and gaps may add to that.
        QVERIFY(geometry.height() >= 170 * 3);
        QVERIFY(geometry.width() >= 364);
        saveScreenshot(x.screen(kScreen), QStringLiteral("panel-three-widgets"));
    }
};

int main(int argc, char** argv)
{
    // Written out instead of using a QTest macro so that initViewTests() runs after the
    // application exists and before the first test.
    QGuiApplication app(argc, argv);
    initViewTests();
    TestHostOnX test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hostonx.moc"
