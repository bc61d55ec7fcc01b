/*
 * Tries each candidate folder in turn and returns a factory for the first library that both loads
 * and exports the entry point; a file that fails either step is logged and the search goes on.
 */
#include "platform/sound/MediaSoundModule.h"

#include "platform/sound/SoundModuleEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(moduleLog, "kairu.sound.module")

} // namespace

ModuleSoundSystem::Factory MediaSoundModule::load()
{
    for (const QString& folder : folders()) {
        const QString path = QDir(folder).filePath(fileName());
        if (!QFileInfo(path).isFile())
            continue;
        // Stays loaded for the program's life: the QLibrary going does not unload it.
        QLibrary library(path);
        if (!library.load()) {
            qCWarning(moduleLog) << "The sound module did not load:" << library.errorString();
            continue;
        }
        const auto entry = reinterpret_cast<SoundModuleEntry>(library.resolve(soundModuleEntryName));
        if (!entry) {
            qCWarning(moduleLog) << "The sound module" << path << "has no entry";
            continue;
        }
        // Holds only the resolved function pointer, which stays valid because the library stays
        // loaded. The unique_ptr takes ownership of what the entry returns.
        return [entry] { return std::unique_ptr<SoundSystem>(entry()); };
    }
    qCWarning(moduleLog) << "No sound module in" << folders() << "- sounds stay silent";
    return {};
}

} // namespace kairu
