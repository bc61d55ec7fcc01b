#include "platform/ui/Sync.h"

#include <QCoreApplication>
#include <QWidget>

namespace kairu::ui {

namespace {

// Whether a sync is on its way to the widget; cleared as the sync arrives, before the widget handles it, so a
// change made during the sync schedules the next one.
class PendingSync final : public QObject
{
public:
    explicit PendingSync(QWidget* widget) : QObject(widget)
    {
        setObjectName(name());
        widget->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("kairu-pending-sync"); }

    bool pending = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == syncEventType())
            pending = false;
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
    auto* state = static_cast<PendingSync*>(
        widget->findChild<QObject*>(PendingSync::name(), Qt::FindDirectChildrenOnly));
    if (!state)
        state = new PendingSync(widget);
    if (state->pending)
        return;
    state->pending = true;
    QCoreApplication::postEvent(widget, new QEvent(syncEventType()));
}

void flush()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace kairu::ui
