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

// Moves the keyboard focus of `window` one step along its focus chain, as Tab does there: to the next widget
// after the focused one (from the start when none has focus) that is shown, enabled and takes Tab focus.
// Returns the widget focused, or null when the window has none.
QWidget* focusNextChild(QWidget* window);

// Each time `view` is shown, one turn later, moves the focus of the window it sits in one step (see
// focusNextChild) unless that window has already focused a control, so a sheet opens with its first control
// focused. Nothing is posted to the application.
void simulateTabKeyOnAppear(QWidget* view);

// A transient view (a popup, a popover or sheet window, an alert, an overlay) gives the keyboard back when it
// goes: each time `transient` shows, the active window and the widget focused in it are remembered; when it
// hides, goes away, or `giveBackFocus` says it is leaving, that window is activated again and that widget
// focused again, so the window's shortcuts answer at once. Only while the keyboard is still with the
// transient, or with no window: a person who went on to another window keeps it.
void returnFocusOnClose(QWidget* transient);
void giveBackFocus(QWidget* transient);

// Calls `changed(true)` when `widget` takes keyboard focus and `changed(false)` when it loses it or goes
// away while holding it.
void onFocusChange(QWidget* widget, std::function<void(bool focused)> changed);

} // namespace kairu::ui
