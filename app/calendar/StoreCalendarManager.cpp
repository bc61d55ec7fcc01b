/*
 * Connects the app to the user's calendar folder through one `CalendarStore`: it reads the shown
 * events and gives each focus session an event in the app's own calendar. Store operations answer
 * through futures whose continuations are tied to this object, so they run on its thread and are
 * dropped once it is gone. The own calendar is cached in `m_iCloudCalendar`, and
 * `getIcloudCalendar` checks that cache against the store before handing it out. A full re-sync
 * passes through `runResync`, `writeResyncInto` and `writeResync`, which compare their run number
 * with `m_resyncRun` so that a superseded run stops writing.
 */
#include "app/calendar/StoreCalendarManager.h"

#include "app/calendar/CalendarFolderChooser.h"
#include "app/calendar/CalendarLookup.h"
#include "app/calendar/SessionEventNotes.h"
#include "app/design/ErrorReporting.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/main/types/SheetType.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/UndoRegistrable.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <chrono>

Q_LOGGING_CATEGORY(lcCalendar, "kairu.calendar")

namespace kairu {

namespace {

constexpr std::chrono::milliseconds changeQuietPeriod{50};
// A session's event is sought this many seconds around the session.
constexpr qint64 sessionWindowSlack = 120;
// Joined with the session id to form the event's uid: session "42" becomes "kairu-session-42".
// Events already in users' calendars carry it, so with another prefix the lookup by uid would no
// longer find them.
const QString sessionUidPrefix = QStringLiteral("kairu-session-");
// How long one turn of the event loop hands session events to the store during a re-sync. Bounded by time
// rather than by count: a write's cost varies with the machine's load, and a fixed count of them sometimes
// held the GUI thread for more than a frame.
constexpr qint64 resyncSliceNs = 2'000'000;

// Breaks and pauses get no event.
bool isFocusSession(const SessionTaskViewStruct& task)
{
    // Tested by exclusion, so a session type added later gets calendar events unless it is named
    // here.
    return task.type != SessionTaskType::pause && task.type != SessionTaskType::rest;
}

int focusSessionCount(const QList<SessionTaskViewStruct>& sessions)
{
    return int(std::count_if(sessions.begin(), sessions.end(), isFocusSession));
}

// Own calendars a re-sync removes before it writes: more than one is left over from a fault.
constexpr int maxOwnCalendarRemovals = 4;

} // namespace

// `defaults` is copied into `m_defaults` and then moved into the store. Members are initialised in
// the order of their declaration, so `m_defaults` has to be declared before `m_store`, or it would
// end up null.
StoreCalendarManager::StoreCalendarManager(AppState& appState, std::shared_ptr<UserDefaults> defaults,
                                           const Clock& clock, Scheduler& scheduler,
                                           std::shared_ptr<CalendarFolderChooser> chooser,
                                           UndoRegistrable& undo, ToastManagable& toasts, QObject* parent)
    : CalendarManager(parent), m_appState(appState), m_defaults(defaults), m_clock(clock),
      m_scheduler(scheduler), m_chooser(std::move(chooser)), m_undo(undo), m_toasts(toasts),
      m_store(std::make_unique<CalendarStore>(std::move(defaults), clock)),
      m_changes(scheduler, changeQuietPeriod, [this](bool) { storeChanged(); })
{
    // Set before the own calendar is looked up, because that lookup starts from the default
    // calendar, which `getDefaultCalendar` withholds without full access.
    setAuthorizationStatus(m_store->status());
    m_iCloudCalendar = getKairuIcloudCalendarInstance(*m_store, getDefaultCalendar());
    connect(m_store.get(), &CalendarStore::changed, this, [this] { m_changes.send(true); });
    // Access granted again ends the refusal the user was told about, whether or not anything asked since.
    connect(&m_appState, &AppState::showUserCalendarChanged, this,
            &StoreCalendarManager::forgetToldRefusalWhenIntegrated);
}

StoreCalendarManager::~StoreCalendarManager() = default;

void StoreCalendarManager::storeChanged()
{
    invalidateShownCalendars();
    setAuthorizationStatus(m_store->status());
    forgetToldRefusalWhenIntegrated();
}

void StoreCalendarManager::report(const CalendarStoreError& error)
{
    handleErrorToToast(error, m_toasts);
}

void StoreCalendarManager::invalidateCalendarAuthorizationStatus()
{
    setAuthorizationStatus(m_store->status());
    forgetToldRefusalWhenIntegrated();
}

// Needs both the user's setting and the store's access. It asks the store directly instead of
// relying on the status last passed to `setAuthorizationStatus`, and unlike `isCalendarIntegrated`
// it has no side effects.
bool StoreCalendarManager::integrated() const
{
    return m_appState.showUserCalendar() && m_store->status() == CalendarAuthorizationStatus::fullAccess;
}

// Clearing the flag lets the next loss of access raise the alert again. While access is still
// missing the flag stays, so calling this at any time cannot repeat an alert.
void StoreCalendarManager::forgetToldRefusalWhenIntegrated()
{
    if (integrated())
        m_refusalTold = false;
}

// More than a query: the first refusal also schedules the permission alert. Later calls just
// return false until access has been seen again, here or in `forgetToldRefusalWhenIntegrated`.
// Code that only wants to know should call `integrated`.
bool StoreCalendarManager::isCalendarIntegrated()
{
    if (integrated()) {
        m_refusalTold = false;
        return true;
    }
    // Once per refusal: every view that reaches the calendar asks, and the user knows already.
    if (m_refusalTold)
        return false;
    m_refusalTold = true;
    // After the caller is done with what it was doing.
    m_permissionAlert = m_scheduler.after(std::chrono::milliseconds(0), [this] {
        m_appState.displayAlert(AlertType::giveKairuPermissionToAccessCalendar());
    });
    return false;
}

// The status is read afresh first, so access gained since the last check answers true at once
// without opening the folder chooser. Otherwise the future carries the outcome of the choice.
QFuture<bool> StoreCalendarManager::requestAccess()
{
    invalidateCalendarAuthorizationStatus();
    if (authorizationStatus() == CalendarAuthorizationStatus::fullAccess)
        return QtFuture::makeReadyFuture(true);
    return chooseFolder();
}

void StoreCalendarManager::openOSSettingCalendarPage()
{
    // The folder is the permission here: choosing another one is the settings page.
    chooseFolder();
}

// Gives false both when the user cancels and when the folder cannot be used; the reason goes to
// the log only. In either case the stored folder and the open store stay as they were.
QFuture<bool> StoreCalendarManager::chooseFolder()
{
    const QString proposal = CalendarStore::proposedFolder();
    return m_chooser->chooseFolder(proposal).then(this, [this, proposal](const std::optional<QUrl>& answer) {
        const tl::expected<QString, QString> folder = takeFolder(answer, proposal);
        if (!folder) {
            qCWarning(lcCalendar).noquote() << folder.error();
            return false;
        }
        // Saved under the store's own key before the reload, which would otherwise work from the
        // earlier choice. The shown calendars are worked out after it, since they depend on what
        // the store now holds.
        m_defaults->setString(CalendarStore::folderKey(), *folder);
        m_store->reload();
        invalidateShownCalendars();
        forgetToldRefusalWhenIntegrated();
        return true;
    });
}

// Turns the chooser's answer into a clean local path or an error text. A missing folder is created
// only when it is the one proposed; any other path must already be a folder. Both sides are
// cleaned before they are compared, so "/a/b/" still matches "/a/b".
tl::expected<QString, QString> StoreCalendarManager::takeFolder(const std::optional<QUrl>& answer,
                                                                const QString& proposal)
{
    if (!answer)
        return tl::unexpected(QStringLiteral("Error"));
    if (!answer->isLocalFile())
        return tl::unexpected(
            QStringLiteral("The calendar folder must be a local folder: %1").arg(answer->toDisplayString()));
    const QString path = QDir::cleanPath(answer->toLocalFile());
    const QFileInfo info(path);
    if (path == QDir::cleanPath(proposal) && !info.exists() && !QDir().mkpath(path))
        return tl::unexpected(QStringLiteral("The calendar folder could not be made: %1").arg(path));
    // Asked through a new `QFileInfo`, because `info` may have cached that the path did not exist
    // before `mkpath` made it.
    if (!QFileInfo(path).isDir())
        return tl::unexpected(QStringLiteral("The calendar folder is not a folder: %1").arg(path));
    return path;
}

QList<UserCalendar> StoreCalendarManager::allCalendars() const
{
    if (!hasFullCalendarAccess())
        return {};
    return calendarlookup::userCalendars(m_store->calendars(), calendarName());
}

QList<UserCalendar> StoreCalendarManager::allShownCalendars() const
{
    const QMap<QString, bool>& shown = m_appState.shownCalendarIdentifiers();
    QList<UserCalendar> calendars = allCalendars();
    // A calendar without an entry in the map counts as hidden, so a newly arrived one stays out of
    // the events until the map says true for it.
    calendars.removeIf([&](const UserCalendar& c) { return !shown.value(c.calendarIdentifier, false); });
    return calendars;
}

void StoreCalendarManager::invalidateShownCalendars()
{
    m_appState.setShownCalendarIdentifiers(
        calendarlookup::visibility(allCalendars(), m_appState.shownCalendarIdentifiers()));
}

QMap<QString, QList<UserCalendar>>
StoreCalendarManager::getAllCalendarsGroupedBySource(bool userModifiableOnly) const
{
    return calendarlookup::groupedBySource(allCalendars(), m_store->sources(), userModifiableOnly);
}

std::optional<UserCalendar> StoreCalendarManager::getDefaultCalendar() const
{
    if (!hasFullCalendarAccess())
        return std::nullopt;
    return calendarlookup::defaultCalendar(allCalendars(), m_appState.defaultCalendarIdentifier(),
                                           calendarName());
}

bool StoreCalendarManager::hasAtLeastOneiCloud() const
{
    return calendarlookup::hasCloudSource(m_store->sources());
}

// Returns the cached own calendar while the store still knows its identifier, else searches again
// and caches the find. Having none is a normal answer: nothing is created here, that is left to
// `getOrCreateiCloudCalendarIfNotExists`.
std::optional<UserCalendar> StoreCalendarManager::getIcloudCalendar()
{
    // A cached calendar whose folder has gone is looked up again rather than written to.
    if (m_iCloudCalendar && m_store->calendar(m_iCloudCalendar->calendarIdentifier))
        return m_iCloudCalendar;
    m_iCloudCalendar.reset();
    if (auto found = getKairuIcloudCalendarInstance(*m_store, getDefaultCalendar()))
        m_iCloudCalendar = std::move(found);
    return m_iCloudCalendar;
}

// The bare search, without the cache. It takes the store as an argument and changes nothing; code
// about to write should go through `getIcloudCalendar`.
std::optional<UserCalendar>
StoreCalendarManager::getKairuIcloudCalendarInstance(const CalendarStore& store,
                                                     const std::optional<UserCalendar>& defaultCalendar)
{
    return calendarlookup::ownCalendar(
        store.calendars(), store.sources(), defaultCalendar,
        [&store](const QString& source) { return store.allowsNewCalendars(source); }, calendarName());
}

std::optional<StoreSource>
StoreCalendarManager::getUserIcloudCalendarInstance(const CalendarStore& store,
                                                    const std::optional<UserCalendar>& defaultCalendar)
{
    return calendarlookup::userSource(store.sources(), defaultCalendar, [&store](const QString& source) {
        return store.allowsNewCalendars(source);
    });
}

QList<CalendarEvent> StoreCalendarManager::getEKCalendarEvents(const QDateTime& from, const QDateTime& to)
{
    const QList<UserCalendar> shown = allShownCalendars();
    // With no calendar shown the answer is empty at once, so the store is never sent a predicate
    // without calendars, which need not mean "none" to it.
    if (shown.isEmpty())
        return {};
    EventPredicate predicate{from, to, {}};
    predicate.calendarIdentifiers.reserve(shown.size());
    for (const UserCalendar& calendar : shown)
        predicate.calendarIdentifiers.append(calendar.calendarIdentifier);
    return m_store->events(predicate);
}

// Pairs each event with its calendar to make the app's records. The result can be shorter than the
// store's list: an event is left out when its calendar is not among the store's calendars or when
// `toEventCalendarDomain` gives nothing for it.
QList<EventCalendarDomain> StoreCalendarManager::getCalendarEvents(const QDateTime& from, const QDateTime& to)
{
    if (!hasFullCalendarAccess())
        return {};
    const QList<CalendarEvent> events = getEKCalendarEvents(from, to);
    if (events.isEmpty())
        return {};
    // Indexed once by identifier, so that a long range of events does not search the calendar list
    // again for each of them.
    QHash<QString, UserCalendar> calendars;
    for (const UserCalendar& calendar : m_store->calendars())
        calendars.insert(calendar.calendarIdentifier, calendar);
    QList<EventCalendarDomain> records;
    records.reserve(events.size());
    for (const CalendarEvent& event : events) {
        const auto calendar = calendars.constFind(event.calendarIdentifier);
        if (calendar == calendars.cend())
            continue;
        if (auto record = toEventCalendarDomain(event, *calendar))
            records.append(std::move(*record));
    }
    return records;
}

std::optional<CalendarEvent> StoreCalendarManager::getEKEventById(const QString& eventIdentifier) const
{
    if (!hasFullCalendarAccess())
        return std::nullopt;
    return m_store->event(eventIdentifier);
}

// Passes on only success or failure. The `RemovedItem` needed to restore the event is dropped
// here, so a deletion the user may take back has to go through `deleteUserCalendarEventUndoable`.
QFuture<tl::expected<void, CalendarStoreError>>
StoreCalendarManager::deleteUserCalendarEvent(const CalendarEvent& event, CalendarSpan span)
{
    return m_store->remove(event, span)
        .then(this,
              [](const tl::expected<RemovedItem, CalendarStoreError>& removed)
                  -> tl::expected<void, CalendarStoreError> {
                  if (!removed)
                      return tl::unexpected(removed.error());
                  return {};
              });
}

QString StoreCalendarManager::sessionEventUid(const QString& sessionId)
{
    return sessionUidPrefix + sessionId;
}

// Uses the given calendar, or else the default one. When there is neither, the event goes to the
// store without a calendar set, and the store's answer is what the caller gets.
QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
StoreCalendarManager::addCalendarEvent(const SessionTaskCalendarSchema& task,
                                       const std::optional<UserCalendar>& cal)
{
    CalendarEvent event;
    if (const std::optional<UserCalendar> target = cal ? cal : getDefaultCalendar())
        event.calendarIdentifier = target->calendarIdentifier;
    return m_store->save(task.toOptional().appliedTo(event), CalendarSpan::thisEvent);
}

// Naming no calendar, or the one the event is in, edits it where it is. Any other calendar gives
// an error in a finished future, and nothing is saved.
QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
StoreCalendarManager::editCalendarEvent(const CalendarEvent& event,
                                        const SessionTaskCalendarSchemaOptional& task,
                                        const std::optional<UserCalendar>& cal)
{
    if (cal && cal->calendarIdentifier != event.calendarIdentifier)
        return QtFuture::makeReadyFuture(tl::expected<CalendarEvent, CalendarStoreError>(
            tl::unexpected(CalendarStoreError{QStringLiteral("An event cannot move to another calendar.")})));
    return m_store->save(task.appliedTo(event), CalendarSpan::thisEvent);
}

// An empty optional means that this kind of session gets no event, which is not a failure. The
// event is built from nothing and no earlier one is looked for, so callers must first rule out an
// existing event or, as the re-sync does, start from a new or emptied calendar.
std::optional<QFuture<tl::expected<CalendarEvent, CalendarStoreError>>>
StoreCalendarManager::writeSessionEvent(const SessionTaskViewStruct& task, const UserCalendar& cal)
{
    if (!isFocusSession(task))
        return std::nullopt;
    CalendarEvent event;
    event.calendarIdentifier = cal.calendarIdentifier;
    event.uid = sessionEventUid(task.id);
    return m_store->save(sessionEventContent(task, event), CalendarSpan::thisEvent);
}

CalendarEvent StoreCalendarManager::sessionEventContent(const SessionTaskViewStruct& task,
                                                        CalendarEvent event)
{
    // What the session says; everything else another program put on the event (alarms, a link, its
    // calendar) stays.
    const SessionTaskCalendarSchema schema{
        task.displayedName(), task.startDate, task.endDate, sessionEventNotes(task), false,
        std::nullopt,         std::nullopt};
    event = schema.toOptional().appliedTo(event);
    // A second mark beside the uid. An event that was found by its title is not given the session
    // uid here, so this id is what lets `markedSessionEvent` find it next time.
    event.sessionId = task.id;
    return event;
}

// The event keeps the calendar it was found in, even when that is not the own one. A failed save
// is shown to the user as a toast, and nothing is tried again.
void StoreCalendarManager::writeSessionEventInPlace(const SessionTaskViewStruct& task,
                                                    const CalendarEvent& event)
{
    m_store->save(sessionEventContent(task, event), CalendarSpan::thisEvent)
        .then(this, [this](const tl::expected<CalendarEvent, CalendarStoreError>& done) {
            if (!done)
                report(done.error());
        });
}

// `cal` matters only when the own calendar holds no event for the session yet. Breaks and pauses
// pass through both steps without anything being written.
void StoreCalendarManager::addCalendarEventWithSessionTask(const SessionTaskViewStruct& task,
                                                           const UserCalendar& cal)
{
    // A session has one event: written again (the event log applying an add twice), it changes that one.
    if (isFocusSession(task))
        if (const std::optional<CalendarEvent> mine = ownSessionEvent(task)) {
            writeSessionEventInPlace(task, *mine);
            return;
        }
    if (auto write = writeSessionEvent(task, cal))
        write->then(this, [this](const tl::expected<CalendarEvent, CalendarStoreError>& done) {
            if (!done)
                report(done.error());
        });
}

void StoreCalendarManager::initSessionEventsCalendar(const QList<SessionTaskViewStruct>& sessions)
{
    // Goes up before the work is scheduled, because the re-sync ends by displaying its result as
    // another alert.
    m_appState.displayAlert(AlertType::appleCalendarSyncing());
    executeSyncingSessionEventsToCalendar(sessions);
}

// The list is copied into the timer's callback, so the run writes the sessions as they were when
// it was asked for. If run 4 begins while run 3 waits for the store to remove a calendar, run 3
// finds 3 != 4 when the answer comes and leaves the rest to run 4.
void StoreCalendarManager::executeSyncingSessionEventsToCalendar(const QList<SessionTaskViewStruct>& sessions)
{
    // A newer re-sync takes over: an older one still writing stops at its next slice.
    const quint64 run = ++m_resyncRun;
    m_resync =
        m_scheduler.after(std::chrono::seconds(1), [this, sessions, run] { runResync(sessions, run, 0); });
}

QFuture<tl::expected<void, CalendarStoreError>> StoreCalendarManager::deleteKairuIcloudCalendar()
{
    // Looked up when nothing is cached yet, so a re-sync never leaves an old own calendar beside the new one.
    const std::optional<UserCalendar> own = getIcloudCalendar();
    // Forgotten whether or not the removal then succeeds. The next `getIcloudCalendar` has to
    // search the store, which is how `runResync` learns that an own calendar is still there.
    m_iCloudCalendar.reset();
    if (!own)
        return QtFuture::makeReadyFuture(tl::expected<void, CalendarStoreError>());
    return m_store->removeCalendar(*own);
}

// Gives the existing own calendar, a new one made in the source picked by
// `getUserIcloudCalendarInstance`, or an error when no source takes one. A new calendar is not
// cached here; the next `getIcloudCalendar` has to find it in the store.
QFuture<tl::expected<UserCalendar, CalendarStoreError>>
StoreCalendarManager::getOrCreateiCloudCalendarIfNotExists()
{
    using Result = tl::expected<UserCalendar, CalendarStoreError>;
    // Looked up, not only the cache: a second own calendar would show every session twice.
    if (const std::optional<UserCalendar> own = getIcloudCalendar())
        return QtFuture::makeReadyFuture(Result(*own));
    const std::optional<StoreSource> source = getUserIcloudCalendarInstance(*m_store, getDefaultCalendar());
    if (!source)
        return QtFuture::makeReadyFuture(Result(
            tl::unexpected(CalendarStoreError{QStringLiteral("No account takes the Kairu calendar.")})));
    StoreCalendar made;
    made.title = calendarName();
    made.sourceIdentifier = source->sourceIdentifier;
    return m_store->saveCalendar(made).then(this, [](Result saved) {
        if (saved)
            qCInfo(lcCalendar, "success saving it");
        return saved;
    });
}

// Removes own calendars one at a time by calling itself until none is left, a removal fails or the
// limit is reached. With six of them, the calls with `removals` 0 to 4 delete one each and the
// sixth is emptied and reused. The run number is compared after each wait, as a newer re-sync may
// have begun meanwhile.
void StoreCalendarManager::runResync(const QList<SessionTaskViewStruct>& sessions, quint64 run, int removals)
{
    deleteKairuIcloudCalendar().then(this, [this, sessions, run,
                                            removals](const tl::expected<void, CalendarStoreError>& removed) {
        if (run != m_resyncRun)
            return;
        const std::optional<UserCalendar> left = getIcloudCalendar();
        if (!left) {
            writeResyncInto(sessions, run);
            return;
        }
        // Another own calendar from an earlier run goes too, so that one is left.
        if (removed && removals < maxOwnCalendarRemovals) {
            runResync(sessions, run, removals + 1);
            return;
        }
        // It stays (another program's file in its folder, a disk that refuses): emptied, it is the
        // calendar the sessions go to; a calendar beside it would show every session twice.
        if (!removed)
            qCWarning(lcCalendar).noquote() << removed.error().localizedDescription();
        // A failed removal is only logged above, because emptying the calendar can still let the
        // re-sync succeed. If emptying fails as well, the run stops before any session is written.
        m_store->emptyCalendar(*left).then(
            this, [this, sessions, run, left](const tl::expected<QStringList, CalendarStoreError>& emptied) {
                if (run != m_resyncRun)
                    return;
                if (!emptied) {
                    resyncStopped(emptied.error(), sessions);
                    return;
                }
                // Another program's files, or ones not read whole, stay as they are: reported, not removed.
                for (const QString& file : *emptied)
                    qCWarning(lcCalendar).noquote() << "left in the Kairu calendar as it is:" << file;
                // Set again after the wait, so that `writeResyncInto` is given this emptied
                // calendar, as long as the store still has it, instead of searching for one or
                // making another beside it.
                m_iCloudCalendar = left;
                writeResyncInto(sessions, run, *emptied);
            });
    });
}

void StoreCalendarManager::writeResyncInto(const QList<SessionTaskViewStruct>& sessions, quint64 run,
                                           const QStringList& kept)
{
    getOrCreateiCloudCalendarIfNotExists().then(
        this, [this, sessions, run, kept](const tl::expected<UserCalendar, CalendarStoreError>& calendar) {
            if (run != m_resyncRun)
                return;
            if (!calendar) {
                resyncStopped(calendar.error(), sessions);
                return;
            }
            // An upper bound: the list also holds breaks and pauses, for which no write follows.
            m_store->expectWrites(sessions.size());
            // Shared because the queued turns and the answers to the writes come after this
            // function has returned, and all of them must count in the same record.
            writeResync(
                std::make_shared<ResyncWrites>(ResyncWrites{sessions, *calendar, run, 0, 0, 0, false, kept}));
        });
}

// Hands over sessions for about 2 ms, then queues itself for the rest. If a write takes 3 ms to
// hand over, a turn does one; at 0.1 ms it does about twenty. The run number is checked at the
// start of each turn, so a superseded run writes nothing further.
void StoreCalendarManager::writeResync(const std::shared_ptr<ResyncWrites>& resync)
{
    if (resync->run != m_resyncRun)
        return;
    QElapsedTimer slice;
    slice.start();
    // At least one session per turn, so the re-sync moves on however slow a write is.
    const qsizetype first = resync->next;
    while (resync->next < resync->sessions.size() &&
           (resync->next == first || slice.nsecsElapsed() < resyncSliceNs)) {
        // `next` moves on before the result is looked at, so a break or pause is passed over
        // instead of being met again on every turn.
        auto write = writeSessionEvent(resync->sessions.at(resync->next++), resync->calendar);
        if (!write)
            continue;
        // Counted before the continuation is attached, so the count cannot drop below zero however
        // soon the answer arrives.
        ++resync->unanswered;
        write->then(this, [this, resync](const tl::expected<CalendarEvent, CalendarStoreError>& written) {
            --resync->unanswered;
            if (!written) {
                qCWarning(lcCalendar).noquote() << written.error().localizedDescription();
                ++resync->failed;
            }
            finishResyncWhenAnswered(*resync);
        });
    }
    if (resync->next < resync->sessions.size()) {
        // The rest on a later turn, after whatever else the GUI thread has to do.
        QMetaObject::invokeMethod(
            this, [this, resync] { writeResync(resync); }, Qt::QueuedConnection);
        return;
    }
    resync->allHandedOver = true;
    // Needed besides the call in each answer: when the list is empty, holds only breaks, or has
    // all its answers in already, no later answer would come to end the re-sync.
    finishResyncWhenAnswered(*resync);
}

// Both conditions matter. Between two turns the answers can catch up and bring `unanswered` to 0
// while sessions are still waiting, and without `allHandedOver` the result would be announced too
// early.
void StoreCalendarManager::finishResyncWhenAnswered(const ResyncWrites& resync)
{
    if (resync.allHandedOver && resync.unanswered == 0)
        resyncDone(resync.failed, resync.kept);
}

// Ends a re-sync that failed before its first write, so every focus session counts as failed. The
// count is at least 1, because a list of breaks alone would give 0, which `resyncDone` takes for
// success.
void StoreCalendarManager::resyncStopped(const CalendarStoreError& error,
                                         const QList<SessionTaskViewStruct>& sessions)
{
    qCWarning(lcCalendar).noquote() << error.localizedDescription();
    resyncDone(std::max(focusSessionCount(sessions), 1));
}

// Failed writes outrank files left in place: with 2 failures and 3 kept files the alert speaks of
// the 2. Kept files are mentioned only when every write succeeded, and the success alert needs
// both to be absent.
void StoreCalendarManager::resyncDone(int failed, const QStringList& kept)
{
    if (failed == 0 && !kept.isEmpty()) {
        m_appState.displayAlert(AlertType::genericError(LocalizedKey{
            QStringLiteral("$apple_calendar_sync_kept_files %@"), {QString::number(kept.size())}}));
        return;
    }
    if (failed == 0) {
        m_appState.displayAlert(AlertType::appleCalendarSyncSuccess());
        return;
    }
    m_appState.displayAlert(AlertType::genericError(
        LocalizedKey{QStringLiteral("$apple_calendar_sync_failed %@"), {QString::number(failed)}}));
}

// Searches the own calendar alone, whatever calendars the user shows. The result is not limited to
// marked events, so callers have to check whose each one is.
QList<CalendarEvent> StoreCalendarManager::getSessionEvents(const QDateTime& from, const QDateTime& to)
{
    const std::optional<UserCalendar> own = getIcloudCalendar();
    if (!own)
        return {};
    return m_store->events(EventPredicate{from, to, {own->calendarIdentifier}});
}

std::optional<CalendarEvent> StoreCalendarManager::ownSessionEvent(const SessionTaskViewStruct& task)
{
    const std::optional<UserCalendar> own = getIcloudCalendar();
    // A session without an id would be sought under the bare prefix, a uid that every other
    // session without an id would share.
    if (task.id.isEmpty() || !own)
        return std::nullopt;
    return m_store->eventWithUid(own->calendarIdentifier, sessionEventUid(task.id));
}

std::optional<CalendarEvent> StoreCalendarManager::markedSessionEvent(const SessionTaskViewStruct& task)
{
    if (std::optional<CalendarEvent> mine = ownSessionEvent(task))
        return mine;
    if (task.id.isEmpty())
        return std::nullopt;
    const std::optional<UserCalendar> own = getIcloudCalendar();
    // Searched in two passes: matches in the own calendar first, then the ones elsewhere. Without
    // an own calendar the first pass finds nothing and the second considers them all. Entries with
    // an occurrence identifier are skipped in both.
    const QList<CalendarEvent> marked = m_store->eventsMarked(sessionEventUid(task.id), task.id);
    // Where another program moved it: in the own calendar first, else in whichever calendar it went to.
    for (const bool inOwn : {true, false})
        for (const CalendarEvent& event : marked)
            if (event.occurrenceIdentifier.isEmpty() &&
                (own && event.calendarIdentifier == own->calendarIdentifier) == inOwn)
                return event;
    return std::nullopt;
}

// Goes from the surest match to the weakest: the uid in the own calendar, a mark in any calendar,
// and last an equal title near the session's time. For a session from 10:00 to 10:25 that last
// search covers 9:58 to 10:27, and the first fitting event is taken.
std::optional<CalendarEvent> StoreCalendarManager::sessionEvent(const SessionTaskViewStruct& task)
{
    if (std::optional<CalendarEvent> mine = markedSessionEvent(task))
        return mine;
    const QList<CalendarEvent> events = getSessionEvents(task.startDate.addSecs(-sessionWindowSlack),
                                                         task.endDate.addSecs(sessionWindowSlack));
    // Events written before sessions were marked are matched by title; another session's never is.
    const QString title = task.displayedName();
    for (const CalendarEvent& event : events)
        if (!event.title.isEmpty() && event.title == title && event.sessionId.isEmpty() &&
            !event.uid.startsWith(sessionUidPrefix))
            return event;
    return std::nullopt;
}

// Finding no event is not an error, so a session that never had one is passed over in silence. A
// removal made here registers no undo.
void StoreCalendarManager::deleteCalendarEventWithSessionTask(const SessionTaskViewStruct& task)
{
    if (const std::optional<CalendarEvent> event = sessionEvent(task))
        m_store->remove(*event, CalendarSpan::thisEvent)
            .then(this, [this](const tl::expected<RemovedItem, CalendarStoreError>& done) {
                if (!done)
                    report(done.error());
            });
}

void StoreCalendarManager::updateCalendarEventWithSessionTask(const SessionTaskViewStruct& oldTask,
                                                              const SessionTaskViewStruct& newTask)
{
    // The session's one event changes in place, wherever it is; removed and written anew it would come back
    // as a second event when the removal fails, and lose what other programs added to it.
    std::optional<CalendarEvent> event = sessionEvent(oldTask);
    // When the change also gave the session another id, its event may already be marked with the
    // new one. Without this second search a further event would be written beside it.
    if (!event && newTask.id != oldTask.id)
        event = markedSessionEvent(newTask);
    if (event && isFocusSession(newTask)) {
        writeSessionEventInPlace(newTask, *event);
        return;
    }
    // An event gets this far only when the new task is a break or pause, which has none, so the
    // old task's event is removed. Where no event was found, one is written for a focus session,
    // but only into an own calendar that exists already; an update never creates the calendar.
    if (event)
        deleteCalendarEventWithSessionTask(oldTask);
    else if (const std::optional<UserCalendar> own = getIcloudCalendar())
        addCalendarEventWithSessionTask(newTask, *own);
}

// The undo step is registered only after the store has confirmed the removal, so a failed one
// leaves nothing to undo and shows a toast instead. The identifier is copied first because `event`
// is a reference that may be gone by the time the answer comes.
void StoreCalendarManager::deleteUserCalendarEventUndoable(const CalendarEvent& event, CalendarSpan span)
{
    const QString identifier = event.eventIdentifier;
    m_store->remove(event, span)
        .then(this, [this, identifier, span](tl::expected<RemovedItem, CalendarStoreError> removed) {
            if (!removed) {
                report(removed.error());
                return;
            }
            // The undo puts the file back byte for byte, so the event keeps its identifier and the redo finds
            // it.
            QPointer<StoreCalendarManager> self(this);
            // Both closures may be run long after this call, so they hold a `QPointer` and do
            // nothing once the manager has been destroyed.
            m_undo.registerUndo(
                [self, item = *removed] {
                    if (self)
                        self->m_store->restore(item).then(
                            self, [self](const tl::expected<void, CalendarStoreError>& done) {
                                if (!done)
                                    self->report(done.error());
                            });
                },
                [self, identifier, span] {
                    if (!self)
                        return;
                    // The redo looks the event up again, since it may have been changed or deleted
                    // after the undo. If it is gone, the user is told and nothing is removed.
                    const std::optional<CalendarEvent> back = self->m_store->event(identifier);
                    if (!back) {
                        self->report(CalendarStoreError{QStringLiteral("The event no longer exists.")});
                        return;
                    }
                    self->m_store->remove(*back, span)
                        .then(self, [self](const tl::expected<RemovedItem, CalendarStoreError>& done) {
                            if (!done)
                                self->report(done.error());
                        });
                });
        });
}

// Deletes the one event the menu was opened on, not a calendar. The event is fetched anew by its
// id, and nothing happens when access or the event has gone in the meantime.
void StoreCalendarManager::deleteCalendar(const CalendarContextMenuModel& model)
{
    if (!hasFullCalendarAccess())
        return;
    const std::optional<CalendarEvent> event = getEKEventById(model.event.id);
    if (!event)
        return;
    // Such an event is deleted straight away, with undo as the way back. For any other an alert is
    // displayed instead, and nothing is deleted in this function.
    if (isNotReccuringOrNotMeeting(*event)) {
        deleteUserCalendarEventUndoable(*event, CalendarSpan::thisEvent);
        return;
    }
    QPointer<StoreCalendarManager> self(this);
    m_appState.displayAlert(AlertType::deleteCalendarEvent(*event, [self] {
        if (self)
            self->m_appState.displayAlert(std::nullopt);
    }));
}

void StoreCalendarManager::showEditCalendarModal(const CalendarEvent& event)
{
    // Deferred through the scheduler, so the sheet does not open inside the caller's own handling.
    // The event is captured by value because the caller's reference need not last until then.
    m_editSheet = m_scheduler.after(std::chrono::milliseconds(0), [this, event] {
        m_appState.navigateToSheet(SheetType::editCalendar(event));
    });
}

// Without a range the sheet proposes an hour from now, such as 14:10 to 15:10. Without calendar
// access no sheet opens, and `isCalendarIntegrated` may schedule the permission alert instead.
void StoreCalendarManager::showAddCalendarModal(const std::optional<StartAndEndDate>& dateRange)
{
    const QDateTime start = dateRange ? dateRange->startDate : m_clock.now();
    const QDateTime end = dateRange ? dateRange->endDate : start.addSecs(3600);
    if (isCalendarIntegrated())
        m_appState.navigateToSheet(SheetType::addCalendar(StartAndEndDate{start, end}));
}

} // namespace kairu
