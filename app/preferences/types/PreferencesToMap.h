#pragma once

#include "app/preferences/types/SettingSectionStruct.h"

#include <QList>

namespace kairu {

// Every section of the sidebar with every row, before the platform filter.
QList<SettingSectionStruct> allSettingSections();
// The rows listed on this platform, in order; a section left without rows is dropped.
QList<SettingSectionStruct> listedSettingSections(const QList<SettingSectionStruct>& sections);

// The sidebar's sections, built once on first use (safe from any thread) and never changed.
const QList<SettingSectionStruct>& preferencesToMap();
// The pages of the sidebar in its order, section after section: what the previous and next page commands
// step through.
const QList<PreferenceMenu>& flatSettingMenu();

} // namespace kairu
