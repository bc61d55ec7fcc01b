/*
 * Tests the toast card at three levels: its computed geometry, a single card under mouse input,
 * and a host that slides cards from a queue in and out. For the single card, a helper counts how
 * often dismissal is asked for. For the host, the queue and the animator share one virtual clock,
 * so after each step of time the offset and the text can be compared with exact values. Colours
 * and final placement are checked in grabbed images.
 */
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/model/Localization.h"
#include "gui/design/ToastView.h"
#include "gui/design/XButton.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

const QString shortText = QStringLiteral("Session saved");
// Too wide for a card of 320, so it has to wrap there.
const QString longText =
    QStringLiteral("Your changes to this session were saved, and the calendar was updated as well");

// A card alone, as wide as its texts want (at most 320), with its dismissals counted.
struct Card
{
    explicit Card(ToastMessage item) : view(time.animator, std::move(item), [this] { ++dismissed; })
    {
        // The view is larger than the card it draws by reach() on either side, so the limit of 320
        // for the card is widened by twice that.
        const int width = std::min(view.sizeHint().width(), int(320 + 2 * ToastView::reach()));
        view.resize(width, view.heightForWidth(width));
    }
    // Turns a fraction of the card into a point of the view: {0.5, 0.5} is the middle of the card,
    // whatever its text and size.
    QPoint cardPoint(QPointF fraction) const
    {
        const QRectF card = view.cardRect();
        return (card.topLeft() + QPointF(card.width() * fraction.x(), card.height() * fraction.y()))
            .toPoint();
    }

    test::VirtualAnimator time;
    int dismissed = 0;
    ToastView view;
};

} // namespace

class TestToastView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void geometry_data();
    void geometry();
    void swipe_data();
    void swipe();
    void anActionCardIsItsButton();
    void theCloseButtonCloses();
    void hostMovesTheCard_data();
    void hostMovesTheCard();
    void hostOverAForm();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestToastView::geometry_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("hasAction");
    QTest::addColumn<qreal>("trailing"); // from the texts to the card's trailing edge
    // Without an action the trailing room is a gap of 4, the button of 20 and a margin of 8,
    // together 32.
    QTest::newRow("close button: 4 + 20 + 8") << false << false << 32.0;
    QTest::newRow("titled, close button") << true << false << 32.0;
    QTest::newRow("action: 20, no close button") << false << true << 20.0;
    QTest::newRow("titled action") << true << true << 20.0;
}

void TestToastView::geometry()
{
    QFETCH(bool, titled);
    QFETCH(bool, hasAction);
    QFETCH(qreal, trailing);
    const std::optional<QString> title =
        titled ? std::optional<QString>(QStringLiteral("Undo")) : std::nullopt;
    // No width limit is given, so the short text stays at its natural width.
    const ToastCardGeometry natural = toastCardGeometry(title, shortText, hasAction);
    QCOMPARE(natural.column.left(), 20.0);
    QCOMPARE(natural.size.width() - natural.column.right(), trailing);
    QCOMPARE(natural.xButton.isEmpty(), hasAction);
    if (!hasAction) {
        QCOMPARE(natural.xButton.size(), QSizeF(20, 20));
        QCOMPARE(natural.xButton.right(), natural.size.width() - 8);
        // The button is centred on the card's full height, not on the title or the message.
        QCOMPARE(natural.xButton.center().y(), natural.size.height() / 2);
    }
    QCOMPARE(natural.title.isEmpty(), !titled);
    if (titled)
        QCOMPARE(natural.message.top(), natural.title.bottom() + 4);
    QCOMPARE(natural.column.top() - 0, (natural.size.height() - natural.column.height()) / 2);
    QVERIFY(natural.column.top() >= 12);

    // Held to 320, a long text wraps onto more lines and the card grows downwards.
    const ToastCardGeometry held = toastCardGeometry(title, longText, hasAction, 320);
    QCOMPARE(held.size.width(), 320.0);
    // A single line would have the same height as before, so more than 1.5 times that means at
    // least two lines.
    QVERIFY(held.message.height() > 1.5 * natural.message.height());
    // The height is the taller of the texts and the button, plus 12 above and below. An action
    // card has no button, so there only the texts count.
    QCOMPARE(held.size.height(), std::max(held.column.height(), hasAction ? 0.0 : 20.0) + 24);
}

