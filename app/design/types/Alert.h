#pragma once

#include "app/design/types/DisplayText.h"

#include <QList>
#include <functional>
#include <optional>

namespace kairu {

// One button of an alert.
struct AlertButton
{
    enum class Role { default_, cancel, destructive };

    Role role = Role::default_;
    // None: the desktop's own label for the role (Cancel for a cancel button).
    std::optional<DisplayText> label;
    std::function<void()> action;
    bool bold = false;

    static AlertButton default_(DisplayText label, std::function<void()> action = {});
    static AlertButton cancel(std::optional<DisplayText> label = std::nullopt,
                              std::function<void()> action = {});
    static AlertButton destructive(DisplayText label, std::function<void()> action = {});
};

// A modal alert as the user sees it: what it says and its buttons, the primary one first. With no button
// the desktop shows its own single OK button.
struct Alert
{
    DisplayText title;
    std::optional<DisplayText> message;
    QList<AlertButton> buttons;
};

} // namespace kairu
