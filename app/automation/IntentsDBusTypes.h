#pragma once

#include "app/automation/KairuAppShortcutsProvider.h"
#include "app/automation/ProjectEntity.h"
#include "app/automation/SessionTaskEntity.h"

#include <QDBusArgument>
#include <QDBusVariant>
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

// One test of a session find: (property, comparator, value); the value is text (an ISO-8601 text for dates).
struct SessionComparatorTriple
{
    QString property;
    QString comparator;
    QDBusVariant value;
};

// A category travels as (id, title); a find's test as (property, comparator, value); a session as (id,
// title, type, notes, start and end as ISO-8601 texts, its category, the category's title, then the four
// totals); a ready-made command as (intent, phrases, short title, symbol).
QDBusArgument& operator<<(QDBusArgument& argument, const SessionComparatorTriple& triple);
const QDBusArgument& operator>>(const QDBusArgument& argument, SessionComparatorTriple& triple);
QDBusArgument& operator<<(QDBusArgument& argument, const SessionTaskEntity& entity);
const QDBusArgument& operator>>(const QDBusArgument& argument, SessionTaskEntity& entity);
QDBusArgument& operator<<(QDBusArgument& argument, const AppShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, AppShortcut& shortcut);
QDBusArgument& operator<<(QDBusArgument& argument, const ProjectEntity& entity);
const QDBusArgument& operator>>(const QDBusArgument& argument, ProjectEntity& entity);
QDBusArgument& operator<<(QDBusArgument& argument, const ComparatorTriple& triple);
const QDBusArgument& operator>>(const QDBusArgument& argument, ComparatorTriple& triple);

// Once per process, before the interface is served or called.
void registerIntentsDBusTypes();

} // namespace kairu

Q_DECLARE_METATYPE(kairu::ProjectEntity)
Q_DECLARE_METATYPE(kairu::ComparatorTriple)
Q_DECLARE_METATYPE(kairu::SessionComparatorTriple)
Q_DECLARE_METATYPE(kairu::SessionTaskEntity)
Q_DECLARE_METATYPE(kairu::AppShortcut)
