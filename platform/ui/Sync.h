#pragma once

#include <QEvent>

class QWidget;

namespace kairu::ui {

// A widget that mirrors model state re-reads it once per event-loop turn, however many changes arrive in that
// turn: it calls `scheduleSync(this)` on each change and does the work when the sync event comes.
void scheduleSync(QWidget* widget);

// The event type `scheduleSync` posts; a widget handles it in `event()`.
QEvent::Type syncEventType();

// Runs what the kit has deferred to the next turn (syncs, change actions) now. For tests.
void flush();

} // namespace kairu::ui
