#pragma once

#include "app/preferences/types/SettingStruct.h"

#include <QList>
#include <QString>

namespace kairu {

// One coloured section of the settings sidebar: its title key, the colour family that tints its rows, and
// the rows in display order.
struct SettingSectionStruct
{
    QString title;
    QString color;
    QList<SettingStruct> items;

    QString id() const { return title; }

    friend bool operator==(const SettingSectionStruct&, const SettingSectionStruct&) = default;
    // By the title key alone: sections are told apart by their titles, equality settles the rest.
    friend size_t qHash(const SettingSectionStruct& section, size_t seed);
};

} // namespace kairu
