/*
 * Checks a slot that holds one child and swaps it, with a transition, when the key of its content
 * changes. Time comes from the fixture's scheduler: a test sets content, advances by an exact
 * span, then reads opacities, the log of builds and hooks, and the pictures still leaving. The old
 * widget is destroyed early and a picture of it fades in its place. The last tests compare screen
 * pixels during a fade and work out the bytes that a change's pictures take.
 */
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;
using namespace std::chrono_literals;

namespace {

// The slot with a 0.4 s fade, hooks and builds logged.
struct Fixture : test::SlotFixture
{
    Fixture()
    {
        // The function is asked anew for each change of content, and the counter shows it: a, b
        // and c in turn make three.
        slot->setTransition([this] {
            ++transitionsAsked;
            return Transition::opacity().animation(Anim::linear(0.4));
        });
    }

    // The slot's children that are still there once deferred deletions ran, pictures included.
    QStringList children()
    {
        // A widget given to deleteLater stays in the tree until its event is delivered. Sending
        // those events first leaves only the children that are meant to stay.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A content widget carries its key as its object name and a picture has none, which is how
        // the two are told apart.
        QStringList names;
        for (QWidget* child : slot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            names << (child->objectName().isEmpty() ? QStringLiteral("picture") : child->objectName());
        return names;
    }

    static double layerOpacity(QWidget* widget) { return layerOf(widget).opacity; }

    int transitionsAsked = 0;
};

// How a widget tells the toolkit it covers its place, so nothing beneath it needs painting.
enum class Cover { paintsEveryPixel, fillsItsBackground };

// A blue widget that the toolkit takes for opaque.
class Opaque final : public QWidget
{
public:
    Opaque(QWidget* parent, Cover cover) : QWidget(parent)
    {
        if (cover == Cover::paintsEveryPixel) {
            // A promise to Qt that paintEvent covers all it is asked to paint; the fill of the
            // event's rectangle below keeps it.
            setAttribute(Qt::WA_OpaquePaintEvent);
            return;
        }
        // Auto-fill paints the palette's Window colour, and Qt takes the widget for opaque only if
        // that colour is solid.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::blue);
        setPalette(palette);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), Qt::blue); }
};

// A red patch with a layer of its own.
class Layered final : public QWidget
{
public:
    explicit Layered(QWidget* parent) : QWidget(parent) { ui::layer(this); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

} // namespace

// Lets the data column carry a Cover. The macro specializes a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Cover)

class TestTransitionSlot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyChangingTwiceWithinOneTransition();
    void sameKeyKeepsTheChild();
    void leavingWidgetGoesAtOnceItsPictureFades();
    void removalGoesOnFromWhereInsertionStopped();
    void hooksIgnoreWindowShowAndHide();
    void hiddenSlotSwapsAtOnce();
    void defaultTransitionMovesOnlyInAnimatedChanges();
    void fadedInChildShowsWhole_data();
    void fadedInChildShowsWhole();
    void changePictureBytes_data();
    void changePictureBytes();
};

void TestTransitionSlot::keyChangingTwiceWithinOneTransition()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    // Lets the fade-in of a end and drops its log lines, so the log checked below holds only the
    // two changes that follow.
    f.scheduler.advance(1000ms);
    f.log.clear();

    f.slot->setContent(f.content("b"));
    f.scheduler.advance(96ms);
    // Only 96 of the 400 ms have passed, so a is still fading when b has to leave as well, and two
    // pictures stand at once.
    f.slot->setContent(f.content("c"));
    QCOMPARE(f.slot->leaving().size(), 2);
    f.scheduler.advance(1000ms);

    // In each change the old child's remove hook runs before the new child is built, and the
    // insert hook comes last. The end of a fade adds no line.
    QCOMPARE(f.log, QStringList({"remove a", "build b", "insert b", "remove b", "build c", "insert c"}));
    QCOMPARE(f.children(), QStringList{"c"});
    QCOMPARE(f.slot->currentWidget()->objectName(), "c");
    QCOMPARE(f.slot->leaving().size(), 0);
    QCOMPARE(f.scheduler.pendingCount(), 0);
    QCOMPARE(f.transitionsAsked, 3);
}

