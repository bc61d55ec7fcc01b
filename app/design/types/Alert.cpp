/*
 * Each factory fixes the role and moves the label and action into the button; `bold` keeps its
 * default of false, so a caller wanting it sets it afterwards.
 */
#include "app/design/types/Alert.h"

namespace kairu {

AlertButton AlertButton::default_(DisplayText label, std::function<void()> action)
{
    return {Role::default_, std::move(label), std::move(action)};
}

AlertButton AlertButton::cancel(std::optional<DisplayText> label, std::function<void()> action)
{
    return {Role::cancel, std::move(label), std::move(action)};
}

AlertButton AlertButton::destructive(DisplayText label, std::function<void()> action)
{
    return {Role::destructive, std::move(label), std::move(action)};
}

} // namespace kairu
