#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace kairu {

// The sync channel's connection status. Two cases carry a moment: when the next attempt starts
// (`attemptToConnect`) and when the socket opened or a reply was last applied (`connected`).
class WebsocketManagerStatus
{
public:
    enum class Kind { attemptToConnect, connected, initializing, disconnected, connecting, notAuthorized };

    WebsocketManagerStatus() = default;
    static WebsocketManagerStatus attemptToConnect(const QDateTime& at)
    {
        return {Kind::attemptToConnect, at};
    }
    static WebsocketManagerStatus connected(const QDateTime& at) { return {Kind::connected, at}; }
    static WebsocketManagerStatus initializing() { return {Kind::initializing, {}}; }
    static WebsocketManagerStatus disconnected() { return {Kind::disconnected, {}}; }
    static WebsocketManagerStatus connecting() { return {Kind::connecting, {}}; }
    static WebsocketManagerStatus notAuthorized() { return {Kind::notAuthorized, {}}; }

    // Always gives a status: a text that is none of the forms reads as `disconnected`.
    static WebsocketManagerStatus fromRawValue(const QString& text);

    Kind kind() const { return m_kind; }
    // The moment of `attemptToConnect` and `connected`; invalid for the others.
    QDateTime date() const { return m_date; }
    // "connected 2024-05-01T10:00:00+0200": the case, and its moment in whole seconds of local time.
    QString rawValue() const;

    friend bool operator==(const WebsocketManagerStatus&, const WebsocketManagerStatus&) = default;

private:
    WebsocketManagerStatus(Kind kind, QDateTime date) : m_kind(kind), m_date(std::move(date)) {}

    Kind m_kind = Kind::initializing;
    QDateTime m_date;
};

} // namespace kairu

Q_DECLARE_METATYPE(kairu::WebsocketManagerStatus)