void TestToastView::swipe_data()
{
    QTest::addColumn<bool>("onCloseButton");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<bool>("closes");
    // What decides is how far down the release is from the press: 20 or more keeps the card and
    // less closes it, so upward and sideways drags close it too. The movement must first be long
    // enough to be a drag, which 9 points is not and 12 is.
    QTest::newRow("down 30 stays") << false << QPoint(0, 30) << false;
    QTest::newRow("down exactly 20 stays") << false << QPoint(0, 20) << false;
    QTest::newRow("down 19 closes") << false << QPoint(0, 19) << true;
    QTest::newRow("up 12 closes") << false << QPoint(0, -12) << true;
    QTest::newRow("sideways closes: nothing went down") << false << QPoint(40, 0) << true;
    QTest::newRow("9 points is no drag") << false << QPoint(0, -9) << false;
    QTest::newRow("from the close button, down 30 stays") << true << QPoint(0, 30) << false;
    // The drag starts on the button, and the release must not count as a click as well: exactly
    // one dismissal.
    QTest::newRow("from the close button, up 15 closes once") << true << QPoint(0, -15) << true;
}

void TestToastView::swipe()
{
    QFETCH(bool, onCloseButton);
    QFETCH(QPoint, travel);
    QFETCH(bool, closes);
    Card c(ToastMessage{std::nullopt, shortText, {}});
    QWidget* target = onCloseButton ? static_cast<QWidget*>(c.view.xButton()) : &c.view;
    // A press at 0.3 of the width lands on the card itself, clear of the close button at its
    // trailing edge.
    const QPoint start = onCloseButton ? c.view.xButton()->rect().center() : c.cardPoint({0.3, 0.5});
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    QTest::mouseMove(target, start + travel / 2);
    QTest::mouseMove(target, start + travel);
    QTest::mouseRelease(target, Qt::LeftButton, {}, start + travel);
    QCOMPARE(c.dismissed, closes ? 1 : 0);
    // The virtual clock is never advanced here, so the card must be back in place as soon as the
    // button is released, whether it closes or stays.
    QCOMPARE(c.view.translation(), 0.0);
}

void TestToastView::anActionCardIsItsButton()
{
    int ran = 0;
    Card c(
        ToastMessage{QStringLiteral("$undo_action"), QStringLiteral("$session_abandoned"), [&] { ++ran; }});
    QVERIFY(!c.view.xButton());
    // The trailing padding is no part of the texts.
    QTest::mouseClick(&c.view, Qt::LeftButton, {},
                      (c.view.cardRect().topRight() + QPointF(-5, 20)).toPoint());
    QCOMPARE(ran, 0);
    QCOMPARE(c.dismissed, 0);
    // A click on the texts does both, once each: it runs the action and dismisses the card.
    QTest::mouseClick(&c.view, Qt::LeftButton, {}, c.cardPoint({0.5, 0.5}));
    QCOMPARE(ran, 1);
    QCOMPARE(c.dismissed, 1);
}

void TestToastView::theCloseButtonCloses()
{
    Card c(ToastMessage{std::nullopt, shortText, {}});
    QTest::mouseClick(&c.view, Qt::LeftButton, {}, c.cardPoint({0.3, 0.5})); // the text alone does nothing
    QCOMPARE(c.dismissed, 0);
    QTest::mouseClick(c.view.xButton(), Qt::LeftButton, {}, c.view.xButton()->rect().center());
    QCOMPARE(c.dismissed, 1);
    // A card that gains an action loses its close button.
    c.view.setItem(ToastMessage{std::nullopt, shortText, [] {}});
    // The check is repeated while events are processed, so the button may be deleted on a later
    // turn of the event loop.
    QTRY_VERIFY(!c.view.findChild<XButton*>());
}

void TestToastView::hostMovesTheCard_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off") << true;
}

