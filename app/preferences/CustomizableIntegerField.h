#pragma once

#include "app/design/TextFieldInteger.h"
#include "app/preferences/SettingCustomizableParams.h"

namespace kairu {

// What the integer field of a per-profile row accepts: every number it reads is stored as the profile's own
// value unless the profile holds it already (the host hears nothing), and an empty or wrong text stands for the inherited value, clamped into
// `range` like any other number the field reports.
TextFieldIntegerParams customizableIntegerParams(const SettingCustomizableParams<qint64>& params,
                                                 const IntegerRange& range);

} // namespace kairu
