#pragma once

#include "app/main/TimerDial.h"
#include "app/main/types/BaseType.h"
#include "platform/ui/DiscPixels.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class AppTheme;

namespace ui {
enum class Appearance;
}

// The 60-minute dial face: the pie, minute and hour ticks, the hub, the hand and its knob, drawn from a
// progress and the appearance. It holds no state of its own; its one behaviour is the drag on the hand,
// which it hands to its owner. The ticks and the hub are drawn once per size, colour and appearance and
// kept, so a tick of the countdown repaints the pie over its track and the hand only.
class TimerView : public QWidget
{
    Q_OBJECT

public:
    // A drag that starts on the hand (its bar or grip) and counts once the pointer has moved
    // `minimumDistance` from the press; then it follows the pointer anywhere. Positions are the widget's.
    struct Gesture
    {
        qreal minimumDistance = 10;
        std::function<void(const QPointF& location)> onChanged{};
        std::function<void(const QPointF& location)> onEnded{};
    };

    struct Props
    {
        Gesture gesture{};
        dial::DialFace face{};
        // Accepted; the face does not draw them.
        std::optional<QString> timerString{};
        bool renderRemainingTime = true;
        // For red backgrounds: hand, hub, knob, ticks and pie track in white.
        bool isWhite = false;
    };

    // The break pie's colours in each appearance, clockwise from its start; the dark hub.
    static QList<QColor> lightColorsRest();
    static QList<QColor> darkColorsRest();
    static QColor ratherDark();

    // `theme` gives the accent colour (the category's, grey for a break) and outlives the view.
    TimerView(const AppTheme& theme, Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    void setFace(const dial::DialFace& face);
    void setGesture(Gesture gesture) { m_props.gesture = std::move(gesture); }
    // Whether a drag on the hand is under way (past its minimum distance).
    bool isDragging() const { return m_dragStarted; }
    QPointF faceCentre() const;

    // Paints the face into `painter` as the widget would at `size`; the benchmark and the widget share it.
    void paintFace(QPainter& painter, const QSizeF& size) const;
    // Forgets every kept static layer, so the next frame draws them again.
    static void clearStaticLayers();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Colors;
    // Where a face at `progress` draws what moves with it: the pie with the knob over it, and the hand.
    QRect progressArea(double progress) const;
    Colors colors(ui::Appearance appearance) const;
    void paintTrackAndPie(QPainter& painter, const QRectF& face, const Colors& colors, const QRectF& bounds,
                          qreal ratio) const;
    void paintHand(QPainter& painter, const QRectF& face, const Colors& colors, const QRectF& bounds,
                   qreal ratio) const;

    const AppTheme& m_theme;
    Props m_props;
    // The pie's pixels with their bearings, kept across frames of one size.
    mutable std::optional<ui::DiscPixels> m_piePixels;
    std::optional<QPointF> m_pressedAt;
    bool m_dragStarted = false;
};

} // namespace kairu
