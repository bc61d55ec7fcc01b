#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The kinds of local notification the app posts, each with its fixed request identifier, texts, category
// and sound.
class localNotificationType
{
public:
    // In this order: the case index decides equality and hashing before the payload.
    enum class Kind {
        appBlock,
        windowTracker,
        session,
        sessionEndingSoon,
        sessionEnded,
        sessionPaused,
        rest,
        restEndingSoon,
        restEnded
    };

    // An app was hidden because it is on the block list; `appName` is what the notification names.
    static localNotificationType appBlock(QString appName);
    // The window tracker recognised `keyword` in the front window and suggests a session.
    static localNotificationType windowTracker(QString intention, QString projectName, QString keyword);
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

    // The seven kinds without payload, which the timer schedules: session, sessionEndingSoon, sessionEnded,
    // sessionPaused, rest, restEndingSoon, restEnded.
    static const QList<localNotificationType>& timerNotifications();

    Kind kind() const { return m_kind; }
    // The hidden app's name for `appBlock`; empty for the other kinds.
    const QString& appName() const { return m_first; }

    // The request identifier of the kind.
    QString id() const;
    QString title() const;
    // Seconds are whole seconds: the overrun minutes are counted from them, truncated.
    QString body(const QString& taskName, const QString& projectName, qint64 secondInterval,
                 qint64 relativeSecondElapsed) const;
    // The identifier of the category whose buttons the notification shows; none: no buttons.
    std::optional<QString> category() const;
    // The shipped sound file; none: silent.
    std::optional<QString> sound() const;

    friend bool operator==(const localNotificationType&, const localNotificationType&) = default;
    friend size_t qHash(const localNotificationType& type, size_t seed = 0)
    {
        return qHashMulti(seed, int(type.m_kind), type.m_first, type.m_second, type.m_third);
    }

private:
    explicit localNotificationType(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    // appBlock: the app's name; windowTracker: the intention, the category's name, the keyword.
    QString m_first;
    QString m_second;
    QString m_third;
};

// "Category: intention", or the category's name alone when the intention is empty.
QString sessionLabel(const QString& intention, const QString& projectName);

} // namespace kairu
