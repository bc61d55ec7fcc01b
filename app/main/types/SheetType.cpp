#include "app/main/types/SheetType.h"

namespace kairu {

SheetType SheetType::addSessionManually(std::optional<SessionTaskStruct> initialData,
                                        AddSessionFormSource formSource)
{
    SheetType sheet(Kind::addSessionManually, std::nullopt);
    sheet.m_task = std::move(initialData);
    sheet.m_formSource = formSource;
    return sheet;
}

SheetType SheetType::editSession(SessionTaskStruct task)
{
    SheetType sheet(Kind::editSession, std::nullopt);
    sheet.m_task = std::move(task);
    return sheet;
}

QString SheetType::id() const
{
    switch (m_kind) {
    case Kind::addSessionManually:
        return QStringLiteral("addSessionManually");
    case Kind::editSession:
        return QStringLiteral("editSession") + m_task->id;
    case Kind::temporaryPopUp:
        return m_modal->id();
    case Kind::whatsNew:
        return QStringLiteral("whatsNew");
    case Kind::analyticsDatePicker:
        break;
    }
    return QStringLiteral("analyticsDatePicker");
}

} // namespace kairu
