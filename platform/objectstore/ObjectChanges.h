#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kairu {

// How a change met the row it names: a row that did not exist before, or one that did (changed or deleted).
enum class ObjectChangeKind { inserted, changed };

// The one row a statement changes, as its writer names it.
struct ObjectChange
{
    ObjectChangeKind kind = ObjectChangeKind::changed;
    QString id;
};

// Which rows of which entities a run of changes touched, as far as their writers named them. An entity that a
// statement changed without naming its row, or with more rows than are worth naming, has its rows unknown:
// observers read it again whole. A row keeps the kind of its first change, so a row inserted and then
// changed reads as inserted: it did not exist before the run.
class ObjectChanges
{
public:
    // Beyond this many rows of one entity the rows are not named any more.
    static constexpr qsizetype maxNamedRows = 4096;

    // A statement that changed `entity`; `object` names its row, when the writer did.
    void record(const QString& entity, const std::optional<ObjectChange>& object);
    // Adds the changes that came after these.
    void merge(const ObjectChanges& later);
    void clear() { m_entities.clear(); }

    bool isEmpty() const { return m_entities.isEmpty(); }
    bool contains(const QString& entity) const { return m_entities.contains(entity); }
    // The named rows of `entity` by id; none when the entity changed with rows unknown, or did not change.
    const QHash<QString, ObjectChangeKind>* rows(const QString& entity) const;

    friend bool operator==(const ObjectChanges&, const ObjectChanges&) = default;

private:
    struct Entity
    {
        bool unknown = false;
        QHash<QString, ObjectChangeKind> rows;

        friend bool operator==(const Entity&, const Entity&) = default;
    };

    void add(Entity& entity, const QString& id, ObjectChangeKind kind);
    void forget(Entity& entity);

    QHash<QString, Entity> m_entities;
};

} // namespace kairu
