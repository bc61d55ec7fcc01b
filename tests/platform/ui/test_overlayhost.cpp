/*
 * Sends real mouse clicks to a shown window and checks which of the widgets stacked in its overlay
 * layers receives them. Tests build their own Window, put Targets into layers by z value, then
 * click, hide or delete them. A Target that gets a press adds its name to a list owned by the
 * Window, and clickAt returns that name for the comparison. The window has to be shown before the
 * first click, which goes to its native handle. The host's size, stacking and count of shown
 * overlays are checked too.
 */
#include "platform/ui/OverlayHost.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace kairu::ui;

namespace {

// Notes the clicks that reach it.
class Target final : public QWidget
{
public:
    Target(const QString& name, QWidget* parent, QStringList& log) : QWidget(parent), m_log(log)
    {
        setObjectName(name);
    }

protected:
    // The event stays accepted, because the base class, which would ignore it, is not called. Qt
    // therefore does not pass the press on to the parent, and one click logs one name at most.
    void mousePressEvent(QMouseEvent*) override { m_log << objectName(); }

private:
    QStringList& m_log;
};

// A window whose content takes clicks everywhere, with a host above it.
struct Window
{
    Window()
    {
        window.resize(300, 200);
        content = new Target(QStringLiteral("content"), &window, clicks);
        content->setGeometry(window.rect());
        host = OverlayHost::of(&window);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Geometry is relative to the layer; since a layer fills the window, it can be read as window
    // coordinates. The explicit show() is needed because a child added to a visible parent stays
    // hidden.
    Target* put(const QString& name, int z, QRect geometry)
    {
        auto* target = new Target(name, host->layer(z), clicks);
        target->setGeometry(geometry);
        target->show();
        return target;
    }

    // Goes through the window handle rather than a widget, so Qt's hit testing picks the receiver.
    // Clearing first drops earlier clicks, and value(0) gives an empty string when no Target
    // logged anything.
    QString clickAt(QPoint at)
    {
        clicks.clear();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        return clicks.value(0);
    }

    QWidget window;
    QStringList clicks;
    Target* content;
    OverlayHost* host;
};

} // namespace

class TestOverlayHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneHostPerWindowCoveringIt();
    void clicksGoToTheTopMostLayerThatTakesThem_data();
    void clicksGoToTheTopMostLayerThatTakesThem();
    void layerOfAWidget();
    void countsShownOverlays();
};

void TestOverlayHost::oneHostPerWindowCoveringIt()
{
    Window w;
    auto* deep = new QWidget(w.content);
    QCOMPARE(OverlayHost::of(deep), w.host);
    QCOMPARE(OverlayHost::find(&w.window), w.host);
    QVERIFY(w.show());
    QCOMPARE(w.host->geometry(), w.window.rect());

    w.window.resize(420, 260);
    // No events are processed between the resize and these checks, so host and layer must follow
    // at once.
    QCOMPARE(w.host->geometry(), QRect(0, 0, 420, 260));
    QCOMPARE(w.host->layer(OverlayHost::toastZ)->geometry(), QRect(0, 0, 420, 260));

    // Content added later stays below the host.
    auto* later = new QWidget(&w.window);
    later->show();
    // Qt keeps sibling widgets in stacking order in children(), so the last one is on top.
    QCOMPARE(w.window.children().last(), w.host);

    QWidget other;
    QCOMPARE(OverlayHost::find(&other), nullptr);
}

void TestOverlayHost::clicksGoToTheTopMostLayerThatTakesThem_data()
{
    QTest::addColumn<bool>("modal"); // the overlay layer takes every click (a backdrop)
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("expected");
    // The toast card covers (10,10)-(109,49); the overlay panel (50,30)-(249,149).
    QTest::newRow("on the toast") << false << QPoint(20, 20) << "toast";
    // (60,40) lies in both rectangles, so the higher layer decides.
    QTest::newRow("toast over panel") << false << QPoint(60, 40) << "toast";
    QTest::newRow("on the panel") << false << QPoint(150, 100) << "panel";
    QTest::newRow("beside both") << false << QPoint(280, 180) << "content";
    QTest::newRow("modal: toast still on top") << true << QPoint(20, 20) << "toast";
    QTest::newRow("modal: panel") << true << QPoint(150, 100) << "panel";
    // The empty name means that no Target, the content included, got the press.
    QTest::newRow("modal: backdrop keeps the content from clicks") << true << QPoint(280, 180) << "";
}

void TestOverlayHost::clicksGoToTheTopMostLayerThatTakesThem()
{
    QFETCH(bool, modal);
    QFETCH(QPoint, at);
    QFETCH(QString, expected);
    Window w;
    w.put(QStringLiteral("panel"), OverlayHost::overlayZ, QRect(50, 30, 200, 120));
    w.put(QStringLiteral("toast"), OverlayHost::toastZ, QRect(10, 10, 100, 40));
    w.host->setTakesAllClicks(OverlayHost::overlayZ, modal);
    QVERIFY(w.show());

    QCOMPARE(w.clickAt(at), expected);
}

void TestOverlayHost::layerOfAWidget()
{
    Window w;
    Target* toast = w.put(QStringLiteral("toast"), OverlayHost::toastZ, QRect(0, 0, 10, 10));
    auto* inner = new QWidget(toast);
    QCOMPARE(OverlayHost::layerOf(inner), OverlayHost::toastZ);
    QCOMPARE(OverlayHost::layerOf(w.put(QStringLiteral("p"), OverlayHost::overlayZ, {})),
             OverlayHost::overlayZ);
    QCOMPARE(OverlayHost::layerOf(w.content), 0);

    // A hidden toast takes no clicks any more: the content under it does.
    QVERIFY(w.show());
    QCOMPARE(w.clickAt(QPoint(5, 5)), QStringLiteral("toast"));
    toast->hide();
    QCOMPARE(w.clickAt(QPoint(5, 5)), QStringLiteral("content"));
}

// The app state's overlay flag follows this count: closing one of two overlays leaves it on.
void TestOverlayHost::countsShownOverlays()
{
    Window w;
    Window second;
    QVERIFY(w.show());
    // Watched only from here on, so the five signals come from the steps below: the count goes 1,
    // 2, 1, 0, 1. The toast and the overlay in the second window must add none.
    QSignalSpy spy(w.host, &OverlayHost::shownOverlayCountChanged);

    Target* first = w.put(QStringLiteral("first"), OverlayHost::overlayZ, QRect(0, 0, 50, 50));
    Target* other = w.put(QStringLiteral("other"), OverlayHost::overlayZ, QRect(60, 0, 50, 50));
    w.put(QStringLiteral("toast"), OverlayHost::toastZ, QRect(0, 100, 50, 50)); // not an overlay
    second.put(QStringLiteral("elsewhere"), OverlayHost::overlayZ, QRect(0, 0, 50, 50));
    QCOMPARE(w.host->shownOverlayCount(), 2);
    QCOMPARE(OverlayHost::shownOverlaysInAllWindows(), 3);

    first->hide();
    QCOMPARE(w.host->shownOverlayCount(), 1);
    // Deleting a shown overlay has to lower the count just as hiding does.
    delete other;
    QCOMPARE(w.host->shownOverlayCount(), 0);
    first->show();
    QCOMPARE(w.host->shownOverlayCount(), 1);
    QCOMPARE(spy.size(), 5);
    QCOMPARE(spy.last().at(0).toInt(), 1);
    QCOMPARE(OverlayHost::shownOverlaysInAllWindows(), 2);
}

QTEST_MAIN(TestOverlayHost)
#include "test_overlayhost.moc"
