#pragma once

#include <functional>

class QWidget;

namespace kairu {

namespace ui {
class Pressable;
}

// The standard way to make something clickable: `widget` keeps its look, shrinks to 98 % while the mouse
// button is held and runs `action` once per click. The returned object lives as long as the widget.
ui::Pressable* tappable(QWidget* widget, std::function<void()> action);
// A single tap runs `action`, with no press feedback.
ui::Pressable* sheetTappable(QWidget* widget, std::function<void()> action);

} // namespace kairu
