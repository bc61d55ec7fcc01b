/*
 * Maps each badge variant to its emoji; a value outside the enum yields a null string.
 */
#include "app/growth/types/OnboardingBadge.h"

namespace kairu {

QString emoji(OnboardingBadgeVariant variant)
{
    switch (variant) {
    case OnboardingBadgeVariant::Badge:
        return QStringLiteral("\U0001F3C6");
    case OnboardingBadgeVariant::Reward:
        return QStringLiteral("\U0001F381");
    }
    return {};
}

} // namespace kairu
