#pragma once

#include <QByteArray>
#include <QString>

namespace kairu::ui {

// A font file as the build bundled it: where the system keeps it, its size and its SHA-1 (hex; an identity
// check read at every start, where SHA-256 took three times as long). A system copy with the very same bytes
// draws the same text as the bundled one.
struct FontFileIdentity
{
    QString systemPath;
    qint64 size = 0;
    QByteArray sha1;

    // Whether the file at `systemPath` is this font, byte for byte. Reads it only when the size matches.
    bool isInstalledAsIs() const;
};

} // namespace kairu::ui
