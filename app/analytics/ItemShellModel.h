#pragma once

#include <QList>
#include <QStringList>

namespace kairu {

// The rules of the generic analytics list row that do not depend on painting.
struct ItemShellModel
{
    static constexpr int dotsPerRow = 3;

    // The ids in order, a new row at every third; duplicates keep their places.
    static QList<QStringList> dotRows(const QStringList& projectIds);
    // Opacity of the DSGray tint: the selected row always, otherwise only under the pointer.
    static double tintOpacity(bool isActive, bool hover);
};

} // namespace kairu
