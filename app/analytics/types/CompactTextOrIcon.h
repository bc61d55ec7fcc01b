#pragma once

#include <QString>
#include <concepts>

namespace kairu {

// A value a header menu entry can show either as an icon or as a short text.
template <typename T>
concept CompactTextOrIcon = requires(const T& value)
{
    {
        iconName(value)
        } -> std::convertible_to<QString>;
    {
        compactText(value)
        } -> std::convertible_to<QString>;
};

} // namespace kairu
