#pragma once

#include "app/model/project/NamedColors.h"

// Named colours of the design system; DSGray is the model's own.
namespace kairu {

inline ui::NamedColor DSBlack()
{
    return {QColor(0x43, 0x43, 0x43), QColor(0xD1, 0xD1, 0xD1)};
}

inline ui::NamedColor DSDarkGray()
{
    return {QColor(0x63, 0x63, 0x63), QColor(0xCA, 0xCA, 0xCA)};
}

} // namespace kairu
