#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

namespace kairu {

class BackgroundNoiseProvider;
class LoopPlayable;
class ModalManager;
class SoundSystem;

// The sound chooser of one slot: every shipped file, the one ticked, and its preview. The choice stays here
// until `done` stores it; closing the chooser any other way leaves the slot as it was. One preview plays at
// a time, at the slot's stored volume, and none outlives the chooser.
class AudioListModel
{
public:
    // The provider, the modal manager and the sound system outlive the model. Starts from the slot's file and
    // the files shipped now.
    AudioListModel(BackgroundNoiseProvider& backgroundNoiseProvider, ModalManager& popupManager,
                   SoundSystem& sounds);
    ~AudioListModel();
    AudioListModel(const AudioListModel&) = delete;
    AudioListModel& operator=(const AudioListModel&) = delete;

    const QUrl& url() const { return m_url; }
    const QList<QUrl>& urls() const { return m_urls; }
    // Whether `file` is the ticked one, both addresses taken in absolute form.
    bool isTicked(const QUrl& file) const;
    // A row's title: the file name without its extension, as written.
    static QString title(const QUrl& file);

    // Ticks `file` and previews it.
    void select(const QUrl& file);
    // Plays the ticked file once in place of any preview; a file that cannot be opened plays nothing.
    void play();
    // Stores the ticked file in the slot and closes the chooser.
    void done();
    // Ends the preview, if one plays.
    void stopPreview();
    bool hasPreview() const { return m_player != nullptr; }

private:
    BackgroundNoiseProvider& m_backgroundNoiseProvider;
    ModalManager& m_popupManager;
    SoundSystem& m_sounds;
    QUrl m_url;
    QList<QUrl> m_urls;
    std::unique_ptr<LoopPlayable> m_player;
};

} // namespace kairu
