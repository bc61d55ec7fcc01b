#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace kairu::test {

// One request as it reached the wire.
struct RecordedRequest
{
    QByteArray method;
    QString path; // with its query, as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// What the responder answers; no value leaves the request unanswered.
struct ScriptedReply
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// A loopback HTTP peer that records every request and answers by a script the test sets.
class ScriptedResponder : public QAbstractHttpServer
{
public:
    using Script = std::function<std::optional<ScriptedReply>(const RecordedRequest&)>;

    ScriptedResponder();
    quint16 port() const { return m_port; }
    QString baseURL() const;
    void setScript(Script script) { m_script = std::move(script); }
    void reply(ScriptedReply reply)
    {
        m_script = [reply](const RecordedRequest&) { return reply; };
    }
    const QList<RecordedRequest>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    quint16 m_port = 0;
    Script m_script;
    QList<RecordedRequest> m_requests;
};

} // namespace kairu::test
