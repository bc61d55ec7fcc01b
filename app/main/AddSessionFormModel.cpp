/*
 * Runs the form that adds a session or break, or edits a stored one. handleOnAppear fills the
 * fields from the store or from defaults and keeps that state as originalTask; diffing the current
 * fields against it decides whether closing asks first and what an edit sends. handleSubmit
 * settles the interval, refuses pauses outside it, then hands over to submitEdit or submitAdd,
 * whose outcome tells the caller to close or stay open. Store refusals become toasts.
 */
#include "app/main/AddSessionFormModel.h"

#include "app/design/types/ToastManagable.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/NearestSessionRules.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryServiceable.h"
#include "app/sync/types/IdGeneretable.h"
#include "platform/time/Clock.h"

namespace kairu {

namespace {

// Records touching the form's ends by up to this much do not count as overlapping.
constexpr qint64 overlapToleranceSecond = 120;
// A record ending this soon after the form's start still counts as before it.
constexpr qint64 closestSessionSlackSecond = 10;

using UsageInstrumentation::EventName;
using UsageInstrumentation::Source;

// Compares as changed against every real record until the form has loaded one.
SessionTaskStruct unloadedTask()
{
    SessionTaskStruct task;
    task.startDate = QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
    task.endDate = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return task;
}

} // namespace

QString rawValue(EditSessionAlertType type)
{
    switch (type) {
    case EditSessionAlertType::deleteSession:
        return QStringLiteral("deleteSession");
    case EditSessionAlertType::dataHasChanged:
        return QStringLiteral("dataHasChanged");
    }
    return {};
}

std::optional<EditSessionAlertType> editSessionAlertTypeFromRawValue(const QString& raw)
{
    // Searches through rawValue, so both directions share one set of spellings. A new enumerator
    // has to join this list too, or its text yields nullopt.
    for (EditSessionAlertType type :
         {EditSessionAlertType::deleteSession, EditSessionAlertType::dataHasChanged})
        if (rawValue(type) == raw)
            return type;
    return std::nullopt;
}

AddSessionFormModel::AddSessionFormModel(Services services, const QString& editedId, AddSessionFormType type,
                                         std::optional<SessionTaskStruct> initialData,
                                         std::optional<AddSessionFormSource> formSource,
                                         const Project& initialSelectedProject)
    : selectedProject(initialSelectedProject), originalTask(unloadedTask()), m_services(services),
      m_type(type), m_editedId(editedId), m_initialData(std::move(initialData)), m_formSource(formSource),
      m_model(services.clock, services.scheduler)
{
}

AddSessionFormModel::~AddSessionFormModel() = default;

void AddSessionFormModel::handleOnAppear()
{
    if (m_type == AddSessionFormType::edit)
        loadEdit();
    else
        loadAdd();
    installGuard();
}

void AddSessionFormModel::handleOnDisappear()
{
    // The guard's lambda captures this; left installed, it could be called after the form is gone.
    m_services.appState.resetDismissSheetGuard();
}

void AddSessionFormModel::loadEdit()
{
    const std::optional<SessionTaskViewStruct> record = m_services.query.get(m_editedId);
    if (!record)
        return;
    name = record->name;
    sessionTaskType = record->type;
    // The stored interval as it is, with its own duration: the model's reactions from its creation would
    // otherwise end it 25 minutes after its start, and later ones could move a day-long one.
    m_model.setInterval(record->startDate, record->endDate);
    selectedProject = record->project;
    notes = record->notes;
    addVariant = record->type == SessionTaskType::rest ? AddVariant::Rest : AddVariant::Session;
    pauses = RenderPauses::convertMetaPausesToTuplePauses(kairu::pauses(record->meta));
    editDataLoaded = true;
    // Taken from the same record that filled the fields, so later diffs start from what the store
    // held at this moment.
    originalTask = storedTask(*record);
}

void AddSessionFormModel::loadAdd()
{
    const QString id = m_services.ids.generateId();
    const QDateTime now = m_services.clock.now();
    const QString intention = m_initialData ? m_initialData->name : QString();
    // Without initial data the interval ends now and starts one session length earlier: a
    // sessionDuration of 25 gives addSecs(-1500), so a form opened at 10:00 covers 9:35 to 10:00.
    const QDateTime start = m_initialData ? m_initialData->startDate
                                          : now.addSecs(m_services.sessionMachine.sessionDuration() * -60);
    const QDateTime end = m_initialData ? m_initialData->endDate : now;
    // The kind is the user's default even when initial data is given; only name, interval and
    // category come from that data.
    const SessionTaskType kind = m_services.appState.userSelectedDefaultMood();
    const QString projectId =
        m_initialData ? m_initialData->projectId : m_services.projects.activeProject().id;

    name = intention;
    sessionTaskType = kind;
    m_model.setInterval(start, end);
    selectedProject = m_services.projects.getProjectFromProjectIdFallbackToActiveIfNotExists(projectId);
    // Against the category shown, not the one asked for: a deleted one falls back to the active one, and an
    // untouched form must still close without asking.
    originalTask = SessionTaskStruct{id, intention, QString(), start, end, kind, selectedProject.id, {}};
    // The lookup reads the start from m_model, so the interval has to be set before it.
    nearestSessionStruct = getClosestSession();
}

SessionFormOutcome AddSessionFormModel::handleSubmit()
{
    // A change of the last 10 ms has its consequences first (an end before the start moves to the next
    // day): what is saved is what the form then shows.
    m_model.settle();
    // No toast is needed here: footer() reports the same condition.
    if (hasPauseOutsideBound())
        return SessionFormOutcome::stayOpen;
    return m_type == AddSessionFormType::edit ? submitEdit() : submitAdd();
}

SessionFormOutcome AddSessionFormModel::submitEdit()
{
    if (!m_services.query.get(m_editedId))
        return SessionFormOutcome::stayOpen;
    // Only changed fields go to the store: after an edit of the notes alone, the other fields are
    // not submitted and cannot overwrite newer values. With no difference the form closes without
    // a write or an event.
    const auto changes = originalTask.diff(getCurrentTaskStructOptional());
    if (changes.isNone())
        return SessionFormOutcome::close;
    const SessionTaskStructOptional submitted = changes.result().difference;
    if (auto updated = m_services.commands.updateSession(submitted); !updated) {
        reportRefusal(QStringLiteral("$session_not_saved"), updated.error().localizedDescription());
        return SessionFormOutcome::stayOpen;
    }
    m_services.instr.track(addVariant == AddVariant::Rest ? EventName::EditBreak : EventName::EditSession);
    // Fields that a later edit from another device had changed keep that edit's values. The form shows what
    // is stored now and says which of the user's changes did not take, rather than pass for saved.
    const QStringList lost = fieldsNotStored(submitted.normalize());
    if (lost.isEmpty())
        return SessionFormOutcome::close;
    // Reloading replaces the user's entries and originalTask, so the next submit is diffed against
    // the stored values. The lost names were collected before this and still describe the changes
    // that did not take.
    loadEdit();
    reportRefusal(
        QStringLiteral("$session_partly_saved"),
        QStringLiteral("A later change from another device was kept for: %1. The form shows what is "
                       "saved now.")
            .arg(lost.join(u", ")));
    return SessionFormOutcome::stayOpen;
}

// Reads the record again after the update and diffs it against what was submitted; a field set in
// that difference is stored with another value. If the name was submitted as "A" and "B" is
// stored, the list holds "intention". It is also empty when the record is gone, and submitEdit
// then closes the form.
QStringList AddSessionFormModel::fieldsNotStored(const SessionTaskStructOptional& submitted) const
{
    const std::optional<SessionTaskViewStruct> record = m_services.query.get(m_editedId);
    if (!record)
        return {};
    const auto differs = storedTask(*record).diff(submitted);
    if (differs.isNone())
        return {};
    const SessionTaskStructOptional& lost = differs.result().difference;
    QStringList fields;
    // These names end up in the toast, so they differ from the struct's members in places: type
    // becomes "kind" and projectId "category".
    const auto note = [&fields](bool set, const char* field) {
        if (set)
            fields << QString::fromLatin1(field);
    };
    note(lost.name.has_value(), "intention");
    note(lost.notes.has_value(), "notes");
    note(lost.startDate.has_value(), "start");
    note(lost.endDate.has_value(), "end");
    note(lost.type.has_value(), "kind");
    note(lost.projectId.has_value(), "category");
    note(lost.meta.has_value(), "pauses");
    return fields;
}

SessionTaskStruct AddSessionFormModel::storedTask(const SessionTaskViewStruct& record)
{
    return SessionTaskStruct{record.id,      record.name, record.notes,      record.startDate,
                             record.endDate, record.type, record.project.id, record.meta};
}

SessionFormOutcome AddSessionFormModel::submitAdd()
{
    const bool rest = addVariant == AddVariant::Rest;
    // A break is saved without the typed name and with the rest type, whatever sessionTaskType
    // holds.
    const AddSessionTaskPayload payload{rest ? QString() : name,
                                        notes,
                                        m_model.startDate(),
                                        m_model.endDate(),
                                        rest ? SessionTaskType::rest : sessionTaskType,
                                        selectedProject.id,
                                        {}};
    // A refusal returns before anything is tracked or cleared, so the entries survive for another
    // try.
    if (auto added = m_services.commands.addSession(payload); !added) {
        reportRefusal(QStringLiteral("$session_not_saved"), added.error().localizedDescription());
        return SessionFormOutcome::stayOpen;
    }

    QVariantMap properties;
    if (createMore)
        properties.insert(QStringLiteral("create_more"), true);
    if (!notes.isEmpty())
        properties.insert(QStringLiteral("has_notes"), true);
    // Holds when the form starts exactly one second after the nearest record's end: an end at
    // 10:00:00 matches a start at 10:00:01, not at 10:00:00. It has to be tested before
    // onCreateMoreSubmitted replaces the record and may move the interval.
    if (nearestSessionStruct && nearestSessionStruct->endDate.addSecs(1) == m_model.startDate())
        properties.insert(QStringLiteral("closest_start_date"), true);
    if (m_formSource)
        properties.insert(QStringLiteral("source"), toString(*m_formSource == AddSessionFormSource::calendar
                                                                 ? Source::SessionFormCalendarDrag
                                                                 : Source::SessionFormMainButton));
    m_services.instr.track(rest ? EventName::AddBreak : EventName::AddSession, properties);

    if (!createMore)
        return SessionFormOutcome::close;
    onCreateMoreSubmitted();
    isInputFocused = true;
    m_services.toastQueue.add(ToastMessage{std::nullopt, QStringLiteral("$session_created"), {}});
    return SessionFormOutcome::stayOpen;
}

SessionFormOutcome AddSessionFormModel::confirmDelete()
{
    // Cleared before the attempt, so a refusal leaves the form open with a toast and no alert.
    alertType.reset();
    if (auto deleted = m_services.commands.deleteSession(m_editedId); !deleted) {
        reportRefusal(QStringLiteral("$session_not_deleted"), deleted.error().localizedDescription());
        return SessionFormOutcome::stayOpen;
    }
    m_services.instr.track(addVariant == AddVariant::Rest ? EventName::DeleteBreak
                                                          : EventName::DeleteSession);
    return SessionFormOutcome::close;
}

void AddSessionFormModel::cancelAlert()
{
    alertType.reset();
}

void AddSessionFormModel::discardChanges()
{
    alertType.reset();
    m_services.appState.dismissSheet();
}

void AddSessionFormModel::reportRefusal(const QString& title, const QString& reason)
{
    // The store's own words, never read as a key or a format.
    m_services.toastQueue.add(ToastMessage{DisplayText(title), DisplayText::verbatim(reason), {}});
}

void AddSessionFormModel::installGuard()
{
    // Changes are judged when the guard is called, not when it is installed. With unsaved changes
    // navigate is dropped, not kept for later; discardChanges asks for the dismissal anew.
    m_services.appState.setDismissSheetGuard([this](std::function<void()> navigate) {
        if (hasUnsavedChanges()) {
            alertType = EditSessionAlertType::dataHasChanged;
            if (onAlertRaised)
                onAlertRaised();
        } else
            navigate();
    });
}

// Clears what belongs to one entry and keeps category, kind and variant for the next. The nearest
// record has to be refreshed before the last call, which places the interval by it.
void AddSessionFormModel::onCreateMoreSubmitted()
{
    name.clear();
    notes.clear();
    pauses.clear();
    nearestSessionStruct = getClosestSession();
    setStartDateToClosestSession();
}

void AddSessionFormModel::setStartDateToClosestSession()
{
    const auto moved =
        NearestSessionRules::intervalAfter(nearestSessionStruct, m_model.startDate(), m_model.endDate());
    if (!moved)
        return;
    m_model.setInterval(moved->startDate, moved->endDate);
}

std::optional<SessionTaskViewStruct> AddSessionFormModel::getClosestSession() const
{
    // The lower limit is the start of the form's local day, not of the UTC day. With a form start
    // of 9:35:00 the query gets 9:35:10, so a record that ended at 9:35:08 is still considered.
    const QDateTime start = m_model.startDate();
    const QDateTime dayStart = start.toLocalTime().date().startOfDay();
    return m_services.query.getNearestEndSessionFromDate(start.addSecs(closestSessionSlackSecond), dayStart);
}

QList<SessionTaskViewStruct> AddSessionFormModel::sessionsBetweenDates() const
{
    // A form from 10:00 to 11:00 asks for 10:02 to 10:58, so a neighbour ending at 10:01 does not
    // count.
    return m_services.query.getSessionTaskIntersectingRange(
        m_model.startDate().addSecs(overlapToleranceSecond),
        m_model.endDate().addSecs(-overlapToleranceSecond));
}

SessionTaskStructOptional AddSessionFormModel::getCurrentTaskStructOptional() const
{
    // The id is carried over from originalTask, so it never shows up as a change.
    return SessionTaskStruct{originalTask.id,
                             name,
                             notes,
                             m_model.startDate(),
                             m_model.endDate(),
                             sessionTaskType,
                             selectedProject.id,
                             RenderPauses::convertTupleToMetaPauses(pauses)}
        .toOptional();
}

bool AddSessionFormModel::hasUnsavedChanges() const
{
    // This is the diff submitEdit works from, so an edit asks before closing when saving would
    // have something to send.
    return originalTask.diff(getCurrentTaskStructOptional()).isResult();
}

QString AddSessionFormModel::title() const
{
    const bool rest = addVariant == AddVariant::Rest;
    if (m_type == AddSessionFormType::edit)
        return rest ? QStringLiteral("$edit_break") : QStringLiteral("$edit_session");
    return rest ? QStringLiteral("$add_break") : QStringLiteral("$add_session");
}

QString AddSessionFormModel::primaryButtonText() const
{
    return m_type == AddSessionFormType::edit ? QStringLiteral("$save_changes") : QStringLiteral("$save");
}

bool AddSessionFormModel::hasPauseOutsideBound() const
{
    // The bounds are the live interval, so shortening a session can push out a pause that fitted
    // before.
    return !pauses.isEmpty() &&
           RenderPauses::hasPauseOutsideBound(pauses, m_model.startDate(), m_model.endDate());
}

// The first condition that holds wins: a pause outside the interval, then an overlap, then a start
// in the future. handleSubmit checks only the pauses; the other two merely inform.
SessionFormFooter AddSessionFormModel::footer() const
{
    if (hasPauseOutsideBound())
        return {SessionFormFooter::Kind::pauseOutsideBound, {}};
    // The edited record would overlap itself, so its id is skipped; the first other record found
    // supplies the name.
    for (const SessionTaskViewStruct& record : sessionsBetweenDates())
        if (record.id != m_editedId)
            return {SessionFormFooter::Kind::overlap, record.displayedName()};
    if (m_model.startDate() > m_services.clock.now())
        return {SessionFormFooter::Kind::futureStart, {}};
    return {};
}

} // namespace kairu
