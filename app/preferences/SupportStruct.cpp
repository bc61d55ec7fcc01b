#include "app/preferences/SupportStruct.h"

#include "app/model/Localization.h"

namespace kairu {

const QList<QList<SupportStruct>>& supportItems()
{
    static const QList<QList<SupportStruct>> items;
    return items;
}

std::optional<SupportStruct> supportItemTitled(const QList<QList<SupportStruct>>& groups,
                                               const QString& title)
{
    for (const QList<SupportStruct>& group : groups)
        for (const SupportStruct& item : group)
            if (localizedString(item.title) == title)
                return item;
    return std::nullopt;
}

} // namespace kairu
