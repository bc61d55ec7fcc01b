/*
 * Walks an object's properties through Qt's meta-object system and routes their notify signals to
 * one callback, by way of a small relay object owned by the receiver.
 */
#include "platform/ui/EveryChange.h"

#include <QMetaProperty>

namespace kairu::ui {

namespace {

// A slot object for the untyped connection: the change signals carry different arguments, all unused.
class ChangeRelay : public QObject
{
    Q_OBJECT

public:
    ChangeRelay(QObject* parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed))
    {
    }

public Q_SLOTS:
    void relay() { m_changed(); }

private:
    std::function<void()> m_changed;
};

} // namespace

QList<QMetaObject::Connection> onEveryChange(const QObject& source, QObject* receiver,
                                             std::function<void()> changed)
{
    auto* relay = new ChangeRelay(receiver, std::move(changed));
    // Looked up by its text signature, so renaming the slot or giving it arguments breaks this
    // without a compile error.
    const QMetaMethod slot = relay->metaObject()->method(relay->metaObject()->indexOfSlot("relay()"));
    QList<QMetaObject::Connection> connections;
    const QMetaObject* meta = source.metaObject();
    // Starting at 0 takes in inherited properties too. Two properties sharing a notify signal are
    // connected twice, so one emission then runs the callback twice.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connections << QObject::connect(&source, property.notifySignal(), relay, slot);
    }
    return connections;
}

} // namespace kairu::ui

#include "EveryChange.moc"
