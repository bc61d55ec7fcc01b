/*
 * Turns a note into its plain text plus clickable runs copied from the link detector, and finds
 * the run under a character by binary search.
 */
#include "app/timeline/LinkedText.h"

#include "app/timeline/LinkDetector.h"

#include <algorithm>

namespace kairu {

std::optional<QString> LinkedText::urlAt(qsizetype position) const
{
    // The first run that ends after the position; runs are sorted and disjoint.
    const auto run = std::upper_bound(links.cbegin(), links.cend(), position,
                                      [](qsizetype at, const LinkRun& r) { return at < r.start + r.length; });
    // The end is exclusive: for a run with start 4 and length 3, position 6 hits and position 7
    // moves on to the next run, whose start then rejects it unless it begins there.
    if (run == links.cend() || position < run->start)
        return std::nullopt;
    return run->url;
}

LinkedText textToAttributedStringWithLink(const QString& text)
{
    LinkedText linked{text, {}};
    const QList<LinkMatch> matches = detectLinks(text);
    linked.links.reserve(matches.size());
    for (const LinkMatch& match : matches)
        linked.links.append({match.start, match.length, match.url});
    return linked;
}

} // namespace kairu
