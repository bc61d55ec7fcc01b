/*
 * Walks the meta-object of a source and forwards its signals to one signal of a receiver,
 * including those inherited from classes between QObject and the source's own.
 */
#include "app/model/RelayChanges.h"

#include <QObject>

namespace kairu {

void relayChanges(QObject& source, QObject& receiver, const QMetaMethod& signal)
{
    const QMetaObject* meta = source.metaObject();
    // QObject's own signals (destroyed, objectNameChanged) are no published values.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Connecting the signal to itself on one object would make each emission trigger the next
        // without end.
        if (method.methodType() == QMetaMethod::Signal && !(&source == &receiver && method == signal))
            QObject::connect(&source, method, &receiver, signal);
    }
}

} // namespace kairu
