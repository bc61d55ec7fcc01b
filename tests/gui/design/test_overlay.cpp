/*
 * Checks how modals and popups arrive over a window, answer a cancel and leave again, on virtual
 * time so that no animation runs in real time. The widget tests build a Screen, which joins app
 * state, animator and window, and present an optional item or a flag through a binding that reads
 * and writes the test's own variable. A test that changes the variable itself calls update() on
 * the presenter, while a click on the backdrop or Escape takes effect without that call. Advancing
 * the scheduler finishes the motion, but the removal of an overlay is still awaited with the QTRY
 * macros, which let the event loop run.
 */
#include "app/design/Palette.h"
#include "app/main/types/MainModalType.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/OverlayView.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// A presented item that may bring its own cancel.
struct Item
{
    QString name;
    // Empty means the item has no cancel of its own, so cancelling clears the presented value. The
    // default lets a test write Item{name}.
    std::optional<std::function<void()>> cancel = std::nullopt;

    // The name is the identity: two items with the same name count as one presentation even when
    // their cancels differ.
    QString id() const { return name; }
    std::optional<std::function<void()>> onCancel() const { return cancel; }
};
// PlainItem shows that modal also accepts items without onCancel, so a changed signature here
// could still compile. The assertion catches that at build time.
static_assert(HasOptionalOnCancel<Item>);
// The main window presents its modal requests this way.
static_assert(IdentifiableItem<MainModalType> && HasOptionalOnCancel<MainModalType>);

// One that cannot.
struct PlainItem
{
    QString name;
    QString id() const { return name; }
};

// A panel's content: a fixed size and a line of text, counted while it lives.
class Panel final : public QWidget
{
public:
    // Keeps a reference to the counter, so the counter has to outlive the panel. The destructor
    // takes back what the constructor adds, which lets a test prove that an overlay's content was
    // really deleted.
    Panel(QSize size, const QString& text, int& alive) : m_size(size), m_alive(alive)
    {
        ++m_alive;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        ui::TextStyle style;
        style.size = 14;
        style.color = DSBlack();
        layout->addWidget(new ui::Text(text, style));
    }
    ~Panel() override { --m_alive; }
    QSize sizeHint() const override { return m_size; }
    // A widget with a layout otherwise asks the layout, and text that wraps could then tie the
    // height to the width. Answering false leaves sizeHint() to give the height.
    bool hasHeightForWidth() const override { return false; }

private:
    QSize m_size;
    int& m_alive;
};

// Every test starts from a first launch.
AppState& freshAppState(test::AppStateFixture& state)
{
    // Stored defaults are cleared before the state is made, so nothing saved by an earlier test is
    // there when it is built.
    test::AppStateFixture::clearDefaults();
    return state.make();
}

// Member order matters here. The appState reference is initialised from state, so state comes
// first. The window is declared after the app state and the animator, so it is destroyed before
// them, together with the overlays that are its children.
struct Screen
{
    explicit Screen(bool disableAnimation = false) : time(disableAnimation) {}

    // Returns false if the window does not become active in time, so callers wrap it in QVERIFY
    // before sending keys.
    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Returns a factory, not a panel: built rises only when an overlay asks for its content. The
    // factory captures this Screen and must not outlive it.
    std::function<std::unique_ptr<QWidget>()> panel(QSize size = {300, 120},
                                                    QString text = QStringLiteral("Panel"))
    {
        return [this, size, text] {
            ++built;
            return std::make_unique<Panel>(size, text, alive);
        };
    }
    // The binding holds a reference to the caller's optional, so that variable must be alive
    // whenever the presenter reads or writes it. Assigning to it notifies nobody; call update() on
    // the returned presenter afterwards. The last callback logs backdrop clicks, which lets tests
    // check their order against an item's own cancel.
    template <typename T> ModalItemPresenter<T>* present(std::optional<T>& value, Edge from = Edge::bottom)
    {
        return modal<T>(
            time.animator, appState, &window,
            ModalBinding<std::optional<T>>{[&value] { return value; },
                                           [&value](std::optional<T> v) { value = v; }},
            [this](const T& item) {
                ++built;
                return std::make_unique<Panel>(QSize(300, 120), item.name, alive);
            },
            from, 380, [this](const T& item) { log << "background " + item.name; });
    }
    // Null when no overlay exists. An overlay that is leaving is still found until it is deleted,
    // and with several present this gives just one of them.
    OverlayView* shown() const { return window.findChild<OverlayView*>(); }
    // Two virtual seconds outlast the slide and the fade. Deletion may still need a turn of the
    // event loop.
    void settle() { time.scheduler.advance(2s); }

