/*
 * Gathers changed row ids per entity, or a mark that they are unknown; record() and merge() both
 * go through add() and forget(), and the mark lasts until clear().
 */
#include "platform/objectstore/ObjectChanges.h"

namespace kairu {

void ObjectChanges::record(const QString& entity, const std::optional<ObjectChange>& object)
{
    // Creates the entry even when no row gets named, so contains() still reports the entity as
    // changed.
    Entity& changed = m_entities[entity];
    // A row without an id cannot be read again by it.
    if (!object || object->id.isEmpty())
        forget(changed);
    else if (!changed.unknown)
        add(changed, object->id, object->kind);
}

void ObjectChanges::merge(const ObjectChanges& later)
{
    for (auto it = later.m_entities.cbegin(); it != later.m_entities.cend(); ++it) {
        Entity& changed = m_entities[it.key()];
        if (it->unknown) {
            forget(changed);
            continue;
        }
        // add() may forget the rows midway; going on would name rows again under an unknown
        // entity.
        for (auto row = it->rows.cbegin(); row != it->rows.cend() && !changed.unknown; ++row)
            add(changed, row.key(), *row);
    }
}

const QHash<QString, ObjectChangeKind>* ObjectChanges::rows(const QString& entity) const
{
    const auto it = m_entities.constFind(entity);
    if (it == m_entities.cend() || it->unknown)
        return nullptr;
    return &it->rows;
}

void ObjectChanges::add(Entity& entity, const QString& id, ObjectChangeKind kind)
{
    if (!entity.rows.contains(id))
        entity.rows.insert(id, kind);
    // 4096 distinct ids stay named; the 4097th drops them all.
    if (entity.rows.size() > maxNamedRows)
        forget(entity);
}

void ObjectChanges::forget(Entity& entity)
{
    entity.unknown = true;
    entity.rows.clear();
}

} // namespace kairu
