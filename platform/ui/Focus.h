#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <functional>

class QWidget;

namespace kairu::ui {

// Whether `widget` and everything in it can take keyboard focus. False also gives the focus away if one of
// them holds it; true lets the widget take focus by click and Tab.
void newFocusable(QWidget* widget, bool focusable);

// Makes the focusable widgets inside `container` one group of the focus chain: Tab walks through all of them
// before it leaves the container. Call again after adding focusable children.
void newFocusSection(QWidget* container);

// Focuses `widget` 0.1 s from now, once the view it sits in has settled; nothing if it is gone by then.
[[nodiscard]] Cancellable requestFocus(QWidget* widget, Scheduler& scheduler);

// Calls `changed(true)` when `widget` takes keyboard focus and `changed(false)` when it loses it or goes
// away while holding it.
void onFocusChange(QWidget* widget, std::function<void(bool focused)> changed);

} // namespace kairu::ui