    test::AppStateFixture state;
    AppState& appState = freshAppState(state);
    test::VirtualAnimator time;
    test::Host window{QSize(400, 600)};
    QStringList log;
    int built = 0;
    int alive = 0;
};

} // namespace

class TestOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void geometry_data();
    void geometry();
    void cancelOrder_data();
    void cancelOrder();
    void escapeWaitsWhileTyping();
    void twoOverlays();
    void popupLetsClicksThroughAndIgnoresEscape();
    void motion_data();
    void motion();
    void contentLivesWhileShownAndFollowsTheIdentity();
    void flagForm();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

// The expected numbers follow from a margin of 12 on each side. Content 500 wide under a maximum
// of 380 gets 380 - 24 = 356 and starts at (400 - 356) / 2 = 22; its top is 600 - 12 - 100 = 488.
// Hidden offsets from the bottom are the area's height, 600, while the other edges use the card's
// size plus both margins: -(100 + 24) = -124 from the top, -(200 + 24) = -224 from the leading
// edge.
void TestOverlay::geometry_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<QSizeF>("content");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRectF>("card");
    QTest::addColumn<QPointF>("hidden");
    const int bottom = int(Qt::AlignBottom | Qt::AlignHCenter);
    const int top = int(Qt::AlignTop | Qt::AlignHCenter);
    const int centre = int(Qt::AlignCenter);
    QTest::newRow("wide content held to 380 less the margins")
        << QSizeF(400, 600) << QSizeF(500, 100) << int(Edge::bottom) << bottom << QRectF(22, 488, 356, 100)
        << QPointF(0, 600);
    QTest::newRow("narrow content keeps its width")
        << QSizeF(400, 600) << QSizeF(200, 100) << int(Edge::bottom) << bottom << QRectF(100, 488, 200, 100)
        << QPointF(0, 600);
    QTest::newRow("narrow area") << QSizeF(300, 600) << QSizeF(500, 100) << int(Edge::bottom) << bottom
                                 << QRectF(12, 488, 276, 100) << QPointF(0, 600);
    QTest::newRow("from the bottom stands at the bottom whatever the alignment")
        << QSizeF(400, 600) << QSizeF(200, 100) << int(Edge::bottom) << top << QRectF(100, 488, 200, 100)
        << QPointF(0, 600);
    QTest::newRow("from the top, aligned to the top")
        << QSizeF(400, 600) << QSizeF(200, 100) << int(Edge::top) << top << QRectF(100, 12, 200, 100)
        << QPointF(0, -124);
    QTest::newRow("from the top, a popup aligned to the bottom")
        << QSizeF(400, 600) << QSizeF(200, 100) << int(Edge::top) << bottom << QRectF(100, 488, 200, 100)
        << QPointF(0, -124);
    QTest::newRow("centred") << QSizeF(400, 600) << QSizeF(200, 100) << int(Edge::leading) << centre
                             << QRectF(100, 250, 200, 100) << QPointF(-224, 0);
    QTest::newRow("from the trailing edge, at the leading side")
        << QSizeF(400, 600) << QSizeF(200, 100) << int(Edge::trailing) << int(Qt::AlignLeft | Qt::AlignTop)
        << QRectF(12, 12, 200, 100) << QPointF(224, 0);
    // The height is limited as well: 300 - 24 = 276, so the card keeps its margin at the top and
    // the bottom instead of running out of the area.
    QTest::newRow("taller than the area") << QSizeF(400, 300) << QSizeF(200, 500) << int(Edge::bottom)
                                          << bottom << QRectF(100, 12, 200, 276) << QPointF(0, 300);
}

