/*
 * Builds the titles shown for sessions by tidying the intention, shortening it if asked, and
 * putting the category in front. Length is counted in grapheme clusters, so a cut does not split
 * an emoji or an accented letter.
 */
#include "app/model/session/TaskNormalizer.h"

#include <QTextBoundaryFinder>

namespace kairu::TaskNormalizer {

namespace {

// Position after the first `count` grapheme clusters, or -1 when the text has no more than `count`.
qsizetype graphemePrefixEnd(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype position = 0;
    while (true) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return -1;
        // The cut is reported only once a further cluster is found: with count 2, "abc" returns 2
        // at the third boundary, while "ab" runs out and returns -1.
        if (seen == count)
            return position;
        ++seen;
        position = next;
    }
}

} // namespace

QString generateStringForDisplay(const QString& text, std::optional<int> maxLength)
{
    const QString display = text.isEmpty() ? EMPTY_STRING_PLACEHOLDER : text.trimmed();
    if (!maxLength)
        return display;
    // A negative limit keeps nothing rather than failing.
    const qsizetype end = graphemePrefixEnd(display, std::max(*maxLength, 0));
    if (end < 0)
        return display;
    return display.left(end) + QStringLiteral("...");
}

QString normalizeTaskNameAndProjectName(const std::optional<QString>& taskName,
                                        std::optional<int> taskNameMaxLength,
                                        const std::optional<QString>& projectName)
{
    if (!taskName)
        return projectName.value_or(QString());
    const QString display = generateStringForDisplay(*taskName, taskNameMaxLength);
    if (!projectName)
        return display;
    if (display == EMPTY_STRING_PLACEHOLDER)
        return *projectName;
    // With "Work", "Write report" and a limit of 5 this gives "Work: Write...".
    return *projectName + QStringLiteral(": ") + display;
}

} // namespace kairu::TaskNormalizer
