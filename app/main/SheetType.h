#pragma once

#include "app/main/MainModalType.h"

#include <QString>
#include <optional>

namespace kairu {

// The sheets of the main window. The form and list sheets join with their screens; two sheets are the
// same sheet when their ids are equal.
class SheetType
{
public:
    enum class Kind { temporaryPopUp, whatsNew, analyticsDatePicker };

    // A small modal shown as a sheet.
    static SheetType temporaryPopUp(MainModalType type) { return SheetType(Kind::temporaryPopUp, type); }
    static SheetType whatsNew() { return SheetType(Kind::whatsNew, std::nullopt); }
    static SheetType analyticsDatePicker() { return SheetType(Kind::analyticsDatePicker, std::nullopt); }

    Kind kind() const { return m_kind; }
    const std::optional<MainModalType>& modalType() const { return m_modal; }
    QString id() const;

    friend bool operator==(const SheetType& a, const SheetType& b) { return a.id() == b.id(); }

private:
    SheetType(Kind kind, std::optional<MainModalType> modal) : m_kind(kind), m_modal(modal) {}

    Kind m_kind;
    std::optional<MainModalType> m_modal;
};

} // namespace kairu
