/*
 * Measures two bulk operations on the session model: taking records through normalize, JSON
 * encoding and decoding, and formatting clock texts. The records, encoder and decoder are built
 * before the timed loop, so only the conversions count. Each loop adds its results into a sum
 * handed to DoNotOptimize, which keeps the compiler from dropping the work. The rate counters
 * repeat the loops' 100 000 as a literal, so the two must change together.
 */
#include "app/model/date/DurationText.h"
#include "app/model/session/SessionTaskStruct.h"
#include "platform/codable/Json.h"

#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

QList<SessionTaskStruct> makeRecords(int count)
{
    QList<SessionTaskStruct> records;
    records.reserve(count);
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'714'554'000, Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const QDateTime start = base.addSecs(qint64(i) * 1800);
        records.append(
            SessionTaskStruct{QStringLiteral("20240501090000.%1@device").arg(i, 5, 36, QLatin1Char('0')),
                              QStringLiteral("  Write report %1 ").arg(i),
                              QStringLiteral("notes"),
                              start,
                              start.addSecs(1500),
                              SessionTaskType::fullFocus,
                              QStringLiteral("D84343A1-0000-4000-8000-000000000001"),
                              {SessionMeta{SessionMetaType::PAUSE, start.addSecs(300), start.addSecs(360)}}});
    }
    return records;
}

// normalize + encode + decode of 100 000 session records per iteration.
void BM_NormalizeEncodeDecode(benchmark::State& state)
{
    const QList<SessionTaskStruct> records = makeRecords(100'000);
    const JSONEncoder enc = encoder();
    const JSONDecoder dec = decoder();
    for (auto _ : state) {
        qsizetype ok = 0;
        for (const SessionTaskStruct& record : records) {
            // A failed encode becomes an empty array and still goes to the decoder, so the loop
            // handles the same number of records whatever the outcome.
            const QByteArray bytes = enc.encode(record.normalize()).value_or(QByteArray());
            ok += dec.decode<SessionTaskStruct>(bytes).has_value();
        }
        benchmark::DoNotOptimize(ok);
    }
    state.counters["records/s"] =
        benchmark::Counter(double(state.iterations()) * 100'000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NormalizeEncodeDecode)->Unit(benchmark::kMillisecond);

// 100 000 clock texts per iteration; the timeline formats one per visible row on every scroll.
void BM_ClockString(benchmark::State& state)
{
    for (auto _ : state) {
        qsizetype length = 0;
        // The inputs run from 0.5 to 19999.5 seconds and repeat five times per iteration; the half
        // keeps each of them fractional.
        for (int i = 0; i < 100'000; ++i)
            length += clockString(double(i % 20'000) + 0.5).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["texts/s"] =
        benchmark::Counter(double(state.iterations()) * 100'000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClockString)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