void TestTransitionSlot::sameKeyKeepsTheChild()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    QWidget* first = f.slot->currentWidget();
    // An equal key must build nothing and run no hook, even though the content handed over is a
    // new one.
    f.slot->setContent(f.content("a"));
    QCOMPARE(f.slot->currentWidget(), first);
    QCOMPARE(f.log, QStringList({"build a", "insert a"}));
}

void TestTransitionSlot::leavingWidgetGoesAtOnceItsPictureFades()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    f.scheduler.advance(1000ms);
    // A QPointer turns null when its widget is destroyed, so the deletion can be checked without
    // touching a dead object.
    QPointer<QWidget> a = f.slot->currentWidget();
    f.slot->setContent(f.content("b"));
    QVERIFY(!a->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
    QCOMPARE(f.slot->leaving().size(), 1);
    // Qt stacks later children above earlier ones, so the picture coming first means that b lies
    // over it.
    QCOMPARE(f.children(), QStringList({"picture", "b"}));
    f.scheduler.advance(400ms);
    QCOMPARE(f.children(), QStringList{"b"});
}

void TestTransitionSlot::removalGoesOnFromWhereInsertionStopped()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.0);
    f.scheduler.advance(192ms);
    // 192 of 400 ms is 0.48 of a linear fade.
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.48);
    f.slot->setContent(f.content("b"));
    QWidget* picture = f.slot->leaving().constFirst();
    QCOMPARE(f.layerOpacity(picture), 0.48);
    f.scheduler.advance(192ms);
    // The removal starts from the 0.48 reached so far and not from full opacity. With 0.48 of its
    // own time gone, 0.52 of that is left: 0.48 × 0.52 = 0.2496.
    QCOMPARE(f.layerOpacity(picture), 0.48 * (1 - 0.48));
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.48);
}

// The hooks follow the content, not its visibility: hiding and showing the window, then the slot,
// must add nothing to the log.
void TestTransitionSlot::hooksIgnoreWindowShowAndHide()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    f.window.hide();
    QVERIFY(f.show());
    f.slot->hide();
    f.slot->show();
    QCOMPARE(f.log, QStringList({"build a", "insert a"}));
}

// The window is never shown here. The swap then leaves no picture and schedules nothing, yet the
// hooks run in the same order as in a visible slot.
void TestTransitionSlot::hiddenSlotSwapsAtOnce()
{
    Fixture f;
    f.slot->setContent(f.content("a"));
    f.slot->setContent(f.content("b"));
    QCOMPARE(f.slot->leaving().size(), 0);
    QCOMPARE(f.scheduler.pendingCount(), 0);
    QCOMPARE(f.children(), QStringList{"b"});
    QCOMPARE(f.log, QStringList({"build a", "insert a", "remove a", "build b", "insert b"}));
}

void TestTransitionSlot::defaultTransitionMovesOnlyInAnimatedChanges()
{
    Fixture f;
    // Takes away the fixture's fade and leaves the slot with its default transition.
    f.slot->setTransition({});
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    QCOMPARE(f.scheduler.pendingCount(), 0);
    QCOMPARE(f.children(), QStringList{"a"});
    // The same call as for a, but inside an animated transaction: now the old child leaves as a
    // picture and the new one starts at opacity 0.
    Transaction::withAnimation(Anim::linear(0.4), [&] { f.slot->setContent(f.content("b")); });
    QCOMPARE(f.slot->leaving().size(), 1);
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.0);
    f.scheduler.advance(400ms);
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 1.0);
    QCOMPARE(f.children(), QStringList{"b"});
}

void TestTransitionSlot::fadedInChildShowsWhole_data()
{
    QTest::addColumn<Cover>("cover");
    QTest::addColumn<bool>("layerInside");
    QTest::newRow("paints every pixel") << Cover::paintsEveryPixel << false;
    QTest::newRow("paints every pixel beside a layer") << Cover::paintsEveryPixel << true;
    QTest::newRow("fills its background") << Cover::fillsItsBackground << false;
}

