#include "gui/preferences/SliderSteps.h"

#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// Room for the rounding of a step that divides the range (1 / 0.1 is 9.999…).
constexpr double divisionSlack = 1e-9;

} // namespace

int SliderSteps::lastIndex() const
{
    if (!(step > 0) || !(upper > lower))
        return 0;
    return int(std::floor((upper - lower) / step + divisionSlack));
}

double SliderSteps::value(int index) const
{
    return lower + std::clamp(index, 0, lastIndex()) * step;
}

int SliderSteps::index(double value) const
{
    if (!(step > 0) || !std::isfinite(value))
        return 0;
    return std::clamp(int(std::lround((value - lower) / step)), 0, lastIndex());
}

} // namespace kairu
