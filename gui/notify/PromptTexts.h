#pragma once

#include <QString>

namespace kairu {

// The button texts both imitation prompts share; their keys are their English texts.
const QString& allowText();
const QString& dontAllowText();

} // namespace kairu
