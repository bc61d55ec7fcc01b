/*
 * Implements the device token service in memory for tests. Fetches and updates note their call and
 * then go through reply, which by the mode set for that kind of call returns a finished future
 * with a value, a finished one with a 500 error, or an open one whose promise is queued. Held
 * fetches are released by answerFetch. The registering and deleting calls are not noted and
 * succeed with empty data.
 */
#pragma once

#include "app/account/KairuTokenServicable.h"

#include <QPromise>
#include <QStringList>
#include <QTest>
#include <memory>

namespace kairu::test {

// The server's device list; each call is noted, then answered with the list, failed, or held for the test.
class FakeTokenService final : public KairuTokenServicable
{
public:
    enum class Mode { answer, fail, wait };

    Result<QByteArray> registeriOSToken(const RegisterTokenPayload&) override { return unused(); }
    Result<QByteArray> registerUpdateLiveActivitiesToken(const QString&) override { return unused(); }
    Result<QByteArray> deleteUpdateLiveActivitiesToken(const QString&) override { return unused(); }
    Result<QByteArray> registerStartLiveActivitiesToken(const QString&) override { return unused(); }

    Result<QList<UserDeviceToken>> getUserDeviceTokens() override
    {
        calls << u"fetch"_qs;
        return reply<QList<UserDeviceToken>>(fetchMode, devices, m_pendingFetches);
    }
    Result<QByteArray> updateDeviceToken(const UpdateTokenPayload& payload) override
    {
        calls << u"update %1 %2"_qs.arg(payload.token, payload.enabled ? u"true"_qs : u"false"_qs);
        // The list changes when the call is made, even if its answer is held; just a failing
        // update leaves it as it was.
        if (updateMode != Mode::fail)
            for (UserDeviceToken& d : devices)
                if (d.token == payload.token)
                    d.enabled = payload.enabled;
        return reply<QByteArray>(updateMode, QByteArray("{}"), m_pendingUpdates);
    }

    int pendingFetches() const { return int(m_pendingFetches.size()); }
    // Answers the oldest held fetch with the list as it stands now.
    void answerFetch()
    {
        // On an empty queue this fails the test and returns, so takeFirst is not reached.
        QVERIFY(!m_pendingFetches.isEmpty());
        auto promise = m_pendingFetches.takeFirst();
        // Uses the list as it is now, so a change made while the fetch was held is part of the
        // answer.
        promise->addResult(tl::expected<QList<UserDeviceToken>, RequestError>(devices));
        promise->finish();
    }

    Mode fetchMode = Mode::answer;
    Mode updateMode = Mode::answer;
    QList<UserDeviceToken> devices;
    QStringList calls;

private:
    template <typename T> using Pending = QList<std::shared_ptr<QPromise<tl::expected<T, RequestError>>>>;

    template <typename T> Result<T> reply(Mode mode, const T& value, Pending<T>& pending)
    {
        // Shared because a QPromise can only be moved, while QList needs elements it can copy.
        auto promise = std::make_shared<QPromise<tl::expected<T, RequestError>>>();
        promise->start();
        if (mode == Mode::wait) {
            // Keeping the promise keeps the future open: a QPromise destroyed unfinished cancels
            // its future. The value passed in is not used here.
            pending << promise;
            return promise->future();
        }
        promise->addResult(mode == Mode::answer
                               ? tl::expected<T, RequestError>(value)
                               : tl::unexpected(RequestError::not200(500, ServerErrorPayload{u"down"_qs})));
        promise->finish();
        return promise->future();
    }
    static Result<QByteArray> unused()
    {
        // A default-constructed expected holds a value, so this is a success with an empty byte
        // array.
        return QtFuture::makeReadyFuture(tl::expected<QByteArray, RequestError>());
    }

    Pending<QList<UserDeviceToken>> m_pendingFetches;
    Pending<QByteArray> m_pendingUpdates;
};

} // namespace kairu::test
