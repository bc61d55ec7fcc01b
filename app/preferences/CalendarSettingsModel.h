#pragma once

#include "app/calendar/CalendarSourceGroups.h"
#include "app/calendar/types/UserCalendar.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace kairu {

class AppState;
class CalendarManager;
class Instrumentable;
class ProjectServicable;
class SessionTaskRepositable;

// The Calendar settings page without its widgets: access to the calendars, the two switches that turn them on
// (sessions written into the app's own calendar, the user's events beside sessions), the shown calendars,
// the default calendar and block length. Every choice is a preference of the app state; every calendar
// operation is the gateway's. GUI thread.
class CalendarSettingsModel : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        CalendarManager& calendarManager;
        AppState& appState;
        // The background repository: every session is read on the store's worker, never on the GUI thread.
        SessionTaskRepositable& sessions;
        // Resolves each session's category, as the session query service does.
        const ProjectServicable& projects;
        Instrumentable& instr;
    };

    explicit CalendarSettingsModel(Services services, QObject* parent = nullptr);
    ~CalendarSettingsModel() override;

    // The lengths the default-duration picker offers, in minutes: 5 to 60 in steps of 5.
    static QList<int> durationChoices();
    // What the default-calendar row shows when there is no default calendar.
    static QString noDefaultCalendarTitle() { return QStringLiteral("\u2014"); }
    // The page's account groups: titles greatest code point first, so lower-case titles come before
    // upper-case ones; calendars in the gateway's order.
    static QList<CalendarSourceGroup>
    sourceGroupsDescending(const QMap<QString, QList<UserCalendar>>& bySource);

    CalendarManager& calendarManager() const { return m_services.calendarManager; }
    AppState& appState() const { return m_services.appState; }

    // Re-reads the status, so a folder changed while the app ran shows at once.
    void refreshStatus();
    bool hasFullCalendarAccess() const;

    // True once the calendars may be read. Without a folder the user is asked for one, and a refusal shows
    // the permission alert; with an unreadable folder the chooser opens for another and the answer is false.
    QFuture<bool> askForFullAccess();

    // The session switch's setter: off at once; on only after access, an account for the own calendar, and
    // every focus session handed to the gateway. A later change of the switch supersedes one still running.
    void setSyncSessionEventOnUserCalendar(bool enabled);
    // The display switch's setter; switching on without access asks for it first. A later change supersedes
    // one still asking.
    void setShowUserCalendar(bool enabled);

    // A calendar the user never switched is shown.
    bool isCalendarShown(const QString& calendarIdentifier) const;
    // Stores the flag under the identifier, adding the entry when missing.
    void setCalendarShown(const QString& calendarIdentifier, bool shown);
    // Hides every calendar that has an entry now, one write each.
    void hideAll();

    // The user's calendars by account, the page's order.
    QList<CalendarSourceGroup> sourceGroups() const;
    std::optional<UserCalendar> defaultCalendar() const;
    // The default calendar's title as the store has it, or the em dash.
    QString defaultCalendarTitle() const;
    void chooseDefaultCalendar(const UserCalendar& calendar);

    // While the shown-calendars list is on screen the visibility map follows the store: rebuilt at once and
    // after every change the gateway announces, for as long as the returned subscription lives.
    [[nodiscard]] std::unique_ptr<QObject> followStore();

private:
    // Ends a running session-switch task: its answers find it superseded.
    quint64 supersedeSessionTask() { return ++m_sessionRun; }
    void writeEverySession(quint64 run);

    Services m_services;
    // The change of each switch whose task may still write; an older task ends without a trace.
    quint64 m_sessionRun = 0;
    quint64 m_displayRun = 0;
};

} // namespace kairu
