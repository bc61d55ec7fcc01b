/*
 * Stands in for the Slack calls with futures that stay pending until the test answers them. A call
 * goes through hold, which logs it, notes its kind in order and starts a promise in the list for
 * its result type. The method answer takes the oldest kind from order and finishes the front
 * promise of the matching list. Since order alone ranks calls across the two lists, all three must
 * change together.
 */
#pragma once

#include "app/guards/KairuSlackServicable.h"

#include <QList>
#include <QPromise>
#include <QStringList>
#include <QTest>
#include <list>
#include <optional>

namespace kairu::test {

template <typename T> using Promise = QPromise<tl::expected<T, RequestError>>;

// Calls whose answers the test gives when it chooses, oldest first.
struct HeldSlackCalls final : KairuSlackServicable
{
    Result<QByteArray> registerSlackToken(const QString& token) override
    {
        return hold(bytes, u"register:" + token);
    }
    Result<QList<SlackSchema>> getSlack() override { return hold(lists, u"get"_qs); }
    Result<QByteArray> updateSlack(const QString& teamId, const UpdateSlackPayload& payload) override
    {
        // Enabling team T1 is logged as "update:T1:1", disabling it as "update:T1:0".
        return hold(bytes, u"update:" + teamId + (payload.isEnabled ? u":1" : u":0"));
    }
    Result<QByteArray> deleteSlack(const QString& teamId) override
    {
        return hold(bytes, u"delete:" + teamId);
    }

    template <typename T> Result<T> hold(std::list<Promise<T>>& pending, const QString& call)
    {
        calls << call;
        // The text decides which list answer looks in: calls starting with "get" must be held in
        // lists, others in bytes.
        order << call.startsWith(u"get");
        pending.emplace_back();
        pending.back().start();
        return pending.back().future();
    }
    // Answers the oldest call still waiting: a list of enabled teams named by their ids, or an error.
    void answer(const QStringList& teamIds, std::optional<RequestError> error = std::nullopt)
    {
        // After a get and then a delete, order is true, false: the first answer finishes the list
        // promise, the second the byte one.
        QVERIFY(!order.isEmpty());
        const bool isList = order.takeFirst();
        if (isList) {
            QList<SlackSchema> teams;
            for (const QString& id : teamIds)
                teams.append({true, id, id});
            finish(lists, error ? tl::expected<QList<SlackSchema>, RequestError>(tl::unexpected(*error))
                                : tl::expected<QList<SlackSchema>, RequestError>(teams));
        } else {
            // Team ids are ignored for these calls; success is an empty JSON object.
            finish(bytes, error ? tl::expected<QByteArray, RequestError>(tl::unexpected(*error))
                                : tl::expected<QByteArray, RequestError>(QByteArray("{}")));
        }
    }
    template <typename T>
    void finish(std::list<Promise<T>>& pending, const tl::expected<T, RequestError>& value)
    {
        QVERIFY(!pending.empty());
        // The result must be added before finish, because a finished promise takes no more
        // results.
        pending.front().addResult(value);
        pending.front().finish();
        pending.pop_front();
    }

    QStringList calls;
    QList<bool> order; // true for a list call, oldest first
    std::list<Promise<QList<SlackSchema>>> lists;
    std::list<Promise<QByteArray>> bytes;
};

} // namespace kairu::test
