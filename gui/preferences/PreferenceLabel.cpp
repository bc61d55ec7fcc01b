/*
 * Resolves the display text to a plain string and completes the style first, because the base text
 * widget takes both at construction.
 */
#include "gui/preferences/PreferenceLabel.h"

#include "gui/design/TextStyles.h"

namespace kairu {

namespace {

ui::TextStyle labelStyle(const ui::NamedColor& color, ui::TextAlignment alignment)
{
    // The helper is given size and colour only; the alignment is set on this copy.
    ui::TextStyle style = textStyle(PreferenceLabel::fontSize, color);
    style.alignment = alignment;
    return style;
}

} // namespace

PreferenceLabel::PreferenceLabel(const DisplayText& title, const ui::NamedColor& foregroundColor,
                                 ui::TextAlignment textAlignment, QWidget* parent)
    : ui::Text(title.text(), labelStyle(foregroundColor, textAlignment), parent)
{
}

} // namespace kairu
