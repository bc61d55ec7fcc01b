#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// A link of the support page and of the Help menu.
struct SupportStruct
{
    // A localisation key.
    QString title;
    QString subtitle;
    // The icon's symbol name.
    QString systemName;
    std::optional<QColor> color;
    QString url;
};

// The support links in their groups, in the order they are shown. The support page's issue fills it; none
// yet.
const QList<QList<SupportStruct>>& supportItems();

// The link whose translated title is `title`, first in group order; none when no title matches.
std::optional<SupportStruct> supportItemTitled(const QList<QList<SupportStruct>>& groups,
                                               const QString& title);

} // namespace kairu
