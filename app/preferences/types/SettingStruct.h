#pragma once

#include "app/preferences/types/PreferenceMenu.h"

#include <QString>

namespace kairu {

// One row of the settings sidebar: the page it opens, its symbol, how deep it sits under the row above, and
// on which platforms it is listed.
struct SettingStruct
{
    enum class Availablity { iOS, macOS, all, none };

    PreferenceMenu variant = PreferenceMenu::General;
    QString systemName;
    int indentation = 0;
    Availablity availability = Availablity::all;

    // The page's stored text: rows that share a symbol stay apart.
    QString id() const { return toString(variant); }
    // Listed in this app: rows for every platform and those of the desktop.
    bool isListed() const { return availability == Availablity::macOS || availability == Availablity::all; }

    friend bool operator==(const SettingStruct&, const SettingStruct&) = default;
    friend size_t qHash(const SettingStruct& row, size_t seed);
};

} // namespace kairu
