#pragma once

#include "platform/ui/Animated.h"

#include <QRectF>
#include <QWidget>
#include <functional>

namespace kairu {

namespace ui {
class Hover;
}

// Where a quick-choice button's parts go around a caption of `label` size: 12 points of room at the sides,
// 6 above and below, the pill behind all of it.
struct ConvenienceButtonGeometry
{
    static constexpr qreal horizontalPadding = 12;
    static constexpr qreal verticalPadding = 6;
    static constexpr qreal cornerRadius = 32; // a pill at this height
    static constexpr double hoveredOpacity = 0.6;

    QRectF pill;
    QRectF label;
};
ConvenienceButtonGeometry convenienceButtonGeometry(const QSizeF& label);

// The light-grey pill of one-click choices beside the session forms' fields. Its background fades to 60 %
// under the pointer, with the platform's ease-out curve even when the user turned animation off; a click
// runs the action, shrinking the button a little while pressed.
class ConvenienceButton : public QWidget
{
    Q_OBJECT

public:
    struct Model
    {
        QString label; // a localisation key
        std::function<void()> action;
    };

    ConvenienceButton(ui::Animator& animator, Model model, bool hovered = false, QWidget* parent = nullptr);
    ~ConvenienceButton() override;

    bool isHovered() const { return m_hovered; }
    // The background's opacity now.
    double backgroundOpacity() const { return m_opacity.value(); }
    void setModel(Model model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);
    ConvenienceButtonGeometry parts() const;

    Model m_model;
    QString m_caption;
    bool m_hovered;
    ui::Animated<double> m_opacity;
    ui::Hover* m_hover;
};

} // namespace kairu
