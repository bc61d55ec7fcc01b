#pragma once

#include "platform/defaults/Repository.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace kairu {

// Finds the background-sound files shipped with the app, in the folder "Assets/White Noise" of its data
// folder.
class BackgroundNoiseAudioManager
{
public:
    static inline const QString WHITE_NOISE_RELATIVE_DIRECTORY = QStringLiteral("Assets/White Noise");

    // The folder of the shipped sounds; replaceable so tests can ship their own.
    static QString whiteNoiseDirectory();
    static void setWhiteNoiseDirectory(QString directory);

    // The address of the shipped sound with this file name ("Clock Ticking.wav": name before the first dot,
    // extension after the last). Names come from settings other processes can write, so a name with a path
    // piece ("/" or "\") is refused: only the shipped sounds can be named. Nothing for an empty name or a
    // file that is not shipped.
    static std::optional<QUrl> buildWhiteNoiseURLFromFileName(const QString& fileName);
    // The address of the sound a repository names; its default's address when that sound is not shipped;
    // an empty file address when neither is.
    static QUrl convertWhiteNoiseToURL(const Repository<QString>& repo);
    // Every shipped sound: the "wav" files, then the "mp3" files, each sorted by name regardless of case.
    static QList<QUrl> getAllAudioPaths();
};

} // namespace kairu
