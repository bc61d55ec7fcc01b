#include "app/analytics/GenerateStatisticSummary.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/DaySums.h"
#include "app/analytics/FocusBreakTally.h"
#include "app/analytics/GenerateByIntention.h"
#include "app/analytics/GenerateStackedSeries.h"
#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"
#include "app/analytics/IntentionTotals.h"
#include "app/analytics/ProjectSnapshot.h"
#include "app/analytics/ProjectTotals.h"
#include "app/analytics/SessionTaskFilter.h"
#include "app/analytics/SessionTaskFilterRule.h"
#include "app/analytics/StackedSeriesBuilder.h"
#include "app/analytics/TextSlots.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/project/Project.h"

#include <QDate>
#include <QSet>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace kairu {

namespace {

// Half away from zero, as the overview cells round.
double r1(double x)
{
    return std::round(x * 10.0) / 10.0;
}
double r2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

// A plain quotient: a previous value rounding to 0 gives an infinity or not-a-number, which the screens show
// as they choose.
double change(double current, double previous)
{
    return (current - previous) / r2(previous);
}

QString shortText(double seconds)
{
    return convertSecondToHHMM(seconds, true, false, false);
}

QString longText(double seconds)
{
    return convertSecondToHHMM(seconds, false, false, true);
}

double focusBreakRatio(const TotalFocusBreakAndMostActiveDayPayload& totals)
{
    const double breaks = totals.totalBreakSecond == 0 ? 1.0 : totals.totalBreakSecond;
    return r1(totals.totalFocusSecond / breaks);
}

// The mean of the days with focus, each day's categories truncated to whole seconds; breaks left out.
double averagePerDay(const QList<Series>& series)
{
    QList<qint64> days(series.isEmpty() ? 1 : series.first().data.size(), 0);
    for (const Series& s : series) {
        if (s.title == REST_KEY)
            continue;
        for (qsizetype day = 0; day < days.size() && day < s.data.size(); ++day) {
            const double value = s.data.at(day);
            // Values without a whole-second form count as nothing, as the charts take them.
            if (std::isfinite(value) && std::abs(value) < 9.0e18)
                days[day] += qint64(std::trunc(value));
        }
    }
    qint64 total = 0;
    qint64 counted = 0;
    for (const qint64 day : days) {
        if (day > 0) {
            total += day;
            ++counted;
        }
    }
    return counted == 0 ? 0.0 : double(total) / double(counted);
}

// A category row of a period beside the previous period's row of the same stored category id, if any.
struct KeyedPair
{
    QString key;
    ProjectSummaryWithPrev entry;
};

// The current rows of the distribution chart, from its base and, under a category filter, the filtered rows.
// Rows are matched by the stored category id they were summed under: a deleted category's row and its
// stand-in's row show one category, and each keeps its own figures.
QList<ProgressChart> progressChart(const QList<KeyedPair>& base, const QList<KeyedPair>& filtered,
                                   const AnalyticsFilter& filter)
{
    QList<ProgressChart> rows;
    rows.reserve(base.size());
    for (const KeyedPair& keyed : base) {
        const Project& project = keyed.entry.projectSummary.project;
        ProgressChart row{project.id, project.title, 0, project.color().light, 0, 0};
        const ProjectSummaryWithPrev* source = &keyed.entry;
        if (filter.hasProjectToFilter()) {
            source = nullptr;
            if (!filter.projectIdsToHide.contains(project.id)) {
                for (const KeyedPair& shown : filtered) {
                    if (shown.key == keyed.key) {
                        source = &shown.entry;
                        break;
                    }
                }
            }
        }
        if (source) {
            row.totalSecond = source->projectSummary.totalSecond;
            row.ratio = source->projectSummary.ratio;
            row.lastTotalSecond = source->prevProjectSummary ? source->prevProjectSummary->totalSecond : 0.0;
        }
        rows.append(std::move(row));
    }
    return rows;
}

// Whether each stored category id is hidden, looked up once per id: the sums of one id share its characters.
class CategoryVerdicts
{
public:
    explicit CategoryVerdicts(const SessionTaskFilterRule& rule) : m_rule(rule) {}

