#include "app/automation/IntentsDBusTypes.h"

#include <QDBusMetaType>

namespace kairu {

QDBusArgument& operator<<(QDBusArgument& argument, const ProjectEntity& entity)
{
    argument.beginStructure();
    argument << entity.id << entity.title;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ProjectEntity& entity)
{
    argument.beginStructure();
    argument >> entity.id >> entity.title;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ComparatorTriple& triple)
{
    argument.beginStructure();
    argument << triple.property << triple.comparator << triple.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ComparatorTriple& triple)
{
    argument.beginStructure();
    argument >> triple.property >> triple.comparator >> triple.value;
    argument.endStructure();
    return argument;
}

void registerIntentsDBusTypes()
{
    qDBusRegisterMetaType<ProjectEntity>();
    qDBusRegisterMetaType<QList<ProjectEntity>>();
    qDBusRegisterMetaType<ComparatorTriple>();
    qDBusRegisterMetaType<QList<ComparatorTriple>>();
}

} // namespace kairu
