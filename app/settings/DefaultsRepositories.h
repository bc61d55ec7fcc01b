#pragma once

#include "app/settings/ShowSuggestionVariant.h"
#include "app/settings/WhenMacGoesToSleepVariant.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// Named repositories of single preferences in the standard domain. Each is made on first use (once, also
// when first touched from several threads) and can be replaced.
class DefaultsRepositories
{
public:
    template <typename T> using Shared = std::shared_ptr<Repository<T>>;

    // "onboarded": whether onboarding was finished; false when missing.
    static Shared<bool> onboardingRepository();
    static void setOnboardingRepository(Shared<bool> repository);

    static Shared<ShowSuggestionVariant> showSuggestionVariantRepository();
    static void setShowSuggestionVariantRepository(Shared<ShowSuggestionVariant> repository);
    static Shared<bool> showReflectionOnTaskEndRepository();
    static void setShowReflectionOnTaskEndRepository(Shared<bool> repository);
    static Shared<bool> autoBreakModeRepository();
    static void setAutoBreakModeRepository(Shared<bool> repository);
    static Shared<WhenMacGoesToSleepVariant> whenMacGoesToSleepVariantRepository();
    static void setWhenMacGoesToSleepVariantRepository(Shared<WhenMacGoesToSleepVariant> repository);
    // Defaults to true, while the preferences read the same missing key as false.
    static Shared<bool> showWindowOnTopWhenTimerEndsRepository();
    static void setShowWindowOnTopWhenTimerEndsRepository(Shared<bool> repository);
    static Shared<bool> keepWindowFloatingOnRestRepository();
    static void setKeepWindowFloatingOnRestRepository(Shared<bool> repository);
    static Shared<bool> disableAnimationRepository();
    static void setDisableAnimationRepository(Shared<bool> repository);
    // Key "minimizeWindowAfterSessionStarts".
    static Shared<bool> minimizeWindowWhenSessionStartsRepository();
    static void setMinimizeWindowWhenSessionStartsRepository(Shared<bool> repository);
};

} // namespace kairu