    bool hidden(const QString& projectId)
    {
        if (!m_rule.hidesAnyCategory())
            return false;
        const qsizetype slot = m_ids.slotOf(projectId);
        if (size_t(slot) == m_hidden.size())
            m_hidden.push_back(m_rule.hidesCategory(projectId));
        return m_hidden[size_t(slot)];
    }

private:
    const SessionTaskFilterRule& m_rule;
    TextSlots m_ids;
    std::vector<bool> m_hidden; // by slot of the id
};

// Whether a session's category is hidden. Lists the store's worker reads give each category id one shared
// copy, so the verdicts of the ids met lately are found by the address of the id's characters; ids with
// characters of their own are looked up by their text, never remembered.
class RecentVerdicts
{
public:
    explicit RecentVerdicts(const SessionTaskFilterRule& rule) : m_rule(rule) {}

    bool hidden(const QString& projectId)
    {
        if (!m_rule.hidesAnyCategory())
            return false;
        // Equal addresses and sizes are the same characters while the list is alive. Searched in turn: a
        // period has a few categories, which a table placed by address could let two of evict each other.
        const void* address = projectId.constData();
        for (const Recent& recent : m_recent) {
            if (recent.address == address && recent.size == projectId.size())
                return recent.hidden;
        }
        Recent& replaced = m_recent[m_next];
        m_next = (m_next + 1) % m_recent.size();
        replaced = {address, projectId.size(), m_rule.hidesCategory(projectId)};
        return replaced.hidden;
    }

private:
    struct Recent
    {
        const void* address = nullptr;
        qsizetype size = -1;
        bool hidden = false;
    };
    const SessionTaskFilterRule& m_rule;
    std::array<Recent, 16> m_recent{};
    size_t m_next = 0; // the oldest entry, replaced next
};

// Whether the filter shows a sum or session; a break is never judged by its category.
bool shows(const SessionTaskFilterRule& rule, SessionTaskType type, bool categoryHidden)
{
    return rule.passes(type, type != SessionTaskType::rest && categoryHidden);
}

// A period's sums as the filter splits them, picked by reference, with the figures of the shown sums, in one
// pass: a year's sums are read from memory once rather than once per figure.
struct SplitSums
{
    SplitSums(qint64 dayCount, const ProjectServicable& projectService) : series(dayCount, projectService) {}

    DayPieceSumRefs hidden; // the sums the filter leaves out, when asked for
    // Sessions of the hidden categories skipped, hidden types kept; each session once per period.
    std::array<qint64, 3> moods{0, 0, 0};
    ProjectTotals categoryTotals;              // of the shown sums
    FocusBreakTally totals;                    // of the shown sums
    StackedSeriesBuilder series;               // of the shown sums
    std::optional<IntentionTotals> intentions; // of the shown sums, when asked for
};

void splitSums(SplitSums& split, DayPieceSumSpan sums, const SessionTaskFilterRule& rule,
               CategoryVerdicts& verdicts, bool keepHidden)
{
    const bool passesAll = rule.passesAll();
    for (const DayPieceSum* sum : sums) {
        const bool categoryHidden = verdicts.hidden(sum->projectId);
        if (!categoryHidden) {
            if (sum->type == SessionTaskType::fullFocus)
                split.moods[0] += sum->sessionCount;
            else if (sum->type == SessionTaskType::partialFocus)
                split.moods[1] += sum->sessionCount;
            else if (sum->type == SessionTaskType::endEarly)
                split.moods[2] += sum->sessionCount;
        }
        if (passesAll || shows(rule, sum->type, categoryHidden)) {
            split.categoryTotals.add(*sum);
            split.totals.add(*sum);
            split.series.add(*sum);
            if (split.intentions)
                split.intentions->add(*sum);
        } else if (keepHidden) {
            split.hidden.push_back(sum);
        }
    }
}

// Each current row with the previous period's row of the same stored category id, if any.
QList<KeyedPair> pairedWithPrev(const QList<KeyedProjectSummary>& rows,
                                const QList<KeyedProjectSummary>& prevRows)
{
    QList<KeyedPair> out;
    out.reserve(rows.size());
    for (const KeyedProjectSummary& row : rows) {
        KeyedPair pair{row.key, {row.summary, std::nullopt}};
        for (const KeyedProjectSummary& prev : prevRows) {
            if (prev.key == row.key) {
                pair.entry.prevProjectSummary = prev.summary;
                break;
            }
        }
        out.append(std::move(pair));
    }
    return out;
}

QList<ProjectSummaryWithPrev> withoutKeys(const QList<KeyedPair>& pairs)
{
    QList<ProjectSummaryWithPrev> out;
    out.reserve(pairs.size());
    for (const KeyedPair& pair : pairs)
        out.append(pair.entry);
    return out;
}

// Tells whether a record is the first of a list under its id, copying no id: an open table of the indices
// met so far by the hashes of their ids, small enough to stay in cache for a year of sessions.
class FirstOfId
{
public:
    explicit FirstOfId(const QList<SessionTaskStruct>& list) : m_list(list)
    {
        size_t capacity = 16;
        while (capacity < size_t(list.size()) + size_t(list.size()) / 2)
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
    }

