#pragma once

#include "app/preferences/types/PreferenceMenu.h"
#include "gui/preferences/SettingMenuItem.h"
#include "gui/preferences/SettingMenuList.h"
#include "gui/settings/SettingSidebar.h"
#include "gui/settings/SettingView.h"

#include <QScrollBar>

namespace kairu::test {

// The settings sidebar's row of `page`, scrolled into view as a user scrolls to a row low in the list; null
// when the sidebar has no such row.
inline SettingMenuItem* sidebarRow(SettingView& screen, PreferenceMenu page)
{
    SettingMenuItem* row = nullptr;
    for (SettingMenuList* section : screen.sidebar()->sections())
        for (qsizetype i = 0; i < section->items().size(); ++i)
            if (section->items().at(i).variant == page)
                row = section->rows().at(i);
    if (!row)
        return nullptr;
    QScrollBar* bar = screen.sidebar()->verticalScrollBar();
    QWidget* viewport = screen.sidebar()->viewport();
    while (!viewport->rect().contains(row->mapTo(viewport, row->rect().bottomRight())) &&
           bar->value() < bar->maximum())
        bar->setValue(bar->value() + bar->singleStep());
    return row;
}

} // namespace kairu::test
