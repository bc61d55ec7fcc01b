#pragma once

#include "platform/time/Scheduler.h"

#include <QLineF>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

enum class ActivityIndicatorSize { small, medium, large };
// `white` for the inside of filled buttons, `default_` grey elsewhere.
enum class ActivityIndicatorColor { default_, white };

// A spinner of twelve spokes, the brightest one stepping round once a second while the spinner is shown and
// some of it lies inside its parents (a pager's neighbouring page, kept shown beside the view, is not seen).
// It turns whatever the user's animation setting, as a platform spinner would.
class ActivityIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spokeCount = 12;
    static constexpr double secondsPerTurn = 1.0;

    struct Props
    {
        ActivityIndicatorSize size = ActivityIndicatorSize::small;
        ActivityIndicatorColor color = ActivityIndicatorColor::default_;
    };

    // A small default spinner.
    explicit ActivityIndicator(ui::Animator& animator, QWidget* parent = nullptr);
    ActivityIndicator(ui::Animator& animator, Props props, QWidget* parent = nullptr);

    static qreal side(ActivityIndicatorSize size);
    static QColor spokeColor(ActivityIndicatorColor color, bool dark);
    const Props& props() const { return m_props; }
    // Which spoke is brightest now: 0 (twelve o'clock) … 11.
    int step() const { return m_step; }
    bool isSpinning() const { return m_turning.isActive(); }
    // Whether it turns while shown (it does unless told otherwise). A spinner that is shown but not seen,
    // made transparent to keep its place, stops: its steps would repaint everything beneath it for nothing.
    void setTurning(bool turning);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTurning();
    void startTurning();
    void watchAncestors(bool watch);

    ui::Animator& m_animator;
    Props m_props;
    int m_step = 0;
    bool m_turns = true;
    Cancellable m_turning;
    // The parents watched for moves and resizes while shown: one of them moving may bring it into view or out.
    QList<QPointer<QWidget>> m_ancestors;
};

struct SpinnerSpoke
{
    QLineF line; // from the inner to the outer end
    qreal width = 0;
    double opacity = 1;
};
// The spokes of a spinner filling `box` with spoke `step` brightest and the ones behind it fading.
QList<SpinnerSpoke> spinnerSpokes(const QRectF& box, int step);
void paintSpinner(QPainter& painter, const QRectF& box, int step, const QColor& color);

} // namespace kairu
