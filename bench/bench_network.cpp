// The HTTP client's own cost: 1,000 requests to a loopback endpoint through the app's client against the same
// requests through a bare QNetworkAccessManager (target: at most 1.5 times), and reading the access token
// as every request header does (target: at most 1 µs).
#include "app/account/KairuNetworkManager.h"
#include "app/account/types/StoredAccount.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Scheduler.h"

#include <QAbstractHttpServer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkReply>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

constexpr int requestCount = 1000;

class OkResponder final : public QAbstractHttpServer
{
public:
    // Port 0 lets the system pick a free port, and listen() returns the one it chose. The member's
    // own initializer runs before this body, so it does not overwrite the result.
    OkResponder() { port = listen(QHostAddress::LocalHost, 0); }
    quint16 port = 0;

protected:
    // Every path and method gets the same small answer, and the headers are not looked at.
    // Returning true marks the request as handled.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket)
            .write(QByteArray(R"({"ok":true})"), {{"Content-Type", "application/json"}},
                   QHttpServerResponder::StatusCode::Ok);
        return true;
    }
    // Called only for requests that handleRequest declines, and it declines none.
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}
};

OkResponder& responder()
{
    // Created on the first call and shared from then on, so both clients talk to the same
    // endpoint.
    static OkResponder server;
    return server;
}

QString baseURL()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(responder().port);
}

// The callbacks raise done while this loop processes events, which also lets the responder on this
// thread answer. Every request must therefore count itself, failed ones included, or the loop
// never ends.
void waitFor(int& done, int count)
{
    QEventLoop loop;
    while (done < count)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_bareQNetworkAccessManager(benchmark::State& state)
{
    QNetworkAccessManager manager;
    const QUrl url(baseURL() + u"/user/detail");
    for (auto _ : state) {
        // The callbacks hold a reference to this local, so waitFor must see all 1,000 replies
        // before the iteration ends.
        int done = 0;
        for (int i = 0; i < requestCount; ++i) {
            QNetworkRequest request(url);
            request.setRawHeader("Authorization", "Bearer token");
            QNetworkReply* reply = manager.get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &done] {
                benchmark::DoNotOptimize(reply->readAll());
                // The reply is still emitting finished here, so its deletion is left to the event
                // loop.
                reply->deleteLater();
                ++done;
            });
        }
        waitFor(done, requestCount);
    }
    state.SetItemsProcessed(state.iterations() * requestCount);
}
// The thread sleeps while it waits for replies, and CPU time would leave that out; real time
// counts it.
BENCHMARK(BM_bareQNetworkAccessManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_kairuNetworkManager(benchmark::State& state)
{
    // The store is set before the token is saved, so that the save goes to the in-memory one.
    setAccountSecretStore(SecretStore::inMemory());
    accessTokenRepository()->save(QStringLiteral("token"));
    // Declared before the client, so it is destroyed after it.
    QtScheduler scheduler;
    KairuNetworkManager client(QUrl(baseURL()), scheduler);
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < requestCount; ++i)
            client.request(KairuEndpoint::userDetails())
                .then(&client, [&done](NetworkManager::RawResult result) {
                    benchmark::DoNotOptimize(result);
                    // Counted whatever the result holds, so an error cannot keep waitFor waiting.
                    ++done;
                });
        waitFor(done, requestCount);
    }
    state.SetItemsProcessed(state.iterations() * requestCount);
}
BENCHMARK(BM_kairuNetworkManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_readAccessTokenForHeader(benchmark::State& state)
{
    setAccountSecretStore(SecretStore::inMemory());
    accessTokenRepository()->save(QStringLiteral("eyJhbGciOiJIUzI1NiJ9.a-typical-length-access-token"));
    // Looking up the repository is timed together with get(), as both happen in each iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(accessTokenRepository()->get());
}
// With no unit set, times are reported in nanoseconds, so the 1 µs target reads as 1,000.
BENCHMARK(BM_readAccessTokenForHeader);

} // namespace