void TestToastView::hostMovesTheCard()
{
    QFETCH(bool, disableAnimation);
    test::VirtualAnimator time(disableAnimation);
    ToastQueue queue(time.scheduler);
    QWidget window;
    window.resize(500, 400);
    ToastHost* host = ToastHost::overWindow(queue, time.animator, &window);
    ToastView* view = host->view();
    QCOMPARE(ui::OverlayHost::layerOf(view), ui::OverlayHost::toastZ);
    // An offset of -200 is the hidden position above the window, and 0 is the resting place.
    QCOMPARE(host->offset(), -200.0);
    QCOMPARE(view->item().message.text(), QString());

    queue.add(ToastMessage{std::nullopt, shortText, {}});
    QCOMPARE(view->item().message.text(), shortText);
    // Without animation the card is in place at once; with it, the card has not moved until time
    // advances.
    QCOMPARE(host->offset(), disableAnimation ? 0.0 : -200.0);
    time.scheduler.advance(400ms);
    QCOMPARE(host->offset(), 0.0);
    const QRectF card = view->cardRect().translated(view->pos());
    QCOMPARE(card.top(), 12.0);
    QCOMPARE(card.center().x(), 250.0);

    // Leaving, the card keeps its words until it is out of sight; then it holds the next or the empty text.
    queue.add(ToastMessage{std::nullopt, QStringLiteral("Next"), {}});
    time.scheduler.advance(2500ms); // 2.9 s
    QCOMPARE(view->item().message.text(), shortText);
    time.scheduler.advance(100ms); // 3.0 s: gone from the queue
    // Without animation the card is out of sight immediately and can change its words. With it,
    // the card is still sliding out and keeps the old ones.
    QCOMPARE(view->item().message.text(), disableAnimation ? QStringLiteral("Next") : shortText);
    // Now at 3.6 s: the second toast came at 3.2 s and has had the 0.4 s it needs to slide in.
    time.scheduler.advance(600ms); // the next came 0.2 s after
    QCOMPARE(host->offset(), 0.0);
    QCOMPARE(view->item().message.text(), QStringLiteral("Next"));
    // Now at 6.6 s, again 0.4 s after the toast left, so the card is hidden and its text is empty.
    time.scheduler.advance(3000ms); // it left at 6.2 s
    QCOMPARE(host->offset(), -200.0);
    QCOMPARE(view->item().message.text(), QString());
}

void TestToastView::hostOverAForm()
{
    // Animation is off, so the card stands in its final place right after the add, with no need to
    // advance the clock.
    test::VirtualAnimator time(true);
    ToastQueue queue(time.scheduler);
    QWidget form;
    form.resize(540, 700);
    auto* content = new QWidget(&form);
    content->setGeometry(form.rect());
    ToastHost* host = ToastHost::overForm(queue, time.animator, &form);
    QCOMPARE(host->view()->parentWidget(), &form);
    queue.add(ToastMessage{QStringLiteral("$title"), longText, {}});
    const QRectF card = host->view()->cardRect().translated(host->view()->pos());
    QCOMPARE(card.width(), 320.0);
    QCOMPARE(card.center().x(), 270.0);
    QCOMPARE(card.top(), 12.0);
    // Above the form's own content.
    QCOMPARE(form.childAt(card.center().toPoint()), host->view());
}

void TestToastView::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    ToastQueue queue(time.scheduler);
    test::Host window(QSize(420, 260));
    ToastHost::overWindow(queue, time.animator, &window);
    queue.add(ToastMessage{QStringLiteral("Well done"), longText, {}});
    time.scheduler.advance(400ms);
    ToastQueue actions(time.scheduler);
    QWidget* lower = new QWidget(&window);
    lower->setGeometry(0, 120, 420, 140);
    ToastHost* actionHost = ToastHost::overForm(actions, time.animator, lower);
    actions.add(ToastMessage{QStringLiteral("$undo_action"), QStringLiteral("Session abandoned"), [] {}});
    // Both queues run on the same clock, so the first toast is 0.8 s old here, well short of the 3
    // s it stays, and both cards are visible in the image.
    time.scheduler.advance(400ms);
    lower->show();
    QVERIFY(window.showExposed());

    const QImage image = grabView(window, appearance);
    saveScreenshot(window, QStringLiteral("toasts"));
    const QColor card = ToastView::cardColor();
    // The card has one fixed colour for both appearances, so the same value is expected in either
    // row.
    QVERIFY(colorsMatch(card, QColor(38, 38, 38), 0));
    const QRectF actionCard =
        actionHost->view()->cardRect().translated(actionHost->view()->mapTo(&window, QPoint()));
    // Both points avoid the texts: the first is 4 below the top edge of the upper card, whose
    // padding is at least 12, and the second lies in the trailing padding of the action card.
    QCOMPARE(checkPixels(
                 image,
                 {{"titled card", QPoint(210, 16), card},
                  {"action card trailing padding", (actionCard.topRight() + QPointF(-6, 8)).toPoint(), card}},
                 2),
             QString());
}

QTEST_MAIN(TestToastView)
#include "test_toastview.moc"
