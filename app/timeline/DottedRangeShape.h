#pragma once

namespace kairu {

// A run of days without sessions in the date-grouped timeline: where it lies, how tall its line may grow and
// how many days it stands for.
struct DottedRangeShape
{
    // top: before the newest day; middle: between two days; bottom: after the oldest; full: an empty period.
    enum class Variant { top, middle, bottom, full };
    enum class Spacing { Narrow, Large };

    Variant type = Variant::middle;
    Spacing spacing = Spacing::Narrow;
    int count = 0;

    friend bool operator==(const DottedRangeShape&, const DottedRangeShape&) = default;
};

} // namespace kairu
