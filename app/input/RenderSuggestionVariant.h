#pragma once

namespace kairu {

// How a suggestion list is presented: laid over the screen below its field, or in a popover attached to it.
enum class RenderSuggestionVariant { overlay, popover };

} // namespace kairu
