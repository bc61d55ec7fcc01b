#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QTimeZone>
#include <QVariantMap>
#include <functional>

namespace kairu {

class AppState;
class AuthManager;
class Clock;
class Instrumentable;

// The onboarding's daily-reminder step: a time of day and the weekdays it fires on (index 0 is Sunday, as
// the stored reminders count). The primary button writes them into every stored reminder, or adds one when
// none is stored; "Skip" writes nothing. Either way one "OnboardingDailyReminderPrompt" and `onNext`.
class OnboardingReminderModel : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        AppState& appState;
        const AuthManager& auth;
        Instrumentable& instr;
        const Clock& clock;
        QTimeZone timeZone = QTimeZone::systemTimeZone();
    };

    static constexpr int initialHour = 10;
    static constexpr int initialMinute = 0;
    static constexpr int fallbackHour = 8;

    OnboardingReminderModel(Services services, bool isPageAfterOnboarding, std::function<void()> onNext,
                            QObject* parent = nullptr);

    int selectedHour() const { return m_hour; }
    int selectedMinute() const { return m_minute; }
    const QList<bool>& selectedWeekdays() const { return m_weekdays; }
    const QDateTime& selectedTime() const { return m_time; }
    bool isPageAfterOnboarding() const { return m_isPageAfterOnboarding; }
    // "Next" inside the survey, "Finish" after it.
    QString primaryLabel() const;

    // The picker's new time; its hour and minute in the step's time zone are kept.
    void setSelectedTime(const QDateTime& time);
    void toggleWeekday(int index);

    void primary();
    void skip();

    // The reminder's date: the selected time on the current day, the next existing time where a clock change
    // skips it.
    QDateTime reminderDate() const;
    // The short weekday names of `locale`, Sunday first.
    static QStringList shortWeekdaySymbols(const QLocale& locale = QLocale());
    // `time` of day on `day`, moved on to the end of the gap where a clock change skips it.
    static QDateTime nextExistingTime(QDate day, QTime time, const QTimeZone& zone);

Q_SIGNALS:
    void changed();

private:
    void trackWithLoggedIn(const QVariantMap& properties);

    Services m_services;
    bool m_isPageAfterOnboarding;
    std::function<void()> m_onNext;
    int m_hour = initialHour;
    int m_minute = initialMinute;
    QList<bool> m_weekdays{false, true, true, true, true, true, false};
    QDateTime m_time;
};

} // namespace kairu