    // Whether no record offered before `index` has its id; the record counts as met from now on.
    bool offer(qsizetype index)
    {
        const QString& id = m_list.at(index).id;
        const size_t hash = qHash(id);
        const size_t mask = m_slots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = m_slots[at];
            if (slot.index == 0) {
                slot = {quint32(hash), quint32(index + 1)};
                return true;
            }
            if (slot.hash == quint32(hash) && m_list.at(qsizetype(slot.index) - 1).id == id)
                return false;
        }
    }

private:
    // Eight bytes, so a year's table stays in cache; no list of sessions reaches four billion.
    struct Slot
    {
        quint32 hash = 0;
        quint32 index = 0; // one past the record's, 0 for a free slot
    };
    const QList<SessionTaskStruct>& m_list;
    std::vector<Slot> m_slots; // at least one and a half times the list's length, so it never fills
};

// The sessions that pass, picked by their places in the list: no session is copied.
SessionTaskSelection filteredSessions(const QList<SessionTaskStruct>& sessions,
                                      const SessionTaskFilterRule& rule, bool notesOnly, bool idsDistinct)
{
    RecentVerdicts verdicts(rule);
    QList<qint32> kept;
    kept.reserve(sessions.size());
    std::optional<FirstOfId> firstOfId;
    if (!idsDistinct)
        firstOfId.emplace(sessions);
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const SessionTaskStruct& session = sessions.at(i);
        // A break is never judged by its category.
        if (!rule.passesAll() && !rule.passes(session.type, session.type != SessionTaskType::rest &&
                                                                verdicts.hidden(session.projectId)))
            continue;
        if (firstOfId && !firstOfId->offer(i))
            continue;
        if (notesOnly && session.notes.isEmpty())
            continue;
        kept.append(qint32(i));
    }
    return SessionTaskSelection(sessions, std::move(kept));
}

QList<BreakdownDayWrapper<SessionTaskStruct>>
periodPieces(const QList<SessionTaskStruct>& sessions, const QDateTime& startDate, const QDateTime& endDate)
{
    return toBreakdownDayWrapper(sessions, startDate, endDate, true);
}

} // namespace

QList<BreakdownDayWrapper<SessionTaskStruct>>
filterBreakdownByAnalyticsMenu(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                               const AnalyticsFilter& filter)
{
    if (filter.hasNoFilter())
        return pieces;
    QList<BreakdownDayWrapper<SessionTaskStruct>> out;
    for (const auto& piece : pieces) {
        if (sessionTaskFilterComparator(piece.data, filter))
            out.append(piece);
    }
    return out;
}

