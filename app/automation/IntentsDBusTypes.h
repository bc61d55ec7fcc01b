#pragma once

#include "app/automation/ProjectEntity.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace kairu {

// One test of a category find as callers send it: (property, comparator, value), all texts.
struct ComparatorTriple
{
    QString property;
    QString comparator;
    QString value;
};

// A category travels as (id, title); a find's test as (property, comparator, value).
QDBusArgument& operator<<(QDBusArgument& argument, const ProjectEntity& entity);
const QDBusArgument& operator>>(const QDBusArgument& argument, ProjectEntity& entity);
QDBusArgument& operator<<(QDBusArgument& argument, const ComparatorTriple& triple);
const QDBusArgument& operator>>(const QDBusArgument& argument, ComparatorTriple& triple);

// Once per process, before the interface is served or called.
void registerIntentsDBusTypes();

} // namespace kairu

Q_DECLARE_METATYPE(kairu::ProjectEntity)
Q_DECLARE_METATYPE(kairu::ComparatorTriple)
