#pragma once

#include "app/design/types/ToastMessage.h"
// Complete for the QPointer the close button is returned through.
#include "gui/design/XButton.h"
#include "platform/ui/Animated.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class ToastQueue;

namespace ui {
class Animator;
}

// Where the parts of a toast card go, in the card's coordinates.
struct ToastCardGeometry
{
    QSizeF size;
    QRectF column; // the texts; on a card with an action, where a click runs it
    QRectF title;  // empty without a title
    QRectF message;
    QRectF xButton; // empty on a card with an action
};

// The card `width` wide, or as wide as its texts want without breaking a line. Texts are as the user reads
// them.
ToastCardGeometry toastCardGeometry(const std::optional<QString>& title, const QString& message,
                                    bool hasAction, std::optional<qreal> width = std::nullopt);

// One toast: white text (the title bold) on a dark grey card with 8-point corners and a soft black shadow,
// the same in both appearances. A card without an action has a close button, drawn dark; on a card with an
// action a click on the texts runs the action and closes it. A drag that starts moving after 10 points
// closes the card when it ends less than 20 points below where it began. The widget reaches past the card
// far enough to hold its shadow.
class ToastView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 8;
    static constexpr qreal xButtonRadius = 20;
    static constexpr double shadowOpacity = 0.4;
    static constexpr qreal shadowRadius = 20;
    static constexpr qreal dragStartDistance = 10;
    static constexpr qreal gestureThreshold = 20;

    ToastView(ui::Animator& animator, ToastMessage item, std::function<void()> dismiss,
              QWidget* parent = nullptr);

    const ToastMessage& item() const { return m_item; }
    void setItem(ToastMessage item);
    // The vertical distance of the drag in progress.
    qreal translation() const { return m_translation; }

    // How far the widget reaches past the card on every side.
    static qreal reach();
    QRectF cardRect() const;
    XButton* xButton() const { return m_xButton; }
    // The card's colour: black under a white layer at 0.15.
    static QColor cardColor();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QString> titleText() const;
    ToastCardGeometry geometry() const;
    void press(const QPointF& at);
    void move(const QPointF& at);
    void release(const QPointF& at);
    void placeXButton();

    ui::Animator& m_animator;
    ToastMessage m_item;
    std::function<void()> m_dismiss;
    QPointer<XButton> m_xButton;
    std::optional<QPointF> m_pressedAt;
    bool m_dragging = false;
    qreal m_translation = 0;
};

// Keeps a queue's card over a window's content or over a form: centred, at most 320 points wide, 12 points
// from the top while a toast is shown and 200 points above that while none is. The card always exists; with
// an empty queue it holds an empty text. It moves with the default ease-in-out, at once while animation is
// off, and changes its text only while out of sight, so a leaving toast keeps its words.
class ToastHost final : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal topPadding = 12;
    static constexpr qreal hiddenOffset = -200;
    static constexpr qreal maxCardWidth = 320;

    // Above everything in `window` (the toast layer of its overlay host).
    static ToastHost* overWindow(ToastQueue& queue, ui::Animator& animator, QWidget* window);
    // Over `form`'s own content.
    static ToastHost* overForm(ToastQueue& queue, ui::Animator& animator, QWidget* form);

    ToastView* view() const { return m_view; }
    // The card's vertical offset from its shown place, now.
    qreal offset() const { return m_offset.value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToastHost(ToastQueue& queue, ui::Animator& animator, QWidget* container);
    void follow();
    void settleIfHidden();
    void relayout();

    ToastQueue& m_queue;
    QPointer<QWidget> m_container;
    ToastView* m_view;
    ui::Animated<double> m_offset;
};

} // namespace kairu