// A child holding a widget the toolkit takes for opaque fades in on screen, painted at each step as a window
// is: half way and once the fade is over, the screen shows what a fresh picture of the window shows.
void TestTransitionSlot::fadedInChildShowsWhole()
{
    QFETCH(Cover, cover);
    QFETCH(bool, layerInside);
    Fixture f;
    QVERIFY(f.show());
    // The function that builds the child holds the row's values by reference. They are declared
    // before f and so outlive the slot.
    f.slot->setContent({QStringLiteral("a"),
                        [&] {
                            auto child = std::make_unique<QWidget>();
                            (new Opaque(child.get(), cover))->setGeometry(20, 20, 60, 60);
                            if (layerInside)
                                (new Layered(child.get()))->setGeometry(100, 20, 20, 20);
                            return child;
                        },
                        {},
                        {}});
    // Delivers pending paints, then reads the pixels the screen really shows, leftovers of earlier
    // frames included.
    const auto onScreen = [&f] {
        QCoreApplication::processEvents();
        return f.window.screen()
            ->grabWindow(f.window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Renders the widgets anew into a picture, so nothing from earlier frames can be in it. Both
    // images are turned into RGB32, so they compare by colour alone.
    const auto fresh = [&f] { return f.window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The screen is painted before each step, as a real window would be. Advancing 200 ms in one
    // go would skip the frames whose leftovers the comparison is there to find.
    for (int step = 0; step < 2; ++step) {
        onScreen();
        f.scheduler.advance(100ms);
    }
    QCOMPARE(onScreen(), fresh()); // half way

    f.scheduler.advance(200ms);
    const QImage faded = onScreen();
    // A fixed colour is checked as well, since two pictures that were wrong in the same way would
    // pass the comparison below.
    QCOMPARE(checkPixels(faded, {{"the opaque widget", {50, 50}, Qt::blue}}), QString());
    QCOMPARE(faded, fresh());
}

void TestTransitionSlot::changePictureBytes_data()
{
    QTest::addColumn<Transition>("transition");
    QTest::addColumn<int>("padding");
    QTest::newRow("a fade") << Transition::opacity() << 0;
    // σ = 2: the blur reaches 6 pixels out on each side.
    QTest::newRow("a blur") << Transition::blur(4) << 6;
    // The padding belongs to the leaving child, so a blur on insertion alone adds none.
    QTest::newRow("a blur only on insertion")
        << Transition::asymmetric(Transition::blur(4), Transition::opacity()) << 0;
    // Two blurs of radius 4 make one of radius 4·√2 (σ ≈ 2.83), not 8.
    QTest::newRow("two blurs") << Transition::blur(4).combined(Transition::blur(4)) << 9;
}

// A change's pictures at its last frame: the leaving child's at the slot's size, and its layer's copy grown
// by the removal's blur on every side.
void TestTransitionSlot::changePictureBytes()
{
    QFETCH(Transition, transition);
    QFETCH(int, padding);
    // The plain fixture, since each row brings its own transition. No content is set: the figure
    // comes from the slot's size and its transition alone.
    test::SlotFixture f;
    f.slot->setTransition([transition] { return transition; });
    const qreal ratio = f.slot->devicePixelRatioF();
    const QSize plain = f.slot->size() * ratio;
    const QSize padded = (f.slot->size() + QSize(2 * padding, 2 * padding)) * ratio;
    // Four bytes a pixel. A slot of 100 by 100 at ratio 1 with padding 6 would give 100·100·4 +
    // 112·112·4 = 90176.
    QCOMPARE(f.slot->changePictureBytes(),
             std::size_t(plain.width() * plain.height() * 4 + padded.width() * padded.height() * 4));
}

QTEST_MAIN(TestTransitionSlot)
#include "test_transitionslot.moc"
