#pragma once

#include "app/engine/SessionState.h"

#include <QObject>
#include <QString>
#include <memory>

namespace kairu {

class ActiveSessionRepresentable;
class CountdownTimer;

// The session machine's published values, for observers that must not depend on the machine itself (the
// running-session snapshot, the idle screen's profile switch) and for their tests.
//
// `SessionMachineService` derives from this class as its QObject base (besides `SessionMachineServiceable`
// and `SessionStateProvidable`; its one `state()` override answers both) and emits:
// - `stateChanged` on every assignment of its published `state`, also when the value stays the same;
// - `activeSessionChanged` on every assignment of its published `activeSession`.
class SessionMachineObservable : public QObject
{
    Q_OBJECT

public:
    virtual SessionState state() const = 0;
    // What the current or next session works on.
    virtual std::shared_ptr<const ActiveSessionRepresentable> activeSession() const = 0;
    // The main task trimmed of white space and line breaks, or "—" when it is empty.
    virtual QString displayedMainTaskName() const = 0;
    // The countdown of the current focus, pause or break.
    virtual const CountdownTimer& countdownTimer() const = 0;
    // The focus length of the active settings profile, in minutes.
    virtual qint64 sessionDuration() const = 0;

Q_SIGNALS:
    void stateChanged(kairu::SessionState state);
    void activeSessionChanged();

protected:
    explicit SessionMachineObservable(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace kairu
