#include "app/analytics/types/PagePosition.h"
#include "gui/design/Actionable.h"
#include "gui/design/PagedView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

const ui::NamedColor buttonColour = ui::NamedColor::fixed(QColor(20, 20, 20));

QColor colourOf(const QString& key)
{
    static const QHash<QString, QColor> colours{{"z", QColor(120, 0, 120)}, {"y", QColor(0, 120, 120)},
                                                {"a", QColor(220, 40, 40)}, {"b", QColor(40, 60, 200)},
                                                {"c", QColor(30, 160, 60)}, {"d", QColor(200, 180, 30)},
                                                {"e", QColor(250, 120, 0)}};
    return colours.value(key, Qt::gray);
}

// A page in its key's colour with a button in its middle that counts its clicks.
class ColourPage final : public QWidget
{
public:
    ColourPage(ui::Animator& animator, const QString& key, int& clicks) : m_colour(colourOf(key))
    {
        button = new Actionable(
            animator, [&clicks] { ++clicks; }, BackgroundShapeParams(buttonColour, 3),
            Actionable::Variant::Button, nullptr, this);
        button->setObjectName(QStringLiteral("button"));
    }

    Actionable* button;

    void setColour(const QColor& colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { button->setGeometry(QRect(0, 0, 80, 30).translated(100, 15)); }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

QVariantList keysOf(const QString& letters)
{
    QVariantList keys;
    for (QChar letter : letters)
        keys.append(QString(letter));
    return keys;
}

// Five pages "a" … "e" on the middle one, 280 by 60, on virtual time.
struct PagerFixture : test::VirtualAnimator
{
    explicit PagerFixture(bool disableAnimation = false, int index = 2)
        : test::VirtualAnimator(disableAnimation), position(index), host(QSize(300, 80))
    {
        view = host.place(new PagedView(animator, position,
                                        [this](const QVariant& key) {
                                            built << key.toString();
                                            return new ColourPage(animator, key.toString(), clicks);
                                        }),
                          QPoint(10, 10), QSize(280, 60));
        position.setPageCount(5);
        view->setKeys(keysOf("abcde"));
    }

    // Applies what waits for the event loop: the view takes moves and keys together there.
    void settle() { QCoreApplication::sendPostedEvents(view); }
    void advance(std::chrono::milliseconds by) { scheduler.advance(by); }
    QStringList existing() const
    {
        QStringList keys;
        for (QWidget* page : view->pageWidgets())
            keys << keyOf(page).toString();
        return keys;
    }
    QVariant keyOf(QWidget* page) const
    {
        for (const QVariant& key : view->keys())
            if (view->pageWidget(key) == page)
                return key;
        return {};
    }
    Actionable* buttonOf(const QString& key) const
    {
        return static_cast<ColourPage*>(view->pageWidget(key))->button;
    }
    // A drag of `dx` points from `from` (in the view) in `steps` moves over `ms` of virtual time, sent where
    // the pointer's press went, as the window would while the pages move under it.
    void drag(QPoint from, int dx, int ms, int steps = 6)
    {
        QWidget* target = view->childAt(from) ? view->childAt(from) : view;
        const QPoint start = view->mapToGlobal(from);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFromGlobal(start));
        for (int i = 1; i <= steps; ++i) {
            advance(std::chrono::milliseconds(ms / steps));
            QTest::mouseMove(target, target->mapFromGlobal(start + QPoint(dx * i / steps, 0)));
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(start + QPoint(dx, 0)));
    }

    PagePosition position;
    test::Host host;
    PagedView* view;
    QStringList built;
    int clicks = 0;
};

// Counts the paint events of the widgets it watches.
class PaintCount final : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

// A scroll over `target` as the window system reports it: to the widget under the pointer, passed up from
// there.
void wheel(QWidget* target, QPoint pixel, QPoint angle, Qt::ScrollPhase phase)
{
    const QPointF at(20, 20);
    QWheelEvent event(at, target->mapToGlobal(at), pixel, angle, Qt::NoButton, Qt::NoModifier, phase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

} // namespace

class TestPagedView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void drags_data();
    void drags();
    void settlingPage_data();
    void settlingPage();
    void wobbleClicksTheChild();
    void dragBegunOnAChildTakesTheGesture();
    void verticalDragStaysWithTheContent();
    void positionMovesAnimateAndAreNotReported_data();
    void positionMovesAnimateAndAreNotReported();
    void prependKeepsThePageOnScreen();
    void prependDuringTheSettleKeepsItsCourse();
    void onlyTheVisiblePageAndItsNeighboursExist();
    void scrollTurnsOnePage_data();
    void scrollTurnsOnePage();
    void takesNoFocus();
    void slidesFromPicturesLookAsThePages();
    void picturesFollowTheViewsSize();
    void pictureMemoryWaitsForThePointer();
    void slideFromPicturesPaintsNoPage_data();
    void slideFromPicturesPaintsNoPage();
};

void TestPagedView::drags_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("dragEnabled");
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<int>("reported"); // -1: none
    // The view is 280 wide: a quarter is 70.
    QTest::newRow("past a quarter, slowly, to the next") << -100 << 2000 << true << false << 3;
    QTest::newRow("past a quarter, slowly, to the previous") << 100 << 2000 << true << false << 1;
    QTest::newRow("short and slow springs back") << -60 << 1200 << true << false << -1;
    QTest::newRow("short but flicked") << -60 << 60 << true << false << 3;
    QTest::newRow("within the slop, fast") << -9 << 10 << true << false << -1;
    QTest::newRow("dragging switched off") << -150 << 300 << false << false << -1;
    QTest::newRow("animation off still turns") << -100 << 2000 << true << true << 3;
}

