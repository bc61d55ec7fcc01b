#pragma once

namespace kairu {

// The positions of a stepped slider over `lower`…`upper`: position i is the value lower + i × step, and
// only the positions inside the range exist. A step that is not positive gives the lower bound alone.
struct SliderSteps
{
    double lower = 0;
    double upper = 1;
    double step = 0.1;

    // The last position inside the range.
    int lastIndex() const;
    double value(int index) const;
    // The position nearest to `value`, inside the range.
    int index(double value) const;
};

} // namespace kairu
