#pragma once

#include <QString>

namespace kairu {

// The kinds of local notification the timer posts. The window-tracker kind joins when the notification
// service is built.
class localNotificationType
{
public:
    enum class Kind {
        session,
        sessionEndingSoon,
        sessionEnded,
        sessionPaused,
        rest,
        restEndingSoon,
        restEnded,
        appBlock
    };

    static localNotificationType session() { return localNotificationType(Kind::session); }
    static localNotificationType sessionEndingSoon()
    {
        return localNotificationType(Kind::sessionEndingSoon);
    }
    static localNotificationType sessionEnded() { return localNotificationType(Kind::sessionEnded); }
    static localNotificationType sessionPaused() { return localNotificationType(Kind::sessionPaused); }
    static localNotificationType rest() { return localNotificationType(Kind::rest); }
    static localNotificationType restEndingSoon() { return localNotificationType(Kind::restEndingSoon); }
    static localNotificationType restEnded() { return localNotificationType(Kind::restEnded); }
    // An app was hidden because it is on the block list; `appName` is what the notification names.
    static localNotificationType appBlock(QString appName)
    {
        localNotificationType type(Kind::appBlock);
        type.m_appName = std::move(appName);
        return type;
    }

    Kind kind() const { return m_kind; }
    // The hidden app's name for `appBlock`; empty for the other kinds.
    const QString& appName() const { return m_appName; }
    // The request identifier of the kind.
    QString id() const;

    friend bool operator==(const localNotificationType&, const localNotificationType&) = default;

private:
    explicit localNotificationType(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    QString m_appName;
};

} // namespace kairu
