#pragma once

#include "app/main/types/AddSessionFormSource.h"
#include "app/main/types/MainModalType.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QString>
#include <optional>

namespace kairu {

// The sheets of the main window. The form and list sheets join with their screens; two sheets are the
// same sheet when their ids are equal.
class SheetType
{
public:
    enum class Kind { addSessionManually, editSession, temporaryPopUp, whatsNew, analyticsDatePicker };

    // The add-session form, prefilled from `initialData` when there is one.
    static SheetType addSessionManually(std::optional<SessionTaskStruct> initialData,
                                        AddSessionFormSource formSource);
    // The edit form of a stored session.
    static SheetType editSession(SessionTaskStruct task);

    // A small modal shown as a sheet.
    static SheetType temporaryPopUp(MainModalType type) { return SheetType(Kind::temporaryPopUp, type); }
    static SheetType whatsNew() { return SheetType(Kind::whatsNew, std::nullopt); }
    static SheetType analyticsDatePicker() { return SheetType(Kind::analyticsDatePicker, std::nullopt); }

    Kind kind() const { return m_kind; }
    const std::optional<MainModalType>& modalType() const { return m_modal; }
    // The prefill of `addSessionManually`, the record of `editSession`.
    const std::optional<SessionTaskStruct>& task() const { return m_task; }
    const std::optional<AddSessionFormSource>& formSource() const { return m_formSource; }
    QString id() const;

    friend bool operator==(const SheetType& a, const SheetType& b) { return a.id() == b.id(); }

private:
    SheetType(Kind kind, std::optional<MainModalType> modal) : m_kind(kind), m_modal(modal) {}

    Kind m_kind;
    std::optional<MainModalType> m_modal;
    std::optional<SessionTaskStruct> m_task;
    std::optional<AddSessionFormSource> m_formSource;
};

} // namespace kairu
