#pragma once

#include "platform/ui/Animated.h"

#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class AnimatedArrowView;

namespace ui {
class AnimationSettings;
}

// Where the parts of the imitated notification banner go when it is `width` wide. The menu hangs below
// the "Options" button and may reach past the banner; `size` holds both.
struct MacosNotificationDialogGeometry
{
    QSizeF size;
    QRectF banner;
    QRectF icon;
    QRectF title;
    QRectF message;
    QRectF options; // the button with its padding
    QRectF optionsText;
    QRectF chevron;
    QRectF menu; // with its padding
    QRectF allow;
    QRectF dontAllow;
    // Where each turned arrow's square goes: beside the target's leading edge, 20 points on.
    QRectF optionsArrow;
    QRectF allowArrow;
};
MacosNotificationDialogGeometry macosNotificationDialogGeometry(qreal width);

// A drawing of the desktop's banner that asks to allow notifications, with an "Options" button that opens
// a small menu with "Allow" and "Don't Allow". An arrow points at what to press: first "Options", then
// "Allow". The menu fades in (0.3 s, at once with animation off) and, while it is invisible, takes no
// clicks. Once open it stays open. It acts on nothing itself: the two entries call the host's functions.
class MacosNotificationDialogView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal preferredWidth = 340;
    static constexpr double fadeSeconds = 0.3;

    MacosNotificationDialogView(ui::Animator& animator, const ui::AnimationSettings& settings,
                                bool dialogShown, std::function<void()> onAllowClick,
                                std::function<void()> onDontAllowClick, QWidget* parent = nullptr);
    ~MacosNotificationDialogView() override;

    bool dialogShown() const { return m_dialogShown; }
    // The menu's opacity now; the arrow at "Options" has the rest.
    double menuOpacity() const { return m_menuOpacity.value(); }
    AnimatedArrowView& optionsArrow() const { return *m_optionsArrow; }
    AnimatedArrowView& allowArrow() const { return *m_allowArrow; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Target { options, allow, dontAllow };
    std::optional<Target> targetAt(const QPointF& point) const;
    void showMenuOpacity();

    bool m_dialogShown;
    std::function<void()> m_onAllowClick;
    std::function<void()> m_onDontAllowClick;
    ui::Animated<double> m_menuOpacity;
    AnimatedArrowView* m_optionsArrow;
    AnimatedArrowView* m_allowArrow;
    std::optional<Target> m_pressed;
};

} // namespace kairu