void TestPagedView::drags()
{
    QFETCH(int, dx);
    QFETCH(int, ms);
    QFETCH(bool, dragEnabled);
    QFETCH(bool, disableAnimation);
    QFETCH(int, reported);
    PagerFixture f(disableAnimation);
    f.view->setDragEnabled(dragEnabled);
    QVERIFY(f.host.showExposed());
    QSignalSpy turns(f.view, &PagedView::pageChanged);

    f.drag(QPoint(40, 50), dx, ms);
    const int expected = reported < 0 ? 2 : reported;
    QCOMPARE(turns.size(), reported < 0 ? 0 : 1);
    if (reported >= 0)
        QCOMPARE(turns.first().first().toInt(), reported);
    QCOMPARE(f.position.index(), expected);
    f.advance(2s);
    QCOMPARE(f.view->offset(), qreal(expected));
    QCOMPARE(f.view->pageWidget(f.view->keys()[expected])->x(), 0);
    QCOMPARE(f.clicks, 0);
}

void TestPagedView::settlingPage_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<qreal>("travel");
    QTest::addColumn<qreal>("speed");
    QTest::addColumn<int>("expected");
    // Five pages 200 wide: a quarter is 50.
    QTest::newRow("exactly a quarter stays") << 2 << -50.0 << -100.0 << 2;
    QTest::newRow("just past a quarter turns") << 2 << -51.0 << -100.0 << 3;
    QTest::newRow("flick against the travel stays") << 2 << -30.0 << 900.0 << 2;
    QTest::newRow("a flick back turns back") << 2 << 20.0 << 900.0 << 1;
    QTest::newRow("the last page has no next") << 4 << -150.0 << -900.0 << 4;
    QTest::newRow("the first page has no previous") << 0 << 150.0 << 900.0 << 0;
    QTest::newRow("no travel, no turn") << 2 << 0.0 << 900.0 << 2;
}

void TestPagedView::settlingPage()
{
    QFETCH(int, start);
    QFETCH(qreal, travel);
    QFETCH(qreal, speed);
    QTEST(pageAfterDrag(start, 5, travel, 200, speed), "expected");
}

