#include "app/main/AddSessionFormModel.h"

#include "app/engine/SessionMachineObservable.h"
#include "app/main/NearestSessionRules.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryServiceable.h"
#include "app/sync/types/IdGeneretable.h"
#include "platform/time/Clock.h"

namespace kairu {

namespace {

// Records touching the form's ends by up to this much do not count as overlapping.
constexpr qint64 overlapToleranceSecond = 120;
// A record ending this soon after the form's start still counts as before it.
constexpr qint64 closestSessionSlackSecond = 10;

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
    m_services.appState.resetDismissSheetGuard();
}

void AddSessionFormModel::loadEdit()
{
    const std::optional<SessionTaskViewStruct> record = m_services.query.get(m_editedId);
    if (!record)
        return;
    name = record->name;
    sessionTaskType = record->type;
    m_model.setStartDate(record->startDate);
    m_model.setEndDate(record->endDate);
    selectedProject = record->project;
    notes = record->notes;
    addVariant = record->type == SessionTaskType::rest ? AddVariant::Rest : AddVariant::Session;
    pauses = RenderPauses::convertMetaPausesToTuplePauses(kairu::pauses(record->meta));
    editDataLoaded = true;
    originalTask = SessionTaskStruct{record->id,      record->name, record->notes,      record->startDate,
                                     record->endDate, record->type, record->project.id, record->meta};
}

void AddSessionFormModel::loadAdd()
{
    const QString id = m_services.ids.generateId();
    const QDateTime now = m_services.clock.now();
    const QString intention = m_initialData ? m_initialData->name : QString();
    const QDateTime start = m_initialData ? m_initialData->startDate
                                          : now.addSecs(m_services.sessionMachine.sessionDuration() * -60);
    const QDateTime end = m_initialData ? m_initialData->endDate : now;
    const SessionTaskType kind = m_services.appState.userSelectedDefaultMood();
    const QString projectId =
        m_initialData ? m_initialData->projectId : m_services.projects.activeProject().id;

    name = intention;
    sessionTaskType = kind;
    m_model.setStartDate(start);
    m_model.setEndDate(end);
    selectedProject = m_services.projects.getProjectFromProjectIdFallbackToActiveIfNotExists(projectId);
    // Against the category shown, not the one asked for: a deleted one falls back to the active one, and an
    // untouched form must still close without asking.
    originalTask = SessionTaskStruct{id, intention, QString(), start, end, kind, selectedProject.id, {}};
    nearestSessionStruct = getClosestSession();
}

void AddSessionFormModel::installGuard()
{
    m_services.appState.setDismissSheetGuard([this](std::function<void()> navigate) {
        if (hasUnsavedChanges())
            alertType = EditSessionAlertType::dataHasChanged;
        else
            navigate();
    });
}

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
    m_model.setStartDate(moved->startDate);
    m_model.setEndDate(moved->endDate);
}

std::optional<SessionTaskViewStruct> AddSessionFormModel::getClosestSession() const
{
    const QDateTime start = m_model.startDate();
    const QDateTime dayStart = start.toLocalTime().date().startOfDay();
    return m_services.query.getNearestEndSessionFromDate(start.addSecs(closestSessionSlackSecond), dayStart);
}

QList<SessionTaskViewStruct> AddSessionFormModel::sessionsBetweenDates() const
{
    return m_services.query.getSessionTaskIntersectingRange(
        m_model.startDate().addSecs(overlapToleranceSecond),
        m_model.endDate().addSecs(-overlapToleranceSecond));
}

SessionTaskStructOptional AddSessionFormModel::getCurrentTaskStructOptional() const
{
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
    return !pauses.isEmpty() &&
           RenderPauses::hasPauseOutsideBound(pauses, m_model.startDate(), m_model.endDate());
}

SessionFormFooter AddSessionFormModel::footer() const
{
    if (hasPauseOutsideBound())
        return {SessionFormFooter::Kind::pauseOutsideBound, {}};
    for (const SessionTaskViewStruct& record : sessionsBetweenDates())
        if (record.id != m_editedId)
            return {SessionFormFooter::Kind::overlap, record.displayedName()};
    if (m_model.startDate() > m_services.clock.now())
        return {SessionFormFooter::Kind::futureStart, {}};
    return {};
}

} // namespace kairu
