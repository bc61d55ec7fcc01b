#pragma once

#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class AnimatedArrowView;

namespace ui {
class Animator;
}

// Where the parts of the imitated phone prompt go: a card 300 points wide whatever room it is given, the
// title wrapping onto centred lines. Below the card there is room for the arrow under "Allow".
struct IosNotificationDialogGeometry
{
    QSizeF size;
    QRectF card;
    QRectF title;
    QRectF divider;
    QRectF dontAllow;
    QRectF verticalDivider;
    QRectF allow;
    QRectF arrow;
};
IosNotificationDialogGeometry iosNotificationDialogGeometry();

// A drawing of the phone's prompt that asks to allow notifications, with "Don't Allow" and "Allow" side by
// side and an arrow below "Allow" pointing up at it. The buttons call the host's functions.
class IosNotificationDialogView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal cardWidth = 300;

    IosNotificationDialogView(ui::Animator& animator, std::function<void()> onAllowClick,
                              std::function<void()> onDontAllowClick, QWidget* parent = nullptr);

    AnimatedArrowView& arrow() const { return *m_arrow; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> buttonAt(const QPointF& point) const;

    std::function<void()> m_onAllowClick;
    std::function<void()> m_onDontAllowClick;
    AnimatedArrowView* m_arrow;
    std::optional<QRectF> m_pressed;
};

} // namespace kairu
