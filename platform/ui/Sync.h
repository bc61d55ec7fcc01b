#pragma once

#include <QEvent>
#include <functional>

class QWidget;

namespace kairu::ui {

// A widget that mirrors model state re-reads it once per event-loop turn, however many changes arrive in that
// turn: it calls `scheduleSync(this)` on each change and does the work when the sync event comes.
void scheduleSync(QWidget* widget);

// The event type `scheduleSync` posts; a widget handles it in `event()`, or through `onSync`.
QEvent::Type syncEventType();

// Runs `action` each time a sync reaches `widget`, for as long as the widget lives.
void onSync(QWidget* widget, std::function<void()> action);

// Runs what the kit has deferred to the next turn (syncs, change actions) now. For tests.
void flush();

} // namespace kairu::ui
