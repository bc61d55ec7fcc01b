#pragma once

namespace kairu {

class SheetType;

// Presents and dismisses the main window's sheets.
class SheetNavigatable
{
public:
    virtual ~SheetNavigatable() = default;
    virtual void navigateToSheet(const SheetType& sheet) = 0;
    virtual void dismissSheet() = 0;
};

} // namespace kairu
