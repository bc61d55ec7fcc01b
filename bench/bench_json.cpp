// Shared coders against a plain QJsonDocument parse of the same bytes (target: ratio <= 3).
#include "platform/codable/Json.h"

#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

enum class Kind { fullFocus, partialFocus, rest };
KAIRU_ENUM_TEXT(Kind, {Kind::fullFocus, "fullFocus"}, {Kind::partialFocus, "partialFocus"}, {Kind::rest, "rest"})

struct Row {
    // rows() fills these members by position, so a new or moved member must be matched in its
    // braces there, and in the field list and the hand-built object too.
    QString id;
    QString name;
    QString notes;
    QDateTime startDate;
    QDateTime endDate;
    Kind type = Kind::fullFocus;
    QString projectId;
    double pauseSecond = 0;
    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &Row::id),          field("name", &Row::name),
                          field("notes", &Row::notes),    field("startDate", &Row::startDate),
                          field("endDate", &Row::endDate), field("type", &Row::type),
                          field("projectId", &Row::projectId), field("pauseSecond", &Row::pauseSecond)};
    }
};

QList<Row> rows()
{
    QList<Row> list;
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    // Each row depends only on i, so every benchmark gets the same data. Row 4 starts at 10:00 UTC
    // on 1 January 2024, ends at 10:25, has Kind(1), partialFocus, and a pause of 4. The i % 3
    // cast relies on Kind having exactly the values 0 to 2.
    for (int i = 0; i < 10'000; ++i)
        list.append(Row{QString::number(i), "Write the report", "notes " + QString::number(i),
                        start.addSecs(i * 1800), start.addSecs(i * 1800 + 1500), Kind(i % 3), "PROJECT-1",
                        double(i % 60)});
    return list;
}

void BM_EncodeRecords(benchmark::State& state)
{
    // Built before the loop, so making the rows is not timed.
    const QList<Row> list = rows();
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder().encode(list));
    state.SetItemsProcessed(state.iterations() * list.size());
}

void BM_DecodeRecords(benchmark::State& state)
{
    // Encoding happens once, outside the timing; the loop then decodes the same bytes again and
    // again.
    const QByteArray bytes = *encoder().encode(rows());
    for (auto _ : state)
        benchmark::DoNotOptimize(decoder().decode<QList<Row>>(bytes));
    // Only bytes are at hand here, so the count is a literal that must follow the loop bound in
    // rows().
    state.SetItemsProcessed(state.iterations() * 10'000);
}

void BM_PlainParse(benchmark::State& state)
{
    // Encoded from the same rows as in BM_DecodeRecords, which makes the two times comparable as a
    // ratio.
    const QByteArray bytes = *encoder().encode(rows());
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    state.SetItemsProcessed(state.iterations() * 10'000);
}

// The same document built by hand and written: the floor that any encoder pays.
void BM_PlainWrite(benchmark::State& state)
{
    const QList<Row> list = rows();
    for (auto _ : state) {
        // The array starts empty in each iteration, so building the tree is timed along with
        // writing it.
        QJsonArray array;
        for (const Row& r : list)
            array.append(QJsonObject{{"id", r.id},
                                     {"name", r.name},
                                     {"notes", r.notes},
                                     {"start_date", json::encodeDate(r.startDate)},
                                     {"end_date", json::encodeDate(r.endDate)},
                                     {"type", toString(r.type)},
                                     {"project_id", r.projectId},
                                     {"pause_second", r.pauseSecond}});
        // Compact leaves out indentation and line breaks, which would otherwise add bytes to
        // write.
        benchmark::DoNotOptimize(QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}

void BM_EncodeToValue(benchmark::State& state)
{
    // The same rows as BM_EncodeRecords, so the two times can be set side by side.
    const QList<Row> list = rows();
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder().encodeValue(list));
    state.SetItemsProcessed(state.iterations() * list.size());
}

} // namespace

BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeToValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
