/*
 * Cuts text into grapheme clusters and builds word splitting and edit comparison on them. The
 * comparison strips the common start and end, then aligns what is left with a
 * longest-common-subsequence table to find the last removed or inserted character. Clusters are
 * handled as views, and text is copied only for the results.
 */
#include "app/input/Characters.h"

#include <QTextBoundaryFinder>
#include <vector>

namespace kairu {

namespace {

// Beyond this many cells the middle of an edit is taken as removed and inserted whole: a paste of thousands
// of characters over a selection of thousands.
constexpr qsizetype maxDifferenceCells = 1 << 20;

// Matches U+0020 alone: a tab, or a space joined with a combining mark, is not equal to it.
bool isBlank(QStringView character)
{
    return character == u" ";
}

} // namespace

// The views point into `text`, so they hold only while the caller keeps it alive and unchanged.
QList<QStringView> characters(const QString& text)
{
    QList<QStringView> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder starts at 0 and returns -1 past the end, which ends the loop; empty text gives an
    // empty list.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        out.append(QStringView(text).sliced(start, end - start));
        start = end;
    }
    return out;
}

QStringList splitAtBlanks(const QString& text, Qt::SplitBehavior behavior)
{
    QStringList pieces;
    qsizetype start = 0;
    qsizetype position = 0;
    // Adds the piece from `start` to `end`. For "a  b" with two blanks, KeepEmptyParts gives "a",
    // "", "b" and SkipEmptyParts gives "a", "b".
    const auto addPiece = [&](qsizetype end) {
        if (end > start || behavior == Qt::KeepEmptyParts)
            pieces.append(text.sliced(start, end - start));
    };
    for (QStringView character : characters(text)) {
        if (isBlank(character)) {
            addPiece(position);
            start = position + character.size();
        }
        position += character.size();
    }
    addPiece(text.size());
    return pieces;
}

std::optional<CharacterChange> decidingCharacterChange(const QString& oldText, const QString& newText)
{
    const QList<QStringView> before = characters(oldText);
    const QList<QStringView> after = characters(newText);
    // The common start and end stay; only the middle between them changed.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    // Limited to what the prefix left, so no character counts in both. For "aa" to "a" the prefix
    // takes one, the suffix none, and the second "a" is the removal.
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QList<QStringView> removedRun = before.mid(prefix, before.size() - prefix - suffix);
    const QList<QStringView> insertedRun = after.mid(prefix, after.size() - prefix - suffix);
    if (removedRun.isEmpty() && insertedRun.isEmpty())
        return std::nullopt;
    if (removedRun.isEmpty())
        return CharacterChange{CharacterChange::Kind::insertion, insertedRun.last().toString()};
    // A removal outranks an insertion, so a middle too large to align reports its last removed
    // character. Runs of 2000 and 1000 need 2000000 cells, above the limit of 1048576.
    if (insertedRun.isEmpty() || removedRun.size() * insertedRun.size() > maxDifferenceCells)
        return CharacterChange{CharacterChange::Kind::removal, removedRun.last().toString()};

    // Longest common subsequence of the two runs, from their ends: common[i][j] for removedRun[i…] and
    // insertedRun[j…]. What it keeps is neither removed nor inserted.
    const qsizetype rows = removedRun.size();
    const qsizetype columns = insertedRun.size();
    // The extra row and column stay 0, the common length with an empty run, so the fill from the
    // ends needs no edge case.
    std::vector<int> common(size_t((rows + 1) * (columns + 1)), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int& { return common[size_t(i * (columns + 1) + j)]; };
    for (qsizetype i = rows - 1; i >= 0; --i)
        for (qsizetype j = columns - 1; j >= 0; --j)
            at(i, j) =
                removedRun[i] == insertedRun[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

    std::optional<qsizetype> lastRemoval;
    std::optional<qsizetype> lastInsertion;
    qsizetype i = 0;
    qsizetype j = 0;
    // Walks the table forwards, keeping equal characters and otherwise stepping to the side with
    // the longer common rest; the index tests keep at() within the table. For "abcd" to "xbyd" the
    // runs are "abc" and "xby": "b" is kept, "a" and "c" are removed, and the result is the
    // removal of "c".
    while (i < rows || j < columns) {
        if (i < rows && j < columns && removedRun[i] == insertedRun[j]) {
            ++i;
            ++j;
        } else if (j == columns || (i < rows && at(i + 1, j) >= at(i, j + 1))) {
            lastRemoval = i++;
        } else {
            lastInsertion = j++;
        }
    }
    // Positions only rise during the walk, so the last one stored is the highest. Without a
    // removal an insertion must exist, because the two runs differ at their first character.
    if (lastRemoval)
        return CharacterChange{CharacterChange::Kind::removal, removedRun[*lastRemoval].toString()};
    return CharacterChange{CharacterChange::Kind::insertion, insertedRun[*lastInsertion].toString()};
}

} // namespace kairu
