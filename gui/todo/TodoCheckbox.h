#pragma once

#include "platform/color/NamedColor.h"

#include <QWidget>
#include <functional>

namespace kairu {

// The done box of a todo row: a 16-point rounded square with a check mark shown while the todo is done. A
// click runs its action and nothing else; the box itself never changes what it shows, its owner does. It
// never takes the keyboard.
class TodoCheckbox : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal side = 16;
    static constexpr qreal cornerRadius = 3;
    static constexpr qreal lineWidth = 2;
    static constexpr qreal markSize = 10;
    // The outline straddles the box's edge: the widget reaches this far past the box on every side.
    static constexpr qreal reach = lineWidth / 2;

    TodoCheckbox(bool isActive, std::function<void()> handleCheckboxClick, QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    void setIsActive(bool isActive);
    void setHandleCheckboxClick(std::function<void()> action) { m_handleCheckboxClick = std::move(action); }
    // White in the light scheme, DSWhite in the dark one.
    static ui::NamedColor checkboxBackgroundColor();
    // The mark's opacity: shown only while ticked, laid out always.
    static double markOpacity(bool isActive) { return isActive ? 1 : 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isActive;
    std::function<void()> m_handleCheckboxClick;
};

} // namespace kairu
