/*
 * Passes each sync of the row on to its picker.
 */
#include "gui/preferences/SettingCustomizablePicker.h"

namespace kairu {

void SettingCustomizablePicker::syncControl()
{
    m_picker->sync();
}

} // namespace kairu
