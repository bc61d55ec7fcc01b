#include "app/calendar/ContextMenuHeaderRule.h"

#include <QTextBoundaryFinder>

namespace kairu {

bool notesExceedContextMenuLimit(const QString& notes)
{
    // Cheap answers first: every character takes at least one UTF-16 unit and at most a few.
    if (notes.size() <= contextMenuNotesLimit)
        return false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, notes);
    int count = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++count > contextMenuNotesLimit)
            return true;
    }
    return false;
}

bool notesHaveLineBreak(const QString& notes)
{
    for (const QChar c : notes) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace kairu
