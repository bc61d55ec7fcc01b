/*
 * Supplies the button labels that both imitated prompts share, each localized at its first use and
 * then kept.
 */
#include "gui/notify/PromptTexts.h"

#include "app/model/Localization.h"

namespace kairu {

const QString& allowText()
{
    static const QString text = localizedString(QStringLiteral("Allow"));
    return text;
}

const QString& dontAllowText()
{
    static const QString text = localizedString(QStringLiteral("Don't Allow"));
    return text;
}

} // namespace kairu