void TestOverlay::geometry()
{
    QFETCH(QSizeF, area);
    QFETCH(QSizeF, content);
    QFETCH(int, from);
    QFETCH(int, alignment);
    QFETCH(QRectF, card);
    QFETCH(QPointF, hidden);
    const OverlayLayout layout{Edge(from), 380, Qt::Alignment(alignment)};
    // The width is settled first and the card is placed with the result, so a row's content width
    // is what the content asks for, not what it gets.
    const qreal width = overlayCardWidth(area.width(), content.width(), layout.maxWidth);
    const OverlayGeometry g = overlayGeometry(area, QSizeF(width, content.height()), layout);
    QCOMPARE(g.card, card);
    QCOMPARE(g.hiddenOffset, hidden);
}

void TestOverlay::cancelOrder_data()
{
    QTest::addColumn<QString>("itemKind");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("cleared");
    for (const bool escape : {false, true}) {
        const char* by = escape ? "Escape" : "backdrop";
        // Only a click on the backdrop reaches the background callback; Escape goes straight to
        // the cancel and leaves no such entry.
        const QStringList background = escape ? QStringList{} : QStringList{"background A"};
        QTest::addRow("plain item, %s", by) << "plain" << escape << background << true;
        QTest::addRow("item without a cancel of its own, %s", by)
            << "no cancel" << escape << background << true;
        // Its own cancel runs instead of clearing, once.
        QTest::addRow("item with its own cancel, %s", by)
            << "own cancel" << escape << background + QStringList{"own cancel"} << false;
    }
}

// Runs each kind of item through both ways of cancelling. With an own cancel and a backdrop click,
// the log reads "background A", then "own cancel"; the item stays set, so the overlay neither
// leaves nor disappears after settling. Without one, the value is cleared and the overlay starts
// leaving at once.
void TestOverlay::cancelOrder()
{
    QFETCH(QString, itemKind);
    QFETCH(bool, byEscape);
    QFETCH(QStringList, log);
    QFETCH(bool, cleared);
    Screen s;
    QVERIFY(s.showActive());
    std::optional<Item> item;
    std::optional<PlainItem> plain;
    if (itemKind == u"plain")
        plain = PlainItem{QStringLiteral("A")};
    else if (itemKind == u"no cancel")
        item = Item{QStringLiteral("A")};
    else
        item = Item{QStringLiteral("A"), [&s] { s.log << QStringLiteral("own cancel"); }};
    if (plain)
        s.present(plain);
    else
        s.present(item);
    s.settle();
    OverlayView* overlay = s.shown();
    QVERIFY(overlay);
    QVERIFY(s.appState.anyOverlayViewisShown());

    // The point (20, 20) is well clear of the card, which stands at the bottom of the 600 high
    // window.
    if (byEscape)
        QTest::keyClick(&s.window, Qt::Key_Escape);
    else
        QTest::mouseClick(overlay->backdrop(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(s.log, log);
    QCOMPARE(!(plain || item), cleared);
    QCOMPARE(overlay->isLeaving(), cleared);
    s.settle();
    QTRY_COMPARE(s.shown() == nullptr, cleared);
}

void TestOverlay::escapeWaitsWhileTyping()
{
    Screen s;
    QVERIFY(s.showActive());
    std::optional<Item> item = Item{QStringLiteral("A")};
    s.present(item);
    // While this flag is on, Escape must leave the item alone. The second key press proves that
    // the flag alone held it back.
    s.appState.setTemporarilyDisableKeyboardShortcut(true);
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QVERIFY(item);
    s.appState.setTemporarilyDisableKeyboardShortcut(false);
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QVERIFY(!item);
}

// Escape closes the newer of two; the flag stays on until the last has gone, so the shortcuts under the
// other stay off.
void TestOverlay::twoOverlays()
{
    Screen s;
    QVERIFY(s.showActive());
    std::optional<Item> first = Item{QStringLiteral("first")};
    std::optional<Item> second = Item{QStringLiteral("second")};
    s.present(first);
    s.present(second);
    s.settle();
    QCOMPARE(ui::OverlayHost::of(&s.window)->shownOverlayCount(), 2);
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QVERIFY(first);
    QVERIFY(!second);
    s.settle();
    // The leaving overlay has to be gone before the next step, so that the flag is checked with
    // just the older one left.
    QTRY_COMPARE(ui::OverlayHost::of(&s.window)->shownOverlayCount(), 1);
    QVERIFY(s.appState.anyOverlayViewisShown());
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QVERIFY(!first);
    s.settle();
    QTRY_VERIFY(!s.appState.anyOverlayViewisShown());
}

// A popup has no backdrop, so it neither dims nor blocks the rest of the window, yet it still
// counts as a shown overlay in the app state.
void TestOverlay::popupLetsClicksThroughAndIgnoresEscape()
{
    Screen s;
    QVERIFY(s.showActive());
    bool presented = true;
    popup(s.time.animator, s.appState, &s.window,
          {[&presented] { return presented; }, [&presented](bool v) { presented = v; }}, s.panel(),
          Edge::bottom);
    s.settle();
    OverlayView* overlay = s.shown();
    QVERIFY(overlay);
    QVERIFY(!overlay->backdrop());
    QVERIFY(s.appState.anyOverlayViewisShown());

    // Sent to the native window rather than to a chosen widget, so Qt itself finds what lies under
    // the pointer. That is what shows whether the click passes through.
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(s.window.presses, 1); // beside the panel: the view below
    const QPoint onCard = overlay->card()->mapTo(&s.window, overlay->card()->rect().center());
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, onCard);
    // Still 1: the card keeps a click on itself from reaching the view below.
    QCOMPARE(s.window.presses, 1);
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QVERIFY(presented);
    QVERIFY(!overlay->isLeaving());
}

void TestOverlay::motion_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off: no slide, the fade still runs") << true;
}

