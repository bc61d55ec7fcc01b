#pragma once

#include <QObject>
#include <QPointF>
#include <functional>

class QWidget;

namespace kairu::ui {

// Makes a widget clickable like a plain button: while the left button is held over it the widget (with
// everything in it) shrinks to 98 % about its centre through its layer, and releasing over it runs the
// action. Released elsewhere, nothing runs. A disabled widget takes no press. A hit test narrows "over it" to
// a shape inside the widget; a press outside the shape is left to the widgets below. Lives as long as the
// widget.
class Pressable final : public QObject
{
    Q_OBJECT

public:
    static constexpr double pressedScale = 0.98;

    Pressable(QWidget* widget, std::function<void()> action);

    // The pressable attached to `widget`, if any.
    static Pressable* of(const QWidget* widget);

    bool isPressed() const { return m_pressed; }
    // Where a press counts, in the widget's coordinates; the whole widget while unset.
    void setHitTest(std::function<bool(const QPointF&)> contains);
    // Without feedback the widget keeps its size while held: a plain tap.
    void setPressFeedback(bool shrinks);
    // Runs the action as a click would (a key equivalent).
    void trigger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPressed(bool pressed);
    bool hits(const QPointF& at) const;

    QWidget* m_widget;
    std::function<void()> m_action;
    std::function<bool(const QPointF&)> m_contains;
    bool m_feedback = true;
    bool m_held = false;
    bool m_pressed = false;
};

} // namespace kairu::ui
