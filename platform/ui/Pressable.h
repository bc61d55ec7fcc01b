#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace kairu::ui {

// Makes a widget clickable like a plain button: while the left button is held over it the widget (with
// everything in it) shrinks to 98 % about its centre through its layer, and releasing over it runs the
// action. Released elsewhere, nothing runs. Lives as long as the widget.
class Pressable final : public QObject
{
    Q_OBJECT

public:
    static constexpr double pressedScale = 0.98;

    Pressable(QWidget* widget, std::function<void()> action);

    // The pressable attached to `widget`, if any.
    static Pressable* of(const QWidget* widget);

    bool isPressed() const { return m_pressed; }
    // Runs the action as a click would (a key equivalent).
    void trigger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPressed(bool pressed);

    QWidget* m_widget;
    std::function<void()> m_action;
    bool m_held = false;
    bool m_pressed = false;
};

} // namespace kairu::ui
