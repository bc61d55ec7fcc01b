#pragma once

#include "platform/time/Scheduler.h"
#include "platform/ui/Anim.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>

namespace kairu {

class AppState;

namespace ui {
class Animator;
class OverlayHost;
} // namespace ui

// A popup floats over the screen with a shadow; a modal sits on a dimmed layer that closes it.
enum class OverlayType { popup, modal };

// The side of the area a panel comes in from and leaves to.
enum class Edge { top, leading, bottom, trailing };

// Where an overlay's panel goes in the area it covers.
struct OverlayLayout
{
    Edge from = Edge::bottom;
    qreal maxWidth = 380;
    // Places the panel along the edges other than the one it comes from.
    Qt::Alignment alignment = Qt::AlignBottom | Qt::AlignHCenter;
};

struct OverlayGeometry
{
    QRectF card;          // the visible panel, inside its 12-point margin
    QPointF hiddenOffset; // where the panel waits before it comes in and after it leaves
};

// The card is as wide as its content wants, at most the width limit and the area less the 12-point margins
// (so at most `maxWidth` − 24). A panel from the bottom stands at the bottom; from any other edge it keeps
// its own height and the alignment places it. Waiting, it lies just past its edge: below the whole area
// from the bottom, one panel's length away otherwise.
qreal overlayCardWidth(qreal areaWidth, qreal contentWidth, qreal maxWidth);
OverlayGeometry overlayGeometry(const QSizeF& area, const QSizeF& card, const OverlayLayout& layout);

// The panel every in-window popup and modal is drawn in: `content` on a DSBackground card with 24-point
// corners, limited in width and sliding in from an edge with a spring (at once while animation is off). A
// modal also lays a backdrop of black at 0.4 over the presenting view, which fades in and out over 0.15 s
// whatever the setting says; a click on it runs `onBackgroundClick` and then `onCancel`, and Escape runs
// `onCancel` unless a text input has focus. A popup has a shadow instead and no backdrop, so clicks beside
// it reach the views below. It lives in the overlay layer of the presenting view's window, where it counts
// as shown, which keeps `AppState.anyOverlayViewisShown` true.
class OverlayView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal margin = 12;
    static constexpr qreal cornerRadius = 24;
    static constexpr double backdropOpacity = 0.4;
    static constexpr double backdropFadeSeconds = 0.15;

    struct Props
    {
        OverlayType type = OverlayType::modal;
        OverlayLayout layout = {};
        std::function<void()> onBackgroundClick = {};
        std::function<void()> onCancel = {};
    };

    // Comes in at once over `presenting` and owns `content` until it has left.
    OverlayView(ui::Animator& animator, AppState& appState, Props props, std::unique_ptr<QWidget> content,
                QWidget* presenting);
    ~OverlayView() override;

    OverlayType type() const { return m_props.type; }
    // The callbacks change with the presented item; the panel stays.
    void setCallbacks(std::function<void()> onBackgroundClick, std::function<void()> onCancel);
    // Leaves towards its edge, taking no clicks or keys meanwhile, and deletes itself once gone.
    void dismiss();
    bool isLeaving() const { return m_leaving; }

    QWidget* content() const { return m_content; }
    // The visible panel; the backdrop (none for a popup); the hidden button that carries Escape.
    QWidget* card() const { return m_card; }
    QWidget* backdrop() const { return m_backdrop; }
    QWidget* escapeButton() const { return m_escape; }
    // The area the overlay covers, in its window's overlay layer.
    QRect area() const;
    // How far in the backdrop has faded (0 to 1) and the panel has come (0 waiting, 1 in place).
    double backdropFade() const { return m_fade.value; }
    double panelArrival() const { return 1 - m_slide.value; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Motion
    {
        double value = 0;
        bool running = false;
        Cancellable run;
    };
    void animate(Motion& motion, double target, const ui::Anim& animation);
    void finishLeavingIfDone();
    void relayout();
    void cancel();
    void backgroundClick();

    ui::Animator& m_animator;
    AppState& m_appState;
    Props m_props;
    QPointer<QWidget> m_presenting;
    QWidget* m_card = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_backdrop = nullptr;
    QWidget* m_escape = nullptr;
    Motion m_fade;  // backdrop: 0 clear, 1 dimmed
    Motion m_slide; // panel: 0 in place, 1 waiting past its edge
    bool m_leaving = false;
};

// Keeps `AppState.anyOverlayViewisShown` true while an overlay is shown in any window, following `host`'s
// count; each pair is joined once.
void followOverlayPresence(ui::OverlayHost& host, AppState& appState);

} // namespace kairu
