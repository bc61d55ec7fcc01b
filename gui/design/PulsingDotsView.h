#pragma once

#include "platform/ui/Animated.h"

#include <QList>
#include <QRectF>
#include <QWidget>
#include <array>
#include <memory>

namespace kairu {

namespace ui {
class Animator;
}

// Where the three dots of `radius` (their diameter) go: in a row, 0.8 × radius apart.
struct PulsingDotsGeometry
{
    QSizeF size;
    QList<QRectF> dots;
};
PulsingDotsGeometry pulsingDotsGeometry(qreal radius);

// The small busy indicator: three dots whose grey pulses from DSExtraLightGray to DSLightGray and back,
// 0.6 s each way, one after the other (0.2 s apart). The pulse runs whatever the user's animation setting
// says, from the moment the view is shown until it is hidden or goes away.
class PulsingDotsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dotCount = 3;
    static constexpr qreal defaultRadius = 10;

    explicit PulsingDotsView(ui::Animator& animator, qreal radius = defaultRadius, QWidget* parent = nullptr);

    qreal radius() const { return m_radius; }
    // The colour of dot `index` as it looks here and now.
    QColor dotColor(int index) const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    // 0 the extra light grey, 1 the light grey.
    std::array<std::unique_ptr<ui::Animated<double>>, dotCount> m_dots;
};

} // namespace kairu
