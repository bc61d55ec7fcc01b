#pragma once

#include "platform/time/Debouncer.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace kairu {

class Clock;
class Scheduler;
class SessionMachineService;
class SessionTimerServicable;

// The notes of the session in progress as a scratchpad shows them: a mirror of the engine's notes that
// sends the user's edits back through the timer service one second after typing stops. It writes nothing
// itself; the engine records the notes in the running session's status. Each scratchpad view keeps its
// own model, mirroring from `setup()` until `clean()`. GUI thread only.
class ScratchpadViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(QString rerenderId READ rerenderId WRITE setRerenderId NOTIFY rerenderIdChanged)

public:
    static constexpr std::chrono::milliseconds editDebounce{1000};

    // The engine, the service, the clock and the scheduler outlive the model.
    ScratchpadViewModel(SessionMachineService& sessionMachine, SessionTimerServicable& sessionTimerService,
                        const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~ScratchpadViewModel() override;

    // Announced on every set, also when unchanged.
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& notes);
    // A new value asks the editor to be built again from `notes`.
    const QString& rerenderId() const { return m_rerenderId; }
    void setRerenderId(const QString& rerenderId);

    SessionMachineService& store() const { return m_store; }
    bool isMirroring() const { return m_edits != nullptr; }

    // Starts mirroring: reloads the engine's notes, then follows them and sends edits.
    void setup();
    // Stops mirroring; an edit still waiting for its quiet second is dropped.
    void clean();
    // Sends the current notes at once when they differ from the engine's. Refused because the focus has just
    // ended into its reflection, they become the reflection's notes.
    void persistNotesToStore();

    // The clock's now as seconds since 1970, the identity token's form.
    static QString timeText(const Clock& clock);

Q_SIGNALS:
    void notesChanged(const QString& notes);
    void rerenderIdChanged(const QString& rerenderId);

private:
    // Whether the timer service took them.
    bool send(const QString& notes);
    void followEngine(const QString& notes);

    SessionMachineService& m_store;
    SessionTimerServicable& m_sessionTimerService;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    QString m_notes;
    QString m_rerenderId;
    // Both live only while mirroring. Shared so that a send that ends the mirroring (the engine's change
    // takes the screen away) does not destroy the debouncer that is delivering it.
    std::shared_ptr<Debouncer<QString>> m_edits;
    bool m_delivering = false;
    QMetaObject::Connection m_engineNotes;
};

} // namespace kairu
