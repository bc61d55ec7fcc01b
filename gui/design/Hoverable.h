#pragma once

#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
class Hover;
} // namespace ui

// Pointer feedback around any content: `Opacity` dims it to half while the pointer is over it, `Base` shows
// the highlight colour behind it. The content's own rectangle is the hover area.
class Hoverable : public QWidget
{
    Q_OBJECT

public:
    enum class Variant { Opacity, Base };

    static constexpr double hoveredOpacity = 0.5;

    Hoverable(ui::Animator& animator, QWidget* content, Variant variant = Variant::Base,
              QWidget* parent = nullptr);
    ~Hoverable() override;

    Variant variant() const { return m_variant; }
    QWidget* content() const { return m_content; }
    bool isHovered() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void hoverChanged(bool hovered);
    void showLevel();

    ui::Animator& m_animator;
    QWidget* m_content;
    Variant m_variant;
    ui::Animated<double> m_level; // 0 away, 1 over it
    ui::Hover* m_hover;
};

// The content at half opacity while hovered (the sync badge's dimming).
Hoverable* hoverOpacityBg(ui::Animator& animator, QWidget* content);
// The highlight behind the content while hovered.
Hoverable* hoverGrayBg(ui::Animator& animator, QWidget* content);

} // namespace kairu
