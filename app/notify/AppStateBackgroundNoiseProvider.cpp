/*
 * Adapts the preferences of one sound slot to the provider interface. properties picks the slot's
 * accessors once, at construction, and the getters and setters then call through those member
 * pointers on the shared AppState. No value is cached here, so a change made elsewhere is seen at
 * the next read.
 */
#include "app/notify/AppStateBackgroundNoiseProvider.h"

#include "app/settings/appstate/AppState.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QMetaProperty>

namespace kairu {

// The two rest slots pair a file property named "rest" with a volume property named "break". The
// file's change signal is not connected individually by this class; BackgroundNoiseController uses
// it to reload the slot's player.
AppStateBackgroundNoiseProvider::Properties AppStateBackgroundNoiseProvider::properties(BackgroundNoise type)
{
    switch (type) {
    case BackgroundNoise::session:
        return {&AppState::sessionWhiteNoise,          &AppState::setSessionWhiteNoise,
                &AppState::sessionWhiteNoiseChanged,   &AppState::sessionWhiteNoiseVolume,
                &AppState::setSessionWhiteNoiseVolume, &AppState::sessionWhiteNoiseVolumeChanged};
    case BackgroundNoise::session_end:
        return {&AppState::sessionEndWhiteNoise,          &AppState::setSessionEndWhiteNoise,
                &AppState::sessionEndWhiteNoiseChanged,   &AppState::sessionEndWhiteNoiseVolume,
                &AppState::setSessionEndWhiteNoiseVolume, &AppState::sessionEndWhiteNoiseVolumeChanged};
    case BackgroundNoise::rest:
        return {&AppState::restWhiteNoise,           &AppState::setRestWhiteNoise,
                &AppState::restWhiteNoiseChanged,    &AppState::breakWhiteNoiseVolume,
                &AppState::setBreakWhiteNoiseVolume, &AppState::breakWhiteNoiseVolumeChanged};
    // Leaves the switch so that the final return serves this slot and every path yields a value.
    case BackgroundNoise::rest_end:
        break;
    }
    return {&AppState::restEndWhiteNoise,           &AppState::setRestEndWhiteNoise,
            &AppState::restEndWhiteNoiseChanged,    &AppState::breakEndWhiteNoiseVolume,
            &AppState::setBreakEndWhiteNoiseVolume, &AppState::breakEndWhiteNoiseVolumeChanged};
}

AppStateBackgroundNoiseProvider::AppStateBackgroundNoiseProvider(BackgroundNoise type, AppState& appState,
                                                                 QObject* parent)
    : BackgroundNoiseProvider(parent), m_type(type), m_appState(appState), m_properties(properties(type))
{
    // Signal connected to signal: a new level in the preferences goes straight out as this
    // provider's volumeChanged, which the slot's player follows.
    connect(&m_appState, m_properties.volumeChanged, this, &BackgroundNoiseProvider::volumeChanged);
    // Republish every property's change signal of the preferences.
    const QMetaObject* meta = m_appState.metaObject();
    // The signal is found by its text, so renaming changed() or giving it parameters means
    // changing this string too; the compiler does not check it.
    const QMetaMethod republish = staticMetaObject.method(staticMetaObject.indexOfSignal("changed()"));
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // A property without a change signal has nothing to follow. changed() takes no arguments,
        // so the value a signal carries is dropped; properties that share one signal would each
        // add a connection.
        if (property.hasNotifySignal())
            connect(&m_appState, property.notifySignal(), this, republish);
    }
}

QString AppStateBackgroundNoiseProvider::displayedName() const
{
    return QFileInfo(url().path()).completeBaseName();
}

QUrl AppStateBackgroundNoiseProvider::url() const
{
    return (m_appState.*m_properties.url)();
}

void AppStateBackgroundNoiseProvider::setUrl(const QUrl& url)
{
    (m_appState.*m_properties.setUrl)(url);
}

float AppStateBackgroundNoiseProvider::volume() const
{
    return (m_appState.*m_properties.volume)();
}

void AppStateBackgroundNoiseProvider::setVolume(float volume)
{
    (m_appState.*m_properties.setVolume)(volume);
}

} // namespace kairu
