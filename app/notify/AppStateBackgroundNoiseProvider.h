#pragma once

#include "app/notify/BackgroundNoiseProvider.h"
#include "app/notify/types/BackgroundNoise.h"

namespace kairu {

class AppState;

// One slot's sound file and volume in the app-wide preferences. Writing the file stores its name and makes
// the background-sound controller reload that slot's player.
class AppStateBackgroundNoiseProvider final : public BackgroundNoiseProvider
{
    Q_OBJECT

public:
    // The slot's properties of the preferences: its file and its volume, each with its change signal.
    struct Properties
    {
        const QUrl& (AppState::*url)() const;
        void (AppState::*setUrl)(const QUrl&);
        void (AppState::*urlChanged)(const QUrl&);
        float (AppState::*volume)() const;
        void (AppState::*setVolume)(float);
        void (AppState::*volumeChanged)(float);
    };
    static Properties properties(BackgroundNoise type);

    AppStateBackgroundNoiseProvider(BackgroundNoise type, AppState& appState, QObject* parent = nullptr);

    BackgroundNoise type() const { return m_type; }
    AppState& appState() const { return m_appState; }

    // The file name without its extension: "Clock Ticking" for "Clock Ticking.wav".
    QString displayedName() const override;
    QUrl url() const override;
    void setUrl(const QUrl& url) override;
    float volume() const override;
    void setVolume(float volume) override;

Q_SIGNALS:
    // Every change the preferences publish, whatever it is, so views of the slot redraw.
    void changed();

private:
    BackgroundNoise m_type;
    AppState& m_appState;
    Properties m_properties;
};

} // namespace kairu
