/*
 * Moves, withholds and restores keyboard focus for plain widgets. Some functions act at once on
 * the focus chain or the focused widget, while the others leave behind a small QObject that
 * filters the widget's events. Such a watcher is a child of the widget it watches, so nobody keeps
 * or deletes it, and its filter returns false so that the widget still receives the event. For
 * transients, showing arms a memory of the active window and its focused widget, and hiding,
 * destruction or an explicit call spends it.
 */
#include "platform/ui/Focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <chrono>

namespace kairu::ui {

using namespace std::chrono_literals;

void newFocusable(QWidget* widget, bool focusable)
{
    if (focusable) {
        widget->setFocusPolicy(Qt::StrongFocus);
        return;
    }
    // A new policy does not take the focus from a widget that already holds it, so it is cleared
    // before the policies change.
    if (QWidget* focused = QApplication::focusWidget();
        focused && (focused == widget || widget->isAncestorOf(focused)))
        focused->clearFocus();
    widget->setFocusPolicy(Qt::NoFocus);
    // The search is recursive, so deeper descendants stop taking focus too.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

void newFocusSection(QWidget* container)
{
    // The container's focusable widgets in the order the focus chain now visits them.
    QList<QWidget*> members;
    // The chain is a ring, so the walk ends when it comes back to the container. Members are
    // collected first because setTabOrder relinks the very chain being walked.
    for (QWidget* w = container->nextInFocusChain(); w != container; w = w->nextInFocusChain()) {
        if (container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            members.append(w);
    }
    // Linking neighbours is enough: A, B, C become the pairs A-B and B-C. With fewer than two
    // members nothing changes.
    for (qsizetype i = 1; i < members.size(); ++i)
        QWidget::setTabOrder(members[i - 1], members[i]);
}

Cancellable requestFocus(QWidget* widget, Scheduler& scheduler)
{
    return scheduler.after(100ms, [target = QPointer<QWidget>(widget)] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
}

namespace {

class FocusWatcher final : public QObject
{
public:
    // A widget that already has the focus is reported from the constructor, before onFocusChange
    // returns.
    FocusWatcher(QWidget* widget, std::function<void(bool)> changed)
        : QObject(widget), m_changed(std::move(changed)), m_focused(widget->hasFocus())
    {
        widget->installEventFilter(this);
        if (m_focused)
            m_changed(true);
    }
    ~FocusWatcher() override
    {
        if (m_focused)
            m_changed(false);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool focused = event->type() == QEvent::FocusIn;
            // Only a change is passed on, so the listener hears true and false strictly in turn.
            if (focused != m_focused) {
                m_focused = focused;
                m_changed(focused);
            }
        }
        return false;
    }

private:
    std::function<void(bool)> m_changed;
    bool m_focused;
};

} // namespace

void onFocusChange(QWidget* widget, std::function<void(bool focused)> changed)
{
    new FocusWatcher(widget, std::move(changed));
}

QWidget* focusNextChild(QWidget* window)
{
    if (!window)
        return nullptr;
    window = window->window();
    // With nothing focused the walk starts at the window itself. It ends after one full circle
    // without trying the start again, so null is also returned when the focused widget is the only
    // one that qualifies.
    QWidget* start = window->focusWidget() ? window->focusWidget() : window;
    for (QWidget* next = start->nextInFocusChain(); next && next != start; next = next->nextInFocusChain()) {
        if (next->window() != window || !(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() ||
            !next->isVisibleTo(window) || next->focusProxy())
            continue;
        next->setFocus(Qt::TabFocusReason);
        return next;
    }
    return nullptr;
}

namespace {

class TabOnAppear final : public QObject
{
public:
    explicit TabOnAppear(QWidget* view) : QObject(view), m_view(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Show)
            // Once the window around the view is laid out and shown too. A window that gave a control the
            // focus itself when it was activated already has it where the step would put it.
            QMetaObject::invokeMethod(
                this,
                [view = QPointer<QWidget>(m_view)] {
                    // Asked when the queued call runs, not at the show event, so a focus set in
                    // between is respected.
                    if (view && !view->window()->focusWidget())
                        focusNextChild(view->window());
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* m_view;
};

} // namespace

void simulateTabKeyOnAppear(QWidget* view)
{
    new TabOnAppear(view);
}

namespace {

// Whether `widget` is `ancestor` or lies inside it, windows of its own included.
bool within(const QWidget* widget, const QWidget* ancestor)
{
    // Unlike isAncestorOf, which stops at a window's edge, the parent chain leads from a dialog to
    // the widget that owns it. A null widget is within nothing.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

class FocusReturn final : public QObject
{
public:
    explicit FocusReturn(QWidget* transient) : QObject(transient), m_transient(transient)
    {
        transient->installEventFilter(this);
        if (transient->isVisible())
            remember();
    }
    ~FocusReturn() override { giveBack(); }

    void giveBack()
    {
        if (!m_shown)
            return;
        // Cleared first so that one showing gives back once: the hide or destruction that follows
        // giveBackFocus finds nothing left to do.
        m_shown = false;
        QWidget* window = m_window;
        if (!window || !window->isVisible())
            return;
        QWidget* active = QApplication::activeWindow();
        QWidget* focused = QApplication::focusWidget();
        // A window that hides leaves the keyboard to the window system, which may give it to nobody: the
        // window it came from asks for it again even when the toolkit still counts it active.
        const bool keyboardWithTransient =
            m_transient->isWindow()
                ? !active || active == window || within(active, m_transient)
                : (!active || active == window) && (!focused || within(focused, m_transient));
        // For a popup opened from window W, the keyboard may be with no window, W, the popup or a
        // dialog owned by it; any other active window ends the matter here. For an overlay inside
        // W, a focused field of W outside the overlay does too.
        if (!keyboardWithTransient)
            return;
        if (m_transient->isWindow() || active != window)
            window->activateWindow();
        QWidget* target = m_focus;
        // The remembered widget may have been hidden, disabled or moved to another window
        // meanwhile. The window itself then takes the focus, but only if it would otherwise stay
        // inside the transient.
        if (target && target->window() == window && target->isVisible() && target->isEnabled() &&
            !within(target, m_transient))
            target->setFocus(Qt::OtherFocusReason);
        else if (focused && within(focused, m_transient))
            window->setFocus(Qt::OtherFocusReason);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            remember();
        else if (event->type() == QEvent::Hide)
            giveBack();
        return false;
    }

private:
    void remember()
    {
        QWidget* active = QApplication::activeWindow();
        if (!active || within(active, m_transient))
            return; // shown again while it has the keyboard: what it remembered stays
        m_shown = true;
        m_window = active;
        QWidget* focused = active->focusWidget();
        m_focus = focused && !within(focused, m_transient) ? focused : nullptr;
    }

    QWidget* m_transient;
    // Guarded pointers, since either may be deleted while the transient is up.
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    bool m_shown = false;
};

} // namespace

namespace {

FocusReturn* focusReturnOf(const QWidget* transient)
{
    // FocusReturn has no Q_OBJECT macro, so qobject_cast cannot find it.
    for (QObject* child : transient->children())
        if (auto* watcher = dynamic_cast<FocusReturn*>(child))
            return watcher;
    return nullptr;
}

} // namespace

void returnFocusOnClose(QWidget* transient)
{
    if (!focusReturnOf(transient))
        new FocusReturn(transient);
}

void giveBackFocus(QWidget* transient)
{
    // The watcher stays in place, and the next show arms it again.
    if (FocusReturn* watcher = focusReturnOf(transient))
        watcher->giveBack();
}

} // namespace kairu::ui
