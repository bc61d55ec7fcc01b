/*
 * Builds the text style of a row's trailing symbol from the class's fixed size and the caller's
 * colour, and passes it to the base, adding no behaviour of its own.
 */
#include "gui/preferences/SettingAnyItemTypeView.h"

namespace kairu {

namespace {

ui::TextStyle typeSymbolStyle(const ui::NamedColor& color)
{
    ui::TextStyle style;
    style.size = SettingAnyItemTypeView::fontSize;
    style.weight = ui::FontWeight::medium;
    style.color = color;
    return style;
}

} // namespace

SettingAnyItemTypeView::SettingAnyItemTypeView(const QString& systemImage, const ui::NamedColor& color,
                                               QWidget* parent)
    : MaybeSystemImage(systemImage, typeSymbolStyle(color), parent)
{
}

} // namespace kairu
