/*
 * Layout and tint rules for a list row, kept as pure functions of their arguments.
 */
#include "app/analytics/ItemShellModel.h"

namespace kairu {

QList<QStringList> ItemShellModel::dotRows(const QStringList& projectIds)
{
    QList<QStringList> rows;
    for (int i = 0; i < projectIds.size(); ++i) {
        // Index 0 opens the first row, so last() below has a row to return; five ids give rows of
        // three and two.
        if (i % dotsPerRow == 0)
            rows.append(QStringList());
        rows.last().append(projectIds[i]);
    }
    return rows;
}

double ItemShellModel::tintOpacity(bool isActive, bool hover)
{
    if (isActive)
        return 0.15;
    return hover ? 0.1 : 0.0;
}

} // namespace kairu
