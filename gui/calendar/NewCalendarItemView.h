#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"
#include "gui/calendar/NewCalendarItemGeometry.h"
#include "platform/ui/Animated.h"
#include "platform/ui/Appearance.h"

#include "platform/ui/TextLayout.h"

#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <optional>
#include <vector>

namespace kairu {

class CursorStack;

namespace ui {
class Animator;
class Hover;
} // namespace ui

// One block of the day calendar: a session or break, a user event, a projected block or a pause, painted
// from its model at the width its parent gives it and as tall as the model says. Dims under the pointer;
// its top and bottom 6 points show the vertical resize cursor, on every block (the day calendar decides
// which blocks really resize). Clicks outside its rounded corners go to what lies beneath.
class NewCalendarItemView : public QWidget
{
    Q_OBJECT

public:
    // The animator and the cursor stack outlive the view; `hovered` is how it starts.
    NewCalendarItemView(bool hovered, NewCalendarItemModel model, ui::Animator& animator,
                        CursorStack& cursors, QWidget* parent = nullptr);
    ~NewCalendarItemView() override;

    const NewCalendarItemModel& model() const { return m_model; }
    void setModel(NewCalendarItemModel model);
    bool isHovered() const { return m_hovered; }
    // The block's opacity as drawn now: 0.8 under the pointer, 1 away from it, eased between.
    double opacity() const { return m_opacity.value(); }
    // Whether `point` lies on the block's rounded shape.
    bool hitTest(const QPointF& point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Strip { none, top, bottom };

    // The block's rounded outline, kept while its size stays: every paint and pointer move asks for it.
    const QPainterPath& shape() const;
    // Laid out at the present width on first use after a change.
    const NewCalendarItemGeometry& geometry() const;
    Strip stripAt(const QPointF& point) const;
    void setStrip(Strip strip);
    void hoverChanged(bool hovered);

    NewCalendarItemModel m_model;
    CursorStack& m_cursors;
    bool m_hovered;
    ui::Animated<double> m_opacity;
    ui::Hover* m_hover;
    Strip m_strip = Strip::none;
    // The geometry and texts as last laid out, with the texts' blurred glow: a busy day repaints its blocks
    // on every frame of a drag over them, and shaping and blurring are what a block costs. The geometry goes
    // with the model or the width; a text stays while its words, style and width do (a zoom or a moved edge
    // keeps most of a block's texts).
    struct LaidOutLine
    {
        QString text;
        ui::TextStyle style;
        qreal width;
        ui::TextLayout layout;
        QImage glow;
    };
    mutable std::optional<NewCalendarItemGeometry> m_geometry;
    std::vector<std::optional<LaidOutLine>> m_lines;
    mutable int m_geometryWidth = -1;
    mutable QPainterPath m_shape;
    mutable std::optional<QRectF> m_shapeRect;
};

} // namespace kairu
