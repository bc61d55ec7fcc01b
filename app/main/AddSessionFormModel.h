#pragma once

#include "app/main/DatePickerModel.h"
#include "app/main/RenderPauses.h"
#include "app/main/types/AddSessionFormSource.h"
#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskStructOptional.h"
#include "app/model/session/SessionTaskViewStruct.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kairu {

class AppState;
class Clock;
class IdGeneretable;
class Instrumentable;
class ProjectService;
class Scheduler;
class SessionMachineObservable;
class SessionTaskCommandServiceable;
class SessionTaskQueryServiceable;
class ToastManagable;

enum class AddSessionFormType { add, edit };

// The alerts the session form can raise, keyed by their raw value.
enum class EditSessionAlertType { deleteSession, dataHasChanged };
QString rawValue(EditSessionAlertType type);
std::optional<EditSessionAlertType> editSessionAlertTypeFromRawValue(const QString& raw);

// What the sheet does after the form's primary or delete action.
enum class SessionFormOutcome { stayOpen, close };

// The one warning under the form's rows, by priority.
struct SessionFormFooter
{
    enum class Kind { none, pauseOutsideBound, overlap, futureStart };
    Kind kind = Kind::none;
    QString overlapName; // the first overlapping record's displayed name, verbatim; only for `overlap`

    friend bool operator==(const SessionFormFooter&, const SessionFormFooter&) = default;
};

// The state and rules of the sheet that adds a past session or break by hand or corrects a stored one. It
// edits a date model of its own, so a reflection brought up meanwhile cannot replace its dates. The
// collaborators outlive the model. GUI thread only.
class AddSessionFormModel
{
public:
    enum class AddVariant { Session, Rest };

    struct Services
    {
        SessionTaskQueryServiceable& query;
        SessionTaskCommandServiceable& commands;
        IdGeneretable& ids;
        ProjectService& projects;
        AppState& appState;
        const SessionMachineObservable& sessionMachine;
        const Clock& clock;
        Scheduler& scheduler;
        Instrumentable& instr;
        // The queue shown over the form: create-more's confirmation and the store's refusals.
        ToastManagable& toastQueue;
    };

    AddSessionFormModel(Services services, const QString& editedId, AddSessionFormType type,
                        std::optional<SessionTaskStruct> initialData,
                        std::optional<AddSessionFormSource> formSource,
                        const Project& initialSelectedProject);
    ~AddSessionFormModel();
    AddSessionFormModel(const AddSessionFormModel&) = delete;
    AddSessionFormModel& operator=(const AddSessionFormModel&) = delete;

    // Loads the form and installs the guard that asks before unsaved changes are left. The form then shows
    // the stored or prefilled interval exactly, and has no unsaved changes.
    void handleOnAppear();
    // Puts back the guard that leaves at once.
    void handleOnDisappear();

    // Saves the form: runs the date model's waiting reactions, then adds a record, or updates the edited one
    // with the changed fields only (its pauses among them), and records the usage event. Nothing happens
    // while a pause lies outside the session or the edited record is gone. A change the event log refuses
    // or cannot apply leaves everything as typed and says why on the toast queue, with no event.
    SessionFormOutcome handleSubmit();
    // The delete alert's confirmation: deletes the edited record and records the event, or, when the store
    // refuses, keeps the form and says why.
    SessionFormOutcome confirmDelete();
    // An alert's cancel: the form stays as it is.
    void cancelAlert();
    // The leave alert's confirmation: the edits are dropped and the sheet closes.
    void discardChanges();

    // Clears the intention, notes and pauses for the next entry and places it right behind the closest
    // earlier session, keeping its length in whole minutes; the rest stays.
    void onCreateMoreSubmitted();

    // The closest earlier session of the form's start: ending by the start plus 10 s, on the start's day.
    std::optional<SessionTaskViewStruct> getClosestSession() const;
    // The stored records overlapping the form's interval shrunk by 120 s at each end.
    QList<SessionTaskViewStruct> sessionsBetweenDates() const;
    // The record as the form now holds it, all fields set.
    SessionTaskStructOptional getCurrentTaskStructOptional() const;
    bool hasUnsavedChanges() const;

    QString title() const;
    QString primaryButtonText() const;
    bool hasPauseOutsideBound() const;
    SessionFormFooter footer() const;

    AddSessionFormType type() const { return m_type; }
    const QString& editedId() const { return m_editedId; }
    std::optional<AddSessionFormSource> formSource() const { return m_formSource; }
    DatePickerModel& model() { return m_model; }
    const DatePickerModel& model() const { return m_model; }

    bool isInputFocused = true;
    QString name;
    QString notes;
    SessionTaskType sessionTaskType = SessionTaskType::fullFocus;
    Project selectedProject;
    AddVariant addVariant = AddVariant::Session;
    bool editDataLoaded = false;
    bool showSelectedProjectSelector = false;
    QList<RenderPauses::PauseTuple> pauses;
    bool createMore = false;
    std::optional<EditSessionAlertType> alertType;
    std::optional<SessionTaskViewStruct> nearestSessionStruct;
    SessionTaskStruct originalTask;
    // Told when the leave guard raised its alert; the guard runs on other screens' steps.
    std::function<void()> onAlertRaised;

private:
    void loadEdit();
    // The fields of a saved edit that the stored session does not hold.
    QStringList fieldsNotStored(const SessionTaskStructOptional& submitted) const;
    static SessionTaskStruct storedTask(const SessionTaskViewStruct& record);
    void loadAdd();
    void installGuard();
    void setStartDateToClosestSession();
    SessionFormOutcome submitEdit();
    SessionFormOutcome submitAdd();
    void reportRefusal(const QString& title, const QString& reason);

    Services m_services;
    AddSessionFormType m_type;
    QString m_editedId;
    std::optional<SessionTaskStruct> m_initialData;
    std::optional<AddSessionFormSource> m_formSource;
    DatePickerModel m_model;
};

} // namespace kairu