void TestPagedView::wobbleClicksTheChild()
{
    PagerFixture f;
    QVERIFY(f.host.showExposed());
    QSignalSpy turns(f.view, &PagedView::pageChanged);
    Actionable* button = f.buttonOf("c");
    const QPoint at = button->mapToGlobal(button->rect().center());
    QTest::mousePress(button, Qt::LeftButton, {}, button->mapFromGlobal(at));
    QTest::mouseMove(button, button->mapFromGlobal(at + QPoint(5, 0)));
    QTest::mouseMove(button, button->mapFromGlobal(at + QPoint(-4, 2)));
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFromGlobal(at + QPoint(-4, 2)));
    QCOMPARE(f.clicks, 1);
    QCOMPARE(turns.size(), 0);
    QCOMPARE(f.view->offset(), 2.0);
}

void TestPagedView::dragBegunOnAChildTakesTheGesture()
{
    PagerFixture f;
    QVERIFY(f.host.showExposed());
    QSignalSpy turns(f.view, &PagedView::pageChanged);
    Actionable* button = f.buttonOf("c");
    const QPoint at = button->mapToGlobal(button->rect().center());
    QTest::mousePress(button, Qt::LeftButton, {}, button->mapFromGlobal(at));
    QVERIFY(button->isPressed());
    f.advance(10ms);
    QTest::mouseMove(button, button->mapFromGlobal(at - QPoint(12, 0)));
    // Taken: the button lets go of its press and the row follows the pointer.
    QVERIFY(!button->isPressed());
    QVERIFY(f.view->isDragging());
    QVERIFY(f.view->offset() > 2.0);
    f.advance(10ms);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFromGlobal(at - QPoint(12, 0)));
    QCOMPARE(f.clicks, 0);
    QCOMPARE(turns.size(), 1);
    QCOMPARE(turns.first().first().toInt(), 3);
    QCOMPARE(f.host.presses, 0);
}

void TestPagedView::verticalDragStaysWithTheContent()
{
    PagerFixture f;
    QVERIFY(f.host.showExposed());
    QSignalSpy turns(f.view, &PagedView::pageChanged);
    QTest::mousePress(f.view, Qt::LeftButton, {}, QPoint(40, 5));
    QTest::mouseMove(f.view, QPoint(40, 25));
    QTest::mouseMove(f.view, QPoint(-20, 25));
    QTest::mouseRelease(f.view, Qt::LeftButton, {}, QPoint(-20, 25));
    QCOMPARE(turns.size(), 0);
    QCOMPARE(f.view->offset(), 2.0);
}

void TestPagedView::positionMovesAnimateAndAreNotReported_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off") << true;
}

void TestPagedView::positionMovesAnimateAndAreNotReported()
{
    QFETCH(bool, disableAnimation);
    PagerFixture f(disableAnimation);
    QVERIFY(f.host.showExposed());
    QSignalSpy turns(f.view, &PagedView::pageChanged);

    f.position.next();
    f.settle();
    f.advance(100ms);
    if (disableAnimation) {
        QCOMPARE(f.view->offset(), 3.0);
    } else {
        QVERIFY2(f.view->offset() > 2.0 && f.view->offset() < 3.0,
                 qPrintable(QString::number(f.view->offset())));
        f.advance(1s);
        QCOMPARE(f.view->offset(), 3.0);
    }
    // A move that says so is at once, animation or not.
    f.position.jump(0, false);
    f.settle();
    QCOMPARE(f.view->offset(), 0.0);
    QCOMPARE(f.existing(), QStringList({"a", "b"}));
    QCOMPARE(turns.size(), 0);
}

