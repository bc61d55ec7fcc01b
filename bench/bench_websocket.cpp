// Reading a "V1/SERVER_SYNC" that carries 10,000 events, as the sync channel reads it (envelope, then the
// reply), against a plain QJsonDocument parse of the same bytes. Target: at most 3 times the plain parse.
#include "app/sync/WebsocketMessages.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// Writes the JSON by hand as one text; with events at 0 the new_events array is simply empty.
QByteArray serverSync(int events)
{
    // The adjacent raw strings join into one, which leaves the array, the payload and the envelope
    // open; the final "]}}" closes them in that order.
    QByteArray text =
        R"({"type":"V1/SERVER_SYNC","payload":{"sync_token":"T1","client_last_sync_id":"",)"
        R"("status":{"type":"SESSION","id":"S9","name":"Write","start_date":"2024-05-01T08:00:00Z",)"
        R"("duration_second":1500,"pause_buffer":0},"new_events":[)";
    for (int i = 0; i < events; ++i) {
        // For i = 37 this gives 20240501100037.00001@B-DEVICE. Ids stay distinct below 90,000
        // events; at i = 90,000 both parts wrap to their first values, because 90,000 is also a
        // multiple of 36.
        const QByteArray id = "20240501" + QByteArray::number(100000 + i % 90000) + "." +
                              QByteArray::number(i % 36).rightJustified(5, '0') + "@B-DEVICE";
        if (i)
            text += ',';
        text +=
            R"({"local_event_id":")" + id + R"(","origin_event_id":")" + id +
            R"(","object_id":"SESSION","type":"ADD_SESSION","payload":{"id":"S)" + QByteArray::number(i) +
            R"(","name":"Write the report","notes":"","start_date":"2024-05-01T08:00:00Z",)"
            R"("end_date":"2024-05-01T08:25:00Z","type":"fullFocus","project_id":"PROJECT-1","meta":[]}})";
    }
    return text + "]}}";
}

const QByteArray& message()
{
    // Built once and returned by reference, so both benchmarks read identical bytes.
    static const QByteArray bytes = serverSync(10'000);
    return bytes;
}

void BM_ServerSyncDecode(benchmark::State& state)
{
    for (auto _ : state) {
        auto decoded = decodeIncomingWebsocketMessage(message());
        // All three levels must hold: a decoded envelope, a commit in it, and a commit that was
        // itself read. Otherwise an early refusal would be timed as if it were a full read.
        if (!decoded || !decoded->commit || !*decoded->commit)
            state.SkipWithError("the message did not decode");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * message().size());
}
BENCHMARK(BM_ServerSyncDecode)->Unit(benchmark::kMillisecond);

void BM_ServerSyncPlainParse(benchmark::State& state)
{
    for (auto _ : state) {
        auto document = QJsonDocument::fromJson(message());
        benchmark::DoNotOptimize(document);
    }
    // Same byte count per iteration as the decode benchmark, so the two throughput figures compare
    // directly as well as the times.
    state.SetBytesProcessed(state.iterations() * message().size());
}
BENCHMARK(BM_ServerSyncPlainParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
