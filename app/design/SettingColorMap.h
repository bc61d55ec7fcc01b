#pragma once

#include <QList>
#include <QStringList>

namespace kairu {

// The colour families the category picker offers, in order: red, orange, yellow, green, teal, blue,
// indigo, purple, pink (never gray).
const QStringList& settingColorFamilies();

// The category picker's grid: one row per family above, each with its weights 400 to 900 ("red400" …
// "red900"). A picked name is stored as `ColorHash::colorTheme(name)`.
const QList<QStringList>& settingColorMap();

} // namespace kairu
