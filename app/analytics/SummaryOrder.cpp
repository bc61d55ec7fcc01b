/*
 * Puts statistics rows and text keys in a fixed order. Ids are brought to composed form and
 * compared by code point. The row sorts share `sortRows`, which works out an order of positions
 * and then moves the rows, while `sortKeys` rearranges slot numbers and leaves the texts alone.
 * Rows take equal totals by descending id; keys go ascending.
 */
#include "app/analytics/SummaryOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kairu::SummaryOrder {

namespace {

// Code points rather than UTF-16 units: a character beyond the basic plane sorts after U+FFFF, not among
// the surrogates' range.
char32_t codePointAt(const QString& text, qsizetype& i)
{
    // Advances `i` past what it read, by two for a surrogate pair and by one otherwise; the caller
    // makes sure `i` is inside the text.
    const QChar unit = text[i++];
    if (unit.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[i++]);
    return unit.unicode(); // a lone surrogate stands for itself
}

int compareCodePoints(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = codePointAt(a, i);
        const char32_t y = codePointAt(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // At least one text has run out and the longer one sorts after: "ab" against "abc" gives 0 - 1
    // = -1, and two texts that end together give 0.
    return int(i < a.size()) - int(j < b.size());
}

QString normalizedId(const QString& id)
{
    return id.normalized(QString::NormalizationForm_C);
}

// Sorts `rows` stably by (break last, larger total, greater id), each id normalised once.
template <typename Row, typename Id, typename IsLast, typename Total>
void sortRows(QList<Row>& rows, Id idOf, IsLast isLast, Total totalOf)
{
    std::vector<QString> ids;
    ids.reserve(size_t(rows.size()));
    for (const Row& row : rows)
        ids.push_back(normalizedId(idOf(row)));
    // Positions are sorted instead of rows, so `ids` can be read by original index while
    // comparing. Totals 50, 80, 80 with ids a, b, c and a break of 500 come out as c, b, a, break.
    std::vector<qsizetype> order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Row& x = rows[a];
        const Row& y = rows[b];
        const bool lastX = isLast(x);
        const bool lastY = isLast(y);
        if (lastX != lastY)
            return lastY;
        // Two break rows count as equal and keep their order, whatever their totals.
        if (lastX)
            return false;
        if (totalOf(x) != totalOf(y))
            return totalOf(x) > totalOf(y);
        return compareCodePoints(ids[size_t(a)], ids[size_t(b)]) > 0;
    });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    // `order` holds each position once, so no row is moved from twice.
    for (const qsizetype i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace

int compareIds(const QString& a, const QString& b)
{
    return compareCodePoints(normalizedId(a), normalizedId(b));
}

void sortKeys(std::vector<qsizetype>& slots, const std::function<const QString&(qsizetype)>& textOf)
{
    std::vector<std::pair<QString, qsizetype>> byNormalized; // each text normalised once
    byNormalized.reserve(slots.size());
    for (const qsizetype slot : slots)
        byNormalized.emplace_back(normalizedId(textOf(slot)), slot);
    // `std::sort` does not keep the order of equal elements, so texts that are equal once composed
    // are told apart by their raw form: e with a combining acute starts at U+0065 and comes before
    // the single character U+00E9.
    std::sort(byNormalized.begin(), byNormalized.end(), [&textOf](const auto& a, const auto& b) {
        const int order = compareCodePoints(a.first, b.first);
        return order != 0 ? order < 0 : textOf(a.second) < textOf(b.second);
    });
    for (size_t i = 0; i < byNormalized.size(); ++i)
        slots[i] = byNormalized[i].second;
}

void sortIntentionData(QList<IntentionData>& rows)
{
    sortRows(
        rows, [](const IntentionData& row) -> const QString& { return row.id; },
        [](const IntentionData&) { return false; }, [](const IntentionData& row) { return row.totalSecond; });
}

void sortProjectSummaries(QList<ProjectSummary>& rows)
{
    sortRows(
        rows, [](const ProjectSummary& row) -> const QString& { return row.project.id; },
        [](const ProjectSummary& row) { return row.project.id == REST_KEY; },
        [](const ProjectSummary& row) { return row.totalSecond; });
}

void sortProjectSummaries(QList<KeyedProjectSummary>& rows)
{
    sortRows(
        rows, [](const KeyedProjectSummary& row) -> const QString& { return row.summary.project.id; },
        [](const KeyedProjectSummary& row) { return row.summary.project.id == REST_KEY; },
        [](const KeyedProjectSummary& row) { return row.summary.totalSecond; });
}

} // namespace kairu::SummaryOrder
