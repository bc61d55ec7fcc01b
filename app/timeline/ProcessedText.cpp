/*
 * Cuts a note at its detected links by moving a cursor from the end of one link to the start of
 * the next.
 */
#include "app/timeline/ProcessedText.h"

#include "app/timeline/LinkDetector.h"

namespace kairu {

QList<ProcessedText> textToArrayOfRawTextAndLink(const QString& text)
{
    const QList<LinkMatch> links = detectLinks(text);
    QList<ProcessedText> pieces;
    pieces.reserve(links.size() * 2 + 1);
    qsizetype cursor = 0;
    for (const LinkMatch& link : links) {
        pieces.append(ProcessedText::normal(text.sliced(cursor, link.start - cursor)));
        pieces.append(ProcessedText::link(text.sliced(link.start, link.length)));
        cursor = link.start + link.length;
    }
    pieces.append(ProcessedText::normal(text.sliced(cursor)));
    return pieces;
}

} // namespace kairu
