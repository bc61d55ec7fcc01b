/*
 * Builds the rows of an application block list and edits the list of ids behind them. The
 * functions leave their arguments unchanged and return new lists, so a caller has to store the
 * result and build the rows again.
 */
#include "app/guards/ApplicationBlockModel.h"

namespace kairu {

QList<ApplicationBlockModel> appBlockerItems(const QStringList& bundleIds, const DesktopApplications* applications,
                                             const QString& ownIdentifier)
{
    QList<ApplicationBlockModel> rows;
    for (const QString& id : bundleIds) {
        if (id == ownIdentifier)
            continue;
        const std::optional<DesktopEntry> entry = applications ? applications->entry(id) : std::nullopt;
        if (entry)
            rows.append({entry->name, id, entry->icon});
        else
            rows.append({QString(), id, std::nullopt});
    }
    return rows;
}

QStringList removingApplication(const QStringList& list, const QString& bundleIdentifier)
{
    QStringList rest;
    for (const QString& id : list)
        if (id != bundleIdentifier)
            rest.append(id);
    return rest;
}

QStringList appendingChosenApplications(QStringList list, const QStringList& chosen,
                                        const DesktopApplications* applications, const QString& ownIdentifier)
{
    for (const QString& id : chosen) {
        // Checking against the growing list also drops repeats within `chosen`: with b installed,
        // list [a] and chosen [b, a, b] give [a, b].
        if (id.isEmpty() || id == ownIdentifier || list.contains(id))
            continue;
        // While there are no installed entries to ask, no id can be confirmed, so `list` comes
        // back as it was.
        if (!applications || !applications->entry(id))
            continue;
        list.append(id);
    }
    return list;
}

} // namespace kairu
