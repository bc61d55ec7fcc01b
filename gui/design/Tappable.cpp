/*
 * Makes a widget clickable by attaching a Pressable that runs the given action, with or without
 * the look of being pressed.
 */
#include "gui/design/Tappable.h"

#include "platform/ui/Pressable.h"

namespace kairu {

ui::Pressable* tappable(QWidget* widget, std::function<void()> action)
{
    return new ui::Pressable(widget, std::move(action));
}

ui::Pressable* sheetTappable(QWidget* widget, std::function<void()> action)
{
    auto* tap = new ui::Pressable(widget, std::move(action));
    tap->setPressFeedback(false);
    return tap;
}

} // namespace kairu
