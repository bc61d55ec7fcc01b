#pragma once

#include <QByteArray>
#include <QString>

namespace kairu::ui {

// A font file as the build bundled it: where the system keeps it, its size and its SHA-1 (hex; an identity
// check read at every start, where SHA-256 took three times as long), and the face it holds. A system copy
// with the very same bytes draws the same text as the bundled one, but only if the system's font
// configuration offers it: an empty or custom configuration may leave the file unlisted.
struct FontFileIdentity
{
    QString systemPath;
    qint64 size = 0;
    QByteArray sha1;
    QString family;
    int weight = 400; // CSS weight of the face

    // Whether the file at `systemPath` is this font, byte for byte. Reads it only when the size matches.
    bool isInstalledAsIs() const;
    // Whether the font database, asked for this family and weight, draws with the face in the file at
    // `systemPath`: the face it picks has that file's 'head' table (whole-file checksum, dates, revision).
    // Needs a QGuiApplication.
    bool isOfferedBySystem() const;
};

} // namespace kairu::ui
