#pragma once

namespace kairu::ui {

// Registers the kit's resource (fonts and symbols) once; the static library would otherwise drop it.
void initKitResources();

} // namespace kairu::ui
