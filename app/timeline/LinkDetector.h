#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace kairu {

// One link found in a text: where it stands (UTF-16 units) and the URL it opens.
struct LinkMatch
{
    qsizetype start = 0;
    qsizetype length = 0;
    // "http://" is put before a bare "www." host and "mailto:" before a bare e-mail address.
    QString url;

    friend bool operator==(const LinkMatch&, const LinkMatch&) = default;
};

// The links of a note in text order, never overlapping: http and https links, "www." hosts, mailto links and
// e-mail addresses. Sentence punctuation and closing brackets without an opening one inside the link are left
// out at its end. One pass without backtracking, so any text (megabytes, lone surrogates, NUL) scans in
// linear time. Pure: safe on any thread.
QList<LinkMatch> detectLinks(QStringView text);

} // namespace kairu