QList<DayPieceSum> filterBreakdownByAnalyticsMenu(const QList<DayPieceSum>& sums,
                                                  const AnalyticsFilter& filter)
{
    if (filter.hasNoFilter())
        return sums;
    const SessionTaskFilterRule rule(filter);
    CategoryVerdicts verdicts(rule);
    QList<DayPieceSum> out;
    for (const DayPieceSum& sum : sums) {
        if (shows(rule, sum.type, verdicts.hidden(sum.projectId)))
            out.append(sum);
    }
    return out;
}

QList<ProjectSummaryWithPrev>
generateProjectSummaryWithPrev(const QList<BreakdownDayWrapper<SessionTaskStruct>>& current,
                               const QList<BreakdownDayWrapper<SessionTaskStruct>>& previous,
                               const ProjectServicable& projectService)
{
    return generateProjectSummaryWithPrev(sumDayPieces(current), sumDayPieces(previous), projectService);
}

QList<ProjectSummaryWithPrev> generateProjectSummaryWithPrev(const QList<DayPieceSum>& current,
                                                             const QList<DayPieceSum>& previous,
                                                             const ProjectServicable& projectService)
{
    return generateProjectSummaryWithPrev(refsOf(current), refsOf(previous), projectService);
}

QList<ProjectSummaryWithPrev> generateProjectSummaryWithPrev(DayPieceSumSpan current,
                                                             DayPieceSumSpan previous,
                                                             const ProjectServicable& projectService)
{
    ProjectTotals totals;
    totals.add(current);
    ProjectTotals prevTotals;
    prevTotals.add(previous);
    return withoutKeys(
        pairedWithPrev(totals.keyedRows(projectService), prevTotals.keyedRows(projectService)));
}

SessionStatisticSummary generateStatisticSummary(const ProjectSnapshot& projectService,
                                                 const QList<SessionTaskStruct>& st,
                                                 const QList<SessionTaskStruct>& prevSt,
                                                 const QDateTime& startDate, const QDateTime& endDate,
                                                 const QDateTime& prevStartDate,
                                                 const AnalyticsFilter& filter)
{
    const auto pieces = periodPieces(st, startDate, endDate);
    const auto prevPieces = periodPieces(prevSt, prevStartDate, startDate);
    // The sessions behind the period's pieces, in order of first appearance.
    QList<SessionTaskStruct> sessions;
    QSet<QString> seen;
    for (const auto& piece : pieces) {
        if (!seen.contains(piece.data.id)) {
            seen.insert(piece.data.id);
            sessions.append(piece.data);
        }
    }
    return generateStatisticSummary(projectService, sumDayPieces(pieces, startDate.toLocalTime().date()),
                                    sumDayPieces(prevPieces, prevStartDate.toLocalTime().date()), sessions,
                                    startDate, endDate, prevStartDate, filter, true);
}

SessionStatisticSummary generateStatisticSummary(const ProjectServicable& projectService,
                                                 const QList<SessionTaskStruct>& st,
                                                 const QList<SessionTaskStruct>& prevSt,
                                                 const QDateTime& startDate, const QDateTime& endDate,
                                                 const QDateTime& prevStartDate,
                                                 const AnalyticsMenu& analyticsMenu)
{
    return generateStatisticSummary(ProjectSnapshot(projectService), st, prevSt, startDate, endDate,
                                    prevStartDate, analyticsMenu.filter());
}

bool hasDistinctIds(const QList<SessionTaskStruct>& sessions)
{
    FirstOfId firstOfId(sessions);
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (!firstOfId.offer(i))
            return false;
    }
    return true;
}

SessionStatisticSummary
generateStatisticSummary(const ProjectSnapshot& projectService, const QList<DayPieceSum>& sums,
                         const QList<DayPieceSum>& prevSums, const QList<SessionTaskStruct>& sessions,
                         const QDateTime& startDate, const QDateTime& endDate, const QDateTime& prevStartDate,
                         const AnalyticsFilter& filter)
{
    return generateStatisticSummary(projectService, sums, prevSums, sessions, startDate, endDate,
                                    prevStartDate, filter, false);
}

