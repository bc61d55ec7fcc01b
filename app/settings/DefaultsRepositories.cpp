/*
 * Hands out one shared repository for each of nine preferences and lets a caller swap any of them.
 * Each preference has a file-local holder function whose static Replaceable carries a key and a
 * fallback; the public getter calls get() on it and the setter calls set() on it. Both go through
 * the same holder, so a replacement reaches later getter calls. The holder makes its repository on
 * the first get(), and Defaults::standard() is looked up at that moment, so a domain meant for
 * these repositories has to be set before then.
 */
#include "app/settings/DefaultsRepositories.h"

#include "app/settings/Defaults.h"

namespace kairu {

namespace {

// Returned by reference because the getter and the setter must work on the same holder; a copy
// would lose whatever set() stored.
Replaceable<Repository<bool>>& onboardingRepositoryHolder()
{
    // A function-local static is initialised once, even when several threads arrive together, and
    // not before the first call, so no other file's start-up order matters. The literal false also
    // picks the type: T is deduced as bool, which has to match Repository<bool>.
    static Replaceable<Repository<bool>> holder = sharedPreference(UserDefaultPrefKey::onboarded, false);
    return holder;
}

Replaceable<Repository<ShowSuggestionVariant>>& showSuggestionVariantRepositoryHolder()
{
    // All is also what PreferenceReader::variant gives for a missing or unknown text, so both ways
    // of reading this key agree.
    static Replaceable<Repository<ShowSuggestionVariant>> holder =
        sharedPreference(UserDefaultPrefKey::showSuggestionVariant, ShowSuggestionVariant::All);
    return holder;
}

Replaceable<Repository<bool>>& showReflectionOnTaskEndRepositoryHolder()
{
    static Replaceable<Repository<bool>> holder =
        sharedPreference(UserDefaultPrefKey::showReflectionOnTaskEnd, false);
    return holder;
}

Replaceable<Repository<bool>>& autoBreakModeRepositoryHolder()
{
    static Replaceable<Repository<bool>> holder = sharedPreference(UserDefaultPrefKey::autoBreakMode, false);
    return holder;
}

Replaceable<Repository<WhenMacGoesToSleepVariant>>& whenMacGoesToSleepVariantRepositoryHolder()
{
    // With nothing stored the session is left alone; abandoning or finishing it takes an explicit
    // choice.
    static Replaceable<Repository<WhenMacGoesToSleepVariant>> holder =
        sharedPreference(UserDefaultPrefKey::whenMacGoesToSleepVariant, WhenMacGoesToSleepVariant::DoNothing);
    return holder;
}

Replaceable<Repository<bool>>& showWindowOnTopWhenTimerEndsRepositoryHolder()
{
    // The one bool in this file whose fallback is true.
    static Replaceable<Repository<bool>> holder =
        sharedPreference(UserDefaultPrefKey::showWindowOnTopWhenTimerEnds, true);
    return holder;
}

Replaceable<Repository<bool>>& keepWindowFloatingOnRestRepositoryHolder()
{
    static Replaceable<Repository<bool>> holder =
        sharedPreference(UserDefaultPrefKey::keepWindowFloatingOnRest, false);
    return holder;
}

Replaceable<Repository<bool>>& disableAnimationRepositoryHolder()
{
    static Replaceable<Repository<bool>> holder =
        sharedPreference(UserDefaultPrefKey::disableAnimation, false);
    return holder;
}

Replaceable<Repository<bool>>& minimizeWindowWhenSessionStartsRepositoryHolder()
{
    // The key says After where the function says When. The stored text follows the key, so
    // renaming the key to match would leave existing values unread.
    static Replaceable<Repository<bool>> holder =
        sharedPreference(UserDefaultPrefKey::minimizeWindowAfterSessionStarts, false);
    return holder;
}

} // namespace

DefaultsRepositories::Shared<bool> DefaultsRepositories::onboardingRepository()
{
    // The caller receives its own shared_ptr, so a repository fetched earlier stays alive and
    // stays the old one after a later replacement.
    return onboardingRepositoryHolder().get();
}

void DefaultsRepositories::setOnboardingRepository(Shared<bool> repository)
{
    // Affects getter calls from now on; code that kept a pointer from an earlier call has to fetch
    // again to see the new repository.
    onboardingRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<ShowSuggestionVariant> DefaultsRepositories::showSuggestionVariantRepository()
{
    return showSuggestionVariantRepositoryHolder().get();
}

void DefaultsRepositories::setShowSuggestionVariantRepository(Shared<ShowSuggestionVariant> repository)
{
    showSuggestionVariantRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<bool> DefaultsRepositories::showReflectionOnTaskEndRepository()
{
    return showReflectionOnTaskEndRepositoryHolder().get();
}

void DefaultsRepositories::setShowReflectionOnTaskEndRepository(Shared<bool> repository)
{
    showReflectionOnTaskEndRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<bool> DefaultsRepositories::autoBreakModeRepository()
{
    return autoBreakModeRepositoryHolder().get();
}

void DefaultsRepositories::setAutoBreakModeRepository(Shared<bool> repository)
{
    autoBreakModeRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<WhenMacGoesToSleepVariant>
DefaultsRepositories::whenMacGoesToSleepVariantRepository()
{
    return whenMacGoesToSleepVariantRepositoryHolder().get();
}

void DefaultsRepositories::setWhenMacGoesToSleepVariantRepository(
    Shared<WhenMacGoesToSleepVariant> repository)
{
    whenMacGoesToSleepVariantRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<bool> DefaultsRepositories::showWindowOnTopWhenTimerEndsRepository()
{
    return showWindowOnTopWhenTimerEndsRepositoryHolder().get();
}

void DefaultsRepositories::setShowWindowOnTopWhenTimerEndsRepository(Shared<bool> repository)
{
    showWindowOnTopWhenTimerEndsRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<bool> DefaultsRepositories::keepWindowFloatingOnRestRepository()
{
    return keepWindowFloatingOnRestRepositoryHolder().get();
}

void DefaultsRepositories::setKeepWindowFloatingOnRestRepository(Shared<bool> repository)
{
    keepWindowFloatingOnRestRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<bool> DefaultsRepositories::disableAnimationRepository()
{
    return disableAnimationRepositoryHolder().get();
}

void DefaultsRepositories::setDisableAnimationRepository(Shared<bool> repository)
{
    disableAnimationRepositoryHolder().set(std::move(repository));
}

DefaultsRepositories::Shared<bool> DefaultsRepositories::minimizeWindowWhenSessionStartsRepository()
{
    return minimizeWindowWhenSessionStartsRepositoryHolder().get();
}

void DefaultsRepositories::setMinimizeWindowWhenSessionStartsRepository(Shared<bool> repository)
{
    minimizeWindowWhenSessionStartsRepositoryHolder().set(std::move(repository));
}

} // namespace kairu
