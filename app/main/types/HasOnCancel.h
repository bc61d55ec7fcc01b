#pragma once

#include <functional>
#include <optional>
#include <type_traits>

namespace kairu {

// A request whose presented view is dismissed through its cancel callback; the generic modal presenter calls
// it when the user closes the modal without saving. The picker parameter records carry it as a field.
template <typename T>
concept HasOnCancel =
    std::is_convertible_v<decltype(std::declval<const T&>().onCancel), std::function<void()>>;

// The same for a request that may have no cancel callback: `onCancel()` gives none then.
template <typename T>
concept HasOptionalOnCancel =
    std::is_same_v<decltype(std::declval<const T&>().onCancel()), std::optional<std::function<void()>>>;

} // namespace kairu
