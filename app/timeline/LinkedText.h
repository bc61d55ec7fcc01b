#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// A run of a note that opens a URL when clicked; positions in UTF-16 units of the note.
struct LinkRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString url;

    friend bool operator==(const LinkRun&, const LinkRun&) = default;
};

// A note with its link runs: plain text that the view draws as it is, never read as markup.
struct LinkedText
{
    QString text;
    // In text order, never overlapping.
    QList<LinkRun> links;

    // The URL of the run that holds the character at `position`, if any.
    std::optional<QString> urlAt(qsizetype position) const;

    friend bool operator==(const LinkedText&, const LinkedText&) = default;
};

// The note with a run for every link found in it. Pure: safe on any thread (the notes view runs it on a
// worker).
LinkedText textToAttributedStringWithLink(const QString& text);

} // namespace kairu
