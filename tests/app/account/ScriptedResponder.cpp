/*
 * Turns each incoming HTTP request into a record and answers it as the current script says.
 * handleRequest stores the record first, so requests() also holds those left unanswered, then
 * passes it to the script and writes the reply, if there is one. Until a test sets its own script,
 * the constructor's reply of 200 with "{}" applies.
 */
#include "ScriptedResponder.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <bit>

namespace kairu::test {

// Names match in any case and the first match wins. A header sent empty looks like an absent one
// here; hasHeader tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& pair : headers)
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ScriptedResponder::ScriptedResponder()
{
    // Port 0 takes any free port, so several responders can run at once.
    m_port = listen(QHostAddress::LocalHost, 0);
    reply({200, "{}", {}});
}

QString ScriptedResponder::baseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool ScriptedResponder::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    static const char* const methods[] = {"UNKNOWN", "GET",  "PUT",     "DELETE",
                                          "POST",    "HEAD", "OPTIONS", "PATCH"};
    RecordedRequest recorded;
    // A method is a flag with one bit set, and the bit's position gives the index: Post is 8, so 3
    // + 1 = 4, "POST".
    const int bit = request.method() == QHttpServerRequest::Method::Unknown
                        ? 0
                        : std::countr_zero(unsigned(request.method())) + 1;
    recorded.method = methods[bit < 8 ? bit : 0];
    recorded.path = request.url().path(QUrl::FullyEncoded);
    if (request.url().hasQuery())
        recorded.path += u'?' + request.url().query(QUrl::FullyEncoded);
    for (const auto& [key, value] : request.headers())
        recorded.headers.append({key, value});
    recorded.body = request.body();
    m_requests.append(recorded);
    const auto answer = m_script ? m_script(recorded) : std::nullopt;
    if (!answer)
        return true; // left hanging: the client's time-out has to end it
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer->status));
    responder.writeHeader("Content-Length", QByteArray::number(answer->body.size()));
    for (const auto& [name, value] : answer->headers)
        responder.writeHeader(name, value);
    responder.writeBody(answer->body);
    return true;
}

// Has nothing to do, because handleRequest returns true on both of its paths.
void ScriptedResponder::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

} // namespace kairu::test
