/*
 * Provides the background-sound settings and the default mood as repositories over the standard
 * user defaults. Each public getter and setter forwards to a file-private accessor, which pairs
 * one key with its default value and asks holder for the object registered under that key. A
 * getter and its setter go through the same accessor, so they act on the same holder. Nothing is
 * registered for a key until its accessor first runs.
 */
#include "app/notify/types/BackgroundNoiseRepositories.h"

#include "platform/defaults/Replaceable.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <QHash>
#include <QMutex>

namespace kairu {

namespace {

// T is deduced from the default value, and each T gets its own map and mutex. The literal's type
// therefore matters: 0.3f gives a float repository, while 0.3 would give a double one that does
// not fit Shared<float>.
template <typename T> Replaceable<Repository<T>>& holder(const char* key, T defaultValue)
{
    // One holder per (type, key): each accessor below names its key once.
    static QHash<QString, std::shared_ptr<Replaceable<Repository<T>>>> holders;
    static QMutex mutex;
    // Guards the map against concurrent first calls. The lock ends with this function, so it does
    // not cover what callers then do with the returned holder.
    QMutexLocker locker(&mutex);
    // For a new key the lookup inserts a null pointer, which the next step fills. Later calls find
    // the existing entry and their default value is ignored.
    auto& entry = holders[QString::fromLatin1(key)];
    if (!entry)
        entry = std::make_shared<Replaceable<Repository<T>>>([k = QString::fromLatin1(key), defaultValue] {
            // The lambda owns copies of the key and the default, so it does not depend on this
            // call's arguments still being alive when it runs.
            return std::make_shared<UserDefaultsRepository<T>>(k, defaultValue, UserDefaults::standard());
        });
    // The holder lives on the heap behind a shared pointer and entries are never removed, so the
    // reference stays valid even when the map grows and moves its entries.
    return *entry;
}

auto& playBackgroundNoiseOnSession()
{
    return holder("playBackgroundNoiseOnSession", true);
}
auto& sessionWhiteNoise()
{
    return holder("sessionWhiteNoise", QStringLiteral("Clock Ticking.wav"));
}
auto& sessionWhiteNoiseVolume()
{
    return holder("sessionWhiteNoiseVolume", 0.3f);
}
auto& sessionEndWhiteNoise()
{
    return holder("sessionEndWhiteNoise", QStringLiteral("Kitchen Timer.wav"));
}
auto& sessionEndWhiteNoiseVolume()
{
    return holder("sessionEndWhiteNoiseVolume", 0.5f);
}
auto& breakWhiteNoise()
{
    // The key says "rest" where the accessor and the volume key say "break". It is the name the
    // setting is stored under, so renaming it would leave values already saved unread.
    return holder("restWhiteNoise", QStringLiteral("Ocean Waves.mp3"));
}
auto& breakWhiteNoiseVolume()
{
    return holder("breakWhiteNoiseVolume", 0.5f);
}
auto& breakEndWhiteNoise()
{
    // As with the break sound, the stored key keeps "rest" while its volume key uses "break".
    return holder("restEndWhiteNoise", QStringLiteral("Gong.mp3"));
}
auto& breakEndWhiteNoiseVolume()
{
    return holder("breakEndWhiteNoiseVolume", 0.5f);
}
auto& userSelectedDefaultMood()
{
    // Not a sound setting, but kept the same way; T is the SessionTaskType enum here.
    return holder("userSelectedDefaultMood", SessionTaskType::partialFocus);
}

} // namespace

using R = BackgroundNoiseRepositories;

R::Shared<bool> R::playBackgroundNoiseOnSessionRepository()
{
    return playBackgroundNoiseOnSession().get();
}
R::Shared<QString> R::sessionWhiteNoiseRepository()
{
    return sessionWhiteNoise().get();
}
R::Shared<float> R::sessionWhiteNoiseVolumeRepository()
{
    return sessionWhiteNoiseVolume().get();
}
R::Shared<QString> R::sessionEndWhiteNoiseRepository()
{
    return sessionEndWhiteNoise().get();
}
R::Shared<float> R::sessionEndWhiteNoiseVolumeRepository()
{
    return sessionEndWhiteNoiseVolume().get();
}
R::Shared<QString> R::breakWhiteNoiseRepository()
{
    return breakWhiteNoise().get();
}
R::Shared<float> R::breakWhiteNoiseVolumeRepository()
{
    return breakWhiteNoiseVolume().get();
}
R::Shared<QString> R::breakEndWhiteNoiseRepository()
{
    return breakEndWhiteNoise().get();
}
R::Shared<float> R::breakEndWhiteNoiseVolumeRepository()
{
    return breakEndWhiteNoiseVolume().get();
}
R::Shared<SessionTaskType> R::userSelectedDefaultMoodRepository()
{
    return userSelectedDefaultMood().get();
}

// Replacing a repository does not invalidate one fetched earlier: the getters return shared
// pointers by value, so a caller keeps the old object until it asks again.
void R::setPlayBackgroundNoiseOnSessionRepository(Shared<bool> r)
{
    playBackgroundNoiseOnSession().set(std::move(r));
}
void R::setSessionWhiteNoiseRepository(Shared<QString> r)
{
    sessionWhiteNoise().set(std::move(r));
}
void R::setSessionWhiteNoiseVolumeRepository(Shared<float> r)
{
    sessionWhiteNoiseVolume().set(std::move(r));
}
void R::setSessionEndWhiteNoiseRepository(Shared<QString> r)
{
    sessionEndWhiteNoise().set(std::move(r));
}
void R::setSessionEndWhiteNoiseVolumeRepository(Shared<float> r)
{
    sessionEndWhiteNoiseVolume().set(std::move(r));
}
void R::setBreakWhiteNoiseRepository(Shared<QString> r)
{
    breakWhiteNoise().set(std::move(r));
}
void R::setBreakWhiteNoiseVolumeRepository(Shared<float> r)
{
    breakWhiteNoiseVolume().set(std::move(r));
}
void R::setBreakEndWhiteNoiseRepository(Shared<QString> r)
{
    breakEndWhiteNoise().set(std::move(r));
}
void R::setBreakEndWhiteNoiseVolumeRepository(Shared<float> r)
{
    breakEndWhiteNoiseVolume().set(std::move(r));
}
void R::setUserSelectedDefaultMoodRepository(Shared<SessionTaskType> r)
{
    userSelectedDefaultMood().set(std::move(r));
}

} // namespace kairu
