#pragma once

namespace kairu {

// How the host draws a widget: in its own colours, tinted (the accent group in the accent colour, the rest in
// the primary tint), or on a vibrant backdrop.
enum class WidgetRenderingMode { fullColor, accented, vibrant };

} // namespace kairu
