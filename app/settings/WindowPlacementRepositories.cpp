/*
 * Provides shared, replaceable repositories for the session window's state and for three window
 * frames. Getters and setters meet in a static holder per value, which makes its repository on the
 * first get() with the defaults domain that is standard at that time. The frames share one type
 * and differ only by key, so a mixed-up key would make one window overwrite another's placement.
 */
#include "app/settings/WindowPlacementRepositories.h"

#include "app/settings/Defaults.h"

namespace kairu {

namespace {

Replaceable<Repository<SessionWindowState>>& sessionWindowStateHolder()
{
    // The fallback argument fixes the repository's value type, so auto must still come out as the
    // type this function returns.
    static auto holder =
        sharedPreference(UserDefaultPrefKey::sessionWindowState, SessionWindowState::standard);
    return holder;
}

Replaceable<Repository<CodableFrame>>& standardFrameHolder()
{
    // An empty CodableFrame is what a reader gets while no frame is stored.
    static auto holder = sharedPreference(UserDefaultPrefKey::standardWindowFrame, CodableFrame{});
    return holder;
}

Replaceable<Repository<CodableFrame>>& minimizedFrameHolder()
{
    static auto holder = sharedPreference(UserDefaultPrefKey::minimizedFloatingWindowFrame, CodableFrame{});
    return holder;
}

Replaceable<Repository<CodableFrame>>& mainWindowFrameHolder()
{
    // Written out by hand because sharedPreference takes a UserDefaultPrefKey and this key is a
    // plain text, with a space in it. The explicit return type turns the concrete repository
    // pointer into the interface pointer the holder expects.
    static auto holder =
        Replaceable<Repository<CodableFrame>>([]() -> std::shared_ptr<Repository<CodableFrame>> {
            return std::make_shared<UserDefaultsRepository<CodableFrame>>(
                QStringLiteral("Main Window"), CodableFrame{}, Defaults::standard());
        });
    return holder;
}

} // namespace

auto WindowPlacementRepositories::sessionWindowStateRepository() -> Shared<SessionWindowState>
{
    return sessionWindowStateHolder().get();
}

void WindowPlacementRepositories::setSessionWindowStateRepository(Shared<SessionWindowState> repository)
{
    // Pointers handed out before this call keep referring to the previous repository.
    sessionWindowStateHolder().set(std::move(repository));
}

auto WindowPlacementRepositories::standardWindowFrameRepository() -> Shared<CodableFrame>
{
    return standardFrameHolder().get();
}

void WindowPlacementRepositories::setStandardWindowFrameRepository(Shared<CodableFrame> repository)
{
    standardFrameHolder().set(std::move(repository));
}

auto WindowPlacementRepositories::minimizedFloatingWindowFrameRepository() -> Shared<CodableFrame>
{
    return minimizedFrameHolder().get();
}

void WindowPlacementRepositories::setMinimizedFloatingWindowFrameRepository(Shared<CodableFrame> repository)
{
    minimizedFrameHolder().set(std::move(repository));
}

auto WindowPlacementRepositories::mainWindowFrameRepository() -> Shared<CodableFrame>
{
    return mainWindowFrameHolder().get();
}

void WindowPlacementRepositories::setMainWindowFrameRepository(Shared<CodableFrame> repository)
{
    mainWindowFrameHolder().set(std::move(repository));
}

} // namespace kairu