// Arrival and fade are checked apart, because switching animation off makes the panel jump between
// 0 and 1 while the backdrop still fades, in both directions.
void TestOverlay::motion()
{
    QFETCH(bool, disableAnimation);
    Screen s(disableAnimation);
    std::optional<Item> item = Item{QStringLiteral("A")};
    auto* presenter = s.present(item);
    QPointer<OverlayView> overlay = s.shown();
    QCOMPARE(overlay->backdropFade(), 0.0);
    QCOMPARE(overlay->panelArrival(), disableAnimation ? 1.0 : 0.0);
    // Settles before measuring, so this is the card's place at rest. QRect::bottom() is the last
    // row inside the rectangle, hence the + 1 to reach 588, which is 12 above the window's lower
    // edge.
    const QRect restingCard = [&] {
        s.settle();
        return overlay->card()->geometry();
    }();
    QCOMPARE(overlay->backdropFade(), 1.0);
    QCOMPARE(restingCard.bottom() + 1, 600 - 12);

    item.reset();
    presenter->update();
    QVERIFY(overlay->isLeaving());
    QCOMPARE(overlay->panelArrival(), disableAnimation ? 0.0 : 1.0);
    s.time.scheduler.advance(80ms);
    QVERIFY(overlay->backdropFade() > 0.1 && overlay->backdropFade() < 0.9);
    s.settle();
    // The QPointer turns null once the overlay is deleted; only then can the count of living
    // panels be expected to be 0.
    QTRY_VERIFY(!overlay);
    QCOMPARE(s.alive, 0);
}