SessionStatisticSummary
generateStatisticSummary(const ProjectSnapshot& projectService, const QList<DayPieceSum>& sums,
                         const QList<DayPieceSum>& prevSums, const QList<SessionTaskStruct>& sessions,
                         const QDateTime& startDate, const QDateTime& endDate, const QDateTime& prevStartDate,
                         const AnalyticsFilter& filter, bool sessionIdsDistinct)
{
    SessionStatisticSummary summary;
    // The sums are picked by reference, never copied: a year holds tens of thousands.
    const SessionTaskFilterRule rule(filter, &projectService);
    CategoryVerdicts verdicts(rule);
    const DayPieceSumRefs all = refsOf(sums);
    const DayPieceSumRefs prevAll = refsOf(prevSums);
    // With only a category filter every category of the period keeps its row: the hidden sums count too.
    // Without a category or type filter the two are the same rows, worked out once.
    const bool sameRows = filter.hasTaskTypeToFilter() || !filter.hasProjectToFilter();
    SplitSums split(stackedSeriesDayCount(startDate, endDate), projectService);
    split.intentions.emplace();
    splitSums(split, all, rule, verdicts, !sameRows);
    SplitSums prevSplit(stackedSeriesDayCount(prevStartDate, startDate), projectService);
    splitSums(prevSplit, prevAll, rule, verdicts, !sameRows);

    AnalyticsSummary& cells = summary.analyticsSummary;
    cells.totalFocusedNeutralDistracted = {int(split.moods[0]), int(split.moods[1]), int(split.moods[2])};

    summary.stackedSeriesData = split.series.series();
    const QList<Series> prevSeries = prevSplit.series.series();
    summary.byIntention = split.intentions->rows(projectService);

    ProjectTotals& categoryTotals = split.categoryTotals;
    ProjectTotals& prevCategoryTotals = prevSplit.categoryTotals;
    const QList<KeyedPair> filteredPairs = pairedWithPrev(categoryTotals.keyedRows(projectService),
                                                          prevCategoryTotals.keyedRows(projectService));
    QList<KeyedPair> base = filteredPairs;
    if (!sameRows) {
        // The whole period's rows: the shown sums' totals with the few hidden ones added, rather than a
        // second pass over every sum.
        categoryTotals.add(split.hidden);
        prevCategoryTotals.add(prevSplit.hidden);
        base = pairedWithPrev(categoryTotals.keyedRows(projectService),
                              prevCategoryTotals.keyedRows(projectService));
    }
    summary.progressChart = progressChart(base, filteredPairs, filter);

    const TotalFocusBreakAndMostActiveDayPayload totals = split.totals.payload();
    const TotalFocusBreakAndMostActiveDayPayload prevTotals = prevSplit.totals.payload();
    const double average = averagePerDay(summary.stackedSeriesData);
    const double prevAverage = averagePerDay(prevSeries);

    summary.filteredSt = filteredSessions(sessions, rule, filter.notesOnly, sessionIdsDistinct);

    cells.totalFocus = {shortText(totals.totalFocusSecond), shortText(prevTotals.totalFocusSecond),
                        change(totals.totalFocusSecond, prevTotals.totalFocusSecond)};
    cells.totalBreak = {shortText(totals.totalBreakSecond), QString(),
                        change(totals.totalBreakSecond, prevTotals.totalBreakSecond)};
    const double ratio = focusBreakRatio(totals);
    const double prevRatio = focusBreakRatio(prevTotals);
    // One decimal with a point in every locale; above 100 the ratio is shown as unbounded.
    const QString ratioText = ratio > 100 ? QStringLiteral("\u221e") : QString::number(ratio, 'f', 1);
    cells.focusBreakRatio = {ratioText + QStringLiteral("/1"), QString(), change(ratio, prevRatio)};
    cells.averagePerDay = {shortText(average), longText(prevAverage), change(average, prevAverage)};
    cells.mostFocusedDOT = {toString(totals.mostFocusedDayOfTime), toString(prevTotals.mostFocusedDayOfTime),
                            0};
    cells.mostDistractedDOT = {toString(totals.mostDistractedDayOfTime),
                               toString(prevTotals.mostDistractedDayOfTime), 0};
    return summary;
}

} // namespace kairu