void TestPagedView::prependKeepsThePageOnScreen()
{
    PagerFixture f(false, 1);
    QVERIFY(f.host.showExposed());
    const QImage before = grabView(f.host, Appearance::light);
    QCOMPARE(before.pixelColor(30, 30), colourOf("b"));
    QWidget* shown = f.view->pageWidget(QStringLiteral("b"));
    f.built.clear();

    // As the generator does it: the position first, then the pages.
    f.position.shift(2);
    f.view->setKeys(keysOf("zyabcde"));
    f.settle();
    QCOMPARE(grabView(f.host, Appearance::light), before);
    QCOMPARE(f.view->offset(), 3.0);
    QCOMPARE(f.view->pageWidget(QStringLiteral("b")), shown);
    QCOMPARE(f.built, QStringList());
    f.advance(1s);
    QCOMPARE(grabView(f.host, Appearance::light), before);
}

void TestPagedView::prependDuringTheSettleKeepsItsCourse()
{
    PagerFixture f(false, 1);
    QVERIFY(f.host.showExposed());
    // The user turns back to the first page; its owner answers with two pages in front.
    connect(f.view, &PagedView::pageChanged, f.view, [&f](int index) {
        if (index == 0) {
            f.position.shift(2);
            f.view->setKeys(keysOf("zyabcde"));
        }
    });
    f.drag(QPoint(40, 50), 100, 600);
    QVERIFY(f.view->offset() > 0.0 && f.view->offset() < 1.0);
    f.settle();
    // The same spot of the row, now two pages further in.
    QVERIFY2(f.view->offset() > 2.0 && f.view->offset() < 3.0, qPrintable(QString::number(f.view->offset())));
    f.advance(2s);
    QCOMPARE(f.view->offset(), 2.0);
    QCOMPARE(grabView(f.host, Appearance::light).pixelColor(30, 30), colourOf("a"));
}

void TestPagedView::onlyTheVisiblePageAndItsNeighboursExist()
{
    PagerFixture f;
    QVERIFY(f.host.showExposed());
    QCOMPARE(f.existing(), QStringList({"b", "c", "d"}));
    QCOMPARE(f.built, QStringList({"b", "c", "d"}));
    QPointer<QWidget> b = f.view->pageWidget(QStringLiteral("b"));

    f.built.clear();
    f.position.next();
    f.settle();
    f.advance(1s);
    QCOMPARE(f.existing(), QStringList({"c", "d", "e"}));
    QCOMPARE(f.built, QStringList({"e"}));
    QTRY_VERIFY(b.isNull());

    // Pages replaced wholesale: the old ones go, the new ones come around the position.
    f.built.clear();
    f.view->setKeys(keysOf("vwxyz"));
    f.settle();
    QCOMPARE(f.existing(), QStringList({"x", "y", "z"}));
    QCOMPARE(f.built, QStringList({"x", "y", "z"}));
}

void TestPagedView::scrollTurnsOnePage_data()
{
    QTest::addColumn<bool>("dragEnabled");
    QTest::addColumn<bool>("touchpad");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("reported");
    QTest::newRow("wheel notch to the right") << true << false << -120 << 0 << 3;
    QTest::newRow("wheel notch to the left") << true << false << 120 << 0 << 1;
    QTest::newRow("vertical wheel") << true << false << 0 << -120 << -1;
    QTest::newRow("long touchpad swipe") << true << true << -200 << 10 << 3;
    QTest::newRow("short touchpad swipe") << true << true << -20 << 0 << -1;
    QTest::newRow("dragging switched off") << false << false << -120 << 0 << -1;
}

void TestPagedView::scrollTurnsOnePage()
{
    QFETCH(bool, dragEnabled);
    QFETCH(bool, touchpad);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, reported);
    PagerFixture f;
    f.view->setDragEnabled(dragEnabled);
    QVERIFY(f.host.showExposed());
    QSignalSpy turns(f.view, &PagedView::pageChanged);
    QWidget* page = f.view->pageWidget(QStringLiteral("c"));
    if (touchpad) {
        // One swipe in ten events: one page, however far it runs.
        wheel(page, {}, {}, Qt::ScrollBegin);
        for (int i = 0; i < 10; ++i)
            wheel(page, QPoint(dx / 10, dy / 10), QPoint(dx / 10, dy / 10), Qt::ScrollUpdate);
        wheel(page, {}, {}, Qt::ScrollEnd);
    } else {
        wheel(page, {}, QPoint(dx, dy), Qt::NoScrollPhase);
    }
    QCOMPARE(turns.size(), reported < 0 ? 0 : 1);
    if (reported >= 0)
        QCOMPARE(turns.first().first().toInt(), reported);
    f.advance(2s);
    QCOMPARE(f.view->offset(), qreal(reported < 0 ? 2 : reported));
    QCOMPARE(f.position.index(), reported < 0 ? 2 : reported);
}