void TestOverlay::contentLivesWhileShownAndFollowsTheIdentity()
{
    Screen s;
    std::optional<Item> item;
    auto* presenter = s.present(item);
    QCOMPARE(s.built, 0);
    QVERIFY(!s.shown());
    QVERIFY(!s.appState.anyOverlayViewisShown());

    item = Item{QStringLiteral("A")};
    presenter->update();
    QCOMPARE(s.built, 1);
    QPointer<OverlayView> first = presenter->overlay();

    // The same identity with another cancel keeps the panel and takes the new cancel.
    item = Item{QStringLiteral("A"), [&s] { s.log << QStringLiteral("new cancel"); }};
    presenter->update();
    QCOMPARE(s.built, 1);
    QCOMPARE(presenter->overlay(), first.data());
    QTest::mouseClick(first->backdrop(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(s.log, (QStringList{"background A", "new cancel"}));

    // Another name is another identity: a second panel is built and a new overlay takes over while
    // the first is still leaving. After settling, only B's panel is alive.
    item = Item{QStringLiteral("B")};
    presenter->update();
    QCOMPARE(s.built, 2);
    QVERIFY(first->isLeaving());
    QVERIFY(presenter->overlay() != first.data());
    s.settle();
    QTRY_VERIFY(!first);
    QCOMPARE(s.alive, 1);
}

// The same presentation driven by a bool instead of an optional item. A backdrop click writes
// false through the binding and the overlay leaves without a further update().
void TestOverlay::flagForm()
{
    Screen s;
    bool presented = false;
    auto* presenter =
        modal(s.time.animator, s.appState, &s.window,
              {[&presented] { return presented; }, [&presented](bool v) { presented = v; }}, s.panel());
    QVERIFY(!s.shown());
    presented = true;
    presenter->update();
    QVERIFY(s.shown());
    QTest::mouseClick(s.shown()->backdrop(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!presented);
    QVERIFY(s.shown()->isLeaving());
}

// Shows a modal at the bottom and a popup at the top together, saves the picture and then checks a
// few pixels of it.
void TestOverlay::screenshots()
{
    QFETCH(Appearance, appearance);
    Screen s;
    ui::TextStyle labelStyle;
    labelStyle.size = 16;
    labelStyle.color = DSBlack();
    auto* label = new ui::Text(QStringLiteral("The screen under the overlay"), labelStyle);
    s.window.place(label, QPoint(20, 20), QSize(360, 30));
    QVERIFY(s.showActive());
    std::optional<Item> item = Item{QStringLiteral("Choose a duration")};
    s.present(item);
    bool presented = true;
    popup(s.time.animator, s.appState, &s.window,
          {[&presented] { return presented; }, [&presented](bool v) { presented = v; }},
          s.panel(QSize(200, 60), QStringLiteral("A popup")), Edge::top, 380,
          Qt::AlignTop | Qt::AlignHCenter);
    s.settle();

    const QImage image = grabView(s.window, appearance);
    saveScreenshot(s.window, QStringLiteral("modal-and-popup"));
    // Both overlays are children of the window, so the modal is picked by its type; a plain
    // findChild could return the popup.
    OverlayView* modalView = nullptr;
    for (OverlayView* view : s.window.findChildren<OverlayView*>())
        if (view->type() == OverlayType::modal)
            modalView = view;
    QVERIFY(modalView);
    const QRect card = modalView->card()->geometry().translated(modalView->mapTo(&s.window, QPoint()));
    QCOMPARE(card.size(), QSize(300, 120));
    QCOMPARE(card.bottom() + 1, 600 - 12);
    const QColor background = ui::color(DSBackground(), &s.window);
    // Black at alpha 102 of 255 is 40 percent, so each channel of the dimmed background keeps
    // about 60 percent of its value.
    const QColor dimmed = test::blend(background, QColor(0, 0, 0, 102));
    // Panel fills no background, so the colour inside the card comes from the overlay. Two points
    // in from the corner must still look dimmed, which fails if the corner is square. An empty
    // string means that every sample matched.
    QCOMPARE(checkPixels(image,
                         {{"backdrop", QPoint(390, 300), dimmed},
                          {"card", card.center() + QPoint(0, 40), background},
                          {"rounded corner cut", card.topLeft() + QPoint(2, 2), dimmed}},
                         3),
             QString());
}

QTEST_MAIN(TestOverlay)
#include "test_overlay.moc"
