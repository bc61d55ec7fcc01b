#pragma once

#include "platform/color/NamedColor.h"

namespace kairu {

// Whatever gives views the accent colour of the moment.
class ThemeProvider
{
public:
    virtual ~ThemeProvider() = default;
    virtual ui::NamedColor activeColor() const = 0;
};

} // namespace kairu
