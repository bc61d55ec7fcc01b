#include "platform/ui/Sync.h"

#include <QCoreApplication>
#include <QWidget>

namespace kairu::ui {

namespace {

// Whether a sync is on its way to the widget, and what runs when it arrives. Pending is cleared as the sync
// arrives, before anything handles it, so a change made during the sync schedules the next one.
class PendingSync final : public QObject
{
public:
    explicit PendingSync(QWidget* widget) : QObject(widget)
    {
        setObjectName(name());
        widget->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("kairu-pending-sync"); }

    // The widget's state, made on first use.
    static PendingSync* of(QWidget* widget)
    {
        auto* state =
            static_cast<PendingSync*>(widget->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
        return state ? state : new PendingSync(widget);
    }

    bool pending = false;
    QList<std::function<void()>> actions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == syncEventType()) {
            pending = false;
            for (const std::function<void()>& action : std::as_const(actions))
                action();
        }
        return false;
    }
};

} // namespace

QEvent::Type syncEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void scheduleSync(QWidget* widget)
{
    PendingSync* state = PendingSync::of(widget);
    if (state->pending)
        return;
    state->pending = true;
    QCoreApplication::postEvent(widget, new QEvent(syncEventType()));
}

void onSync(QWidget* widget, std::function<void()> action)
{
    PendingSync::of(widget)->actions.append(std::move(action));
}

void flush()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace kairu::ui