void TestPagedView::takesNoFocus()
{
    PagerFixture f;
    QCOMPARE(f.view->focusPolicy(), Qt::NoFocus);
    QVERIFY(f.host.showExposed());
    QTest::mouseClick(f.view, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!f.view->hasFocus());
}

void TestPagedView::slidesFromPicturesLookAsThePages()
{
    // The same five pages twice, one view sliding its pages as pictures.
    PagerFixture pictures;
    PagerFixture live;
    pictures.view->setSlidesFromPictures(true);
    QVERIFY(pictures.host.showExposed());
    QVERIFY(live.host.showExposed());
    const auto moveBoth = [&] {
        for (PagerFixture* f : {&pictures, &live}) {
            f->position.next();
            f->settle();
        }
    };
    const auto advanceBoth = [&](std::chrono::milliseconds by) {
        for (PagerFixture* f : {&pictures, &live})
            f->advance(by);
    };
    const auto pageOf = [](PagerFixture& f, const QString& key) {
        return static_cast<ColourPage*>(f.view->pageWidget(key));
    };

    moveBoth();
    advanceBoth(100ms);
    QVERIFY(pictures.view->isShowingPictures());
    QVERIFY(!live.view->isShowingPictures());
    QVERIFY2(pictures.view->offset() > 2.0 && pictures.view->offset() < 3.0,
             qPrintable(QString::number(pictures.view->offset())));
    QCOMPARE(grabView(pictures.host, Appearance::light), grabView(live.host, Appearance::light));

    // A page that changes during the slide shows it once the slide is over.
    const QColor changed(10, 200, 200);
    for (PagerFixture* f : {&pictures, &live})
        pageOf(*f, QStringLiteral("d"))->setColour(changed);
    const int pageD = int(std::lround((3 - pictures.view->offset()) * 280)) + 10;
    const QPoint inD(std::clamp(pageD + 40, 10, 285), 50);
    QCOMPARE(grabView(pictures.host, Appearance::light).pixelColor(inD), colourOf("d"));
    QCOMPARE(grabView(live.host, Appearance::light).pixelColor(inD), changed);
    advanceBoth(1s);
    QCOMPARE(pictures.view->offset(), 3.0);
    QVERIFY(!pictures.view->isShowingPictures());
    QCOMPARE(grabView(pictures.host, Appearance::light), grabView(live.host, Appearance::light));

    // A move during a slide takes the pictures again: a page changed since shows as it is now.
    moveBoth();
    advanceBoth(50ms);
    QVERIFY(pictures.view->isShowingPictures());
    for (PagerFixture* f : {&pictures, &live}) {
        pageOf(*f, QStringLiteral("d"))->setColour(colourOf("a"));
        f->position.previous();
        f->settle();
    }
    advanceBoth(50ms);
    QVERIFY(pictures.view->isShowingPictures());
    QCOMPARE(grabView(pictures.host, Appearance::light), grabView(live.host, Appearance::light));
    advanceBoth(1s);
    QVERIFY(!pictures.view->isShowingPictures());
    QCOMPARE(grabView(pictures.host, Appearance::light), grabView(live.host, Appearance::light));

    // The settle after a drag springs, and a spring may overshoot where no picture is: it paints live.
    pictures.drag(QPoint(40, 50), -150, 300);
    pictures.advance(50ms);
    QVERIFY(!pictures.view->isShowingPictures());
}

