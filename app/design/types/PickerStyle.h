#pragma once

namespace kairu {

// How a picker shows its choices: `Automatic` and `Menu` as a pop-up menu, `Segmented` as a row of
// segments, `Inline` as a column of radio rows.
enum class PickerStyle { Automatic, Menu, Segmented, Inline };

} // namespace kairu
