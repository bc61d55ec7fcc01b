#pragma once

#include "platform/color/NamedColor.h"

#include <QPalette>

class QWidget;

namespace kairu::ui {

// Gives one role of `widget`'s palette a named colour and keeps it in the appearance the widget is shown in,
// for the standard widgets that draw from their palette. Setting the same role again replaces the colour.
void setPaletteColor(QWidget* widget, QPalette::ColorRole role, const NamedColor& color);

} // namespace kairu::ui
