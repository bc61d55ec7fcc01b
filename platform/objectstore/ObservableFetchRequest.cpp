/*
 * Turns a context's change signal into refetch() calls, but only when the watched entity is among
 * the changed ones.
 */
#include "platform/objectstore/ObservableFetchRequest.h"

namespace kairu {

FetchObserver::FetchObserver(Context& context, QString entityName, QObject* parent)
    : QObject(parent), m_context(context), m_entityName(std::move(entityName))
{
    // With `this` as the receiver, Qt drops the connection when the observer is destroyed.
    connect(&context, &Context::objectsDidChange, this, [this](const QStringList& entities) {
        if (entities.contains(m_entityName))
            refetch();
    });
}

} // namespace kairu
