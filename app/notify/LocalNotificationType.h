#pragma once

#include <QString>

namespace kairu {

// The kinds of local notification the timer posts. The kinds that carry a payload (app block, window
// tracker) join when the notification service is built.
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
        restEnded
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

    Kind kind() const { return m_kind; }
    // The request identifier of the kind.
    QString id() const;

    friend bool operator==(const localNotificationType&, const localNotificationType&) = default;

private:
    explicit localNotificationType(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};

} // namespace kairu