// The memory of a slide's pictures is kept for the next slides: a slide after the view grew still shows
// the pages as they are, at their new size, and nothing of the pictures before.
void TestPagedView::picturesFollowTheViewsSize()
{
    PagerFixture pictures;
    PagerFixture live;
    pictures.view->setSlidesFromPictures(true);
    for (PagerFixture* f : {&pictures, &live}) {
        f->view->resize(230, 44);
        QVERIFY(f->host.showExposed());
    }
    for (const QSize size : {QSize(230, 44), QSize(280, 60)}) {
        for (PagerFixture* f : {&pictures, &live}) {
            f->view->resize(size);
            // The pictures' memory is readied a turn after the view takes its size.
            QCoreApplication::processEvents();
            f->position.next();
            f->settle();
            f->advance(100ms);
        }
        QVERIFY(pictures.view->isShowingPictures());
        QCOMPARE(grabView(pictures.host, Appearance::light), grabView(live.host, Appearance::light));
        for (PagerFixture* f : {&pictures, &live})
            f->advance(1s);
    }
}

// A view that only shows holds no memory for pictures: it is readied once the pointer comes over the view,
// and let go when the view hides, until the pointer comes again.
void TestPagedView::pictureMemoryWaitsForThePointer()
{
    PagerFixture f;
    f.view->setSlidesFromPictures(true);
    // The pointer away from the view: a view shown beneath it counts as entered.
    QCursor::setPos(f.host.mapToGlobal(QPoint(-500, -500)));
    const auto turns = [] {
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
    };
    const auto enter = [&f] {
        QEnterEvent entered(QPointF(20, 20), QPointF(20, 20), f.view->mapToGlobal(QPointF(20, 20)));
        QCoreApplication::sendEvent(f.view, &entered);
    };
    QVERIFY(f.host.showExposed());
    turns();
    QVERIFY(!f.view->hasPictureMemory());

    enter();
    turns();
    QVERIFY(f.view->hasPictureMemory());

    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(f.view, &left);
    f.view->hide();
    QVERIFY(!f.view->hasPictureMemory());
    f.view->show();
    turns();
    QVERIFY(!f.view->hasPictureMemory());
    enter();
    turns();
    QVERIFY(f.view->hasPictureMemory());

    // A slide still shows pictures where the pointer never came.
    PagerFixture keys;
    keys.view->setSlidesFromPictures(true);
    QVERIFY(keys.host.showExposed());
    keys.position.next();
    keys.settle();
    keys.advance(40ms);
    QVERIFY(keys.view->isShowingPictures());
}

void TestPagedView::slideFromPicturesPaintsNoPage_data()
{
    QTest::addColumn<bool>("inLayer");
    QTest::newRow("bare") << false;
    QTest::newRow("inside a layer") << true;
}

// Once the pictures are taken, a slide paints none of the pages beneath them, also inside a layer, which does
// not let the cover count as opaque.
void TestPagedView::slideFromPicturesPaintsNoPage()
{
    QFETCH(bool, inLayer);
    PagerFixture f;
    f.view->setSlidesFromPictures(true);
    if (inLayer)
        ui::layer(f.view);
    QVERIFY(f.host.showExposed());
    const auto frame = [&f](std::chrono::milliseconds by) {
        f.advance(by);
        QCoreApplication::processEvents();
    };
    f.position.next();
    f.settle();
    frame(40ms);
    frame(40ms);
    QVERIFY(f.view->isShowingPictures());
    PaintCount paints;
    for (QWidget* page : f.view->pageWidgets())
        page->installEventFilter(&paints);

    for (int step = 0; step < 5; ++step)
        frame(40ms);
    QVERIFY(f.view->isShowingPictures());
    QCOMPARE(paints.count, 0);
    frame(1s);
    QVERIFY(!f.view->isShowingPictures());
    QVERIFY(paints.count > 0);
}

QTEST_MAIN(TestPagedView)
#include "test_pagedview.moc"
