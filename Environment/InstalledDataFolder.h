#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kairu {

// The app's data folder: the files it ships beside its program (the sounds and their licences), where the
// platform would keep a bundle's resources. Files here are read at run time, never compiled in.
class InstalledDataFolder
{
public:
    // The folder, found once: the installed data folder seen from the program's own folder (an installed or
    // moved tree), then the build tree's folder, then the install prefix's. Empty when none holds the shipped
    // manifest.
    static QString directory();
    // The first of `candidates` that holds the shipped manifest, or an empty text.
    static QString firstDataFolder(const QStringList& candidates);

    // The shipped file `fileName` in `folder` ("" for the top), or nothing when it is not there. Names come
    // from settings other processes can write, so a name with a path piece is refused.
    static std::optional<QString> file(const QString& folder, const QString& fileName);

    // The file that marks a complete data folder.
    static inline const QString manifestName = QStringLiteral("sounds-manifest.txt");

private:
    // The build tree's and the install prefix's folders, written at configure time (DataFolders.cpp.in).
    static QStringList builtInDataFolders();
    // The installed data folder relative to the installed programs' folder ("../share/kairu").
    static QString installedDataFolder();
};

} // namespace kairu
