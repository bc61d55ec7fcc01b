/*
 * Builds a tip's localisation keys from its enum text: takeABreak gives $tutorial_take_a_break and
 * $tutorial_take_a_break_description.
 */
#include "app/growth/types/TutorialItemKey.h"

namespace kairu {

PopupMeta meta(TutorialItemKey key)
{
    QString title = QStringLiteral("$tutorial_");
    for (const QChar c : toString(key)) {
        if (c.isUpper())
            title += QLatin1Char('_') + c.toLower();
        else
            title += c;
    }
    return {title, title + QStringLiteral("_description")};
}

} // namespace kairu
