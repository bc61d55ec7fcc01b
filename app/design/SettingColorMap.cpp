/*
 * Builds two constant tables, each on its first use, and returns references to them. The grid is
 * derived from the family list, so a family added there gains its row without another edit.
 */
#include "app/design/SettingColorMap.h"

#include "app/design/ColorWeight.h"

namespace kairu {

const QStringList& settingColorFamilies()
{
    static const QStringList families{
        QStringLiteral("red"),    QStringLiteral("orange"), QStringLiteral("yellow"),
        QStringLiteral("green"),  QStringLiteral("teal"),   QStringLiteral("blue"),
        QStringLiteral("indigo"), QStringLiteral("purple"), QStringLiteral("pink")};
    return families;
}

const QList<QStringList>& settingColorMap()
{
    // Rows follow the family list and columns follow `weights`, so row 0 column 1 is "red500" and
    // row 8 column 5 is "pink900".
    static const QList<QStringList> rows = [] {
        const QList<ColorWeight> weights{ColorWeight::w400, ColorWeight::w500, ColorWeight::w600,
                                         ColorWeight::w700, ColorWeight::w800, ColorWeight::w900};
        QList<QStringList> grid;
        for (const QString& family : settingColorFamilies()) {
            QStringList row;
            for (const ColorWeight weight : weights)
                row.append(family + toString(weight));
            grid.append(row);
        }
        return grid;
    }();
    return rows;
}

} // namespace kairu
