/*
 * Writes the interface's own types to D-Bus messages and reads them back, each as one structure.
 * The fields go by position, without names, so both operators of a type must list them in the same
 * order. registerIntentsDBusTypes makes the operators known to QtDBus, which cannot carry these
 * types before that.
 */
#include "app/automation/IntentsDBusTypes.h"

#include <QDBusMetaType>

namespace kairu {

// Two texts, so the signature is (ss); adding or moving a field changes what callers must send.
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

// All three fields are plain texts: (sss).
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

// The value is a QDBusVariant and travels with its own type, so the signature is (ssv) where a
// category's test has (sss).
QDBusArgument& operator<<(QDBusArgument& argument, const SessionComparatorTriple& triple)
{
    argument.beginStructure();
    argument << triple.property << triple.comparator << triple.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SessionComparatorTriple& triple)
{
    argument.beginStructure();
    argument >> triple.property >> triple.comparator >> triple.value;
    argument.endStructure();
    return argument;
}

namespace {

// Converts to UTC first, so the text doesn't depend on the sender's time zone: 10:00:00.250 at
// +02:00 becomes 08:00:00.250Z. An invalid date gives an empty text.
QString isoText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const SessionTaskEntity& entity)
{
    argument.beginStructure();
    argument << entity.id << entity.title << entity.type << entity.notes << isoText(entity.startDate)
             << isoText(entity.endDate) << entity.project << entity.categoryTitle
             << entity.totalDurationSecond << entity.totalDurationMinute << entity.totalPausesSecond
             << entity.totalPausesMinute;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SessionTaskEntity& entity)
{
    // The dates arrive as texts and are parsed once the structure is closed; they have to be read
    // at their place between the notes and the category.
    QString start;
    QString end;
    argument.beginStructure();
    argument >> entity.id >> entity.title >> entity.type >> entity.notes >> start >> end >> entity.project >>
        entity.categoryTitle >> entity.totalDurationSecond >> entity.totalDurationMinute >>
        entity.totalPausesSecond >> entity.totalPausesMinute;
    argument.endStructure();
    // The Z written by isoText makes this a UTC time. A text that doesn't parse leaves an invalid
    // date and raises no error here.
    entity.startDate = QDateTime::fromString(start, Qt::ISODateWithMs);
    entity.endDate = QDateTime::fromString(end, Qt::ISODateWithMs);
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const AppShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.intent << shortcut.phrases << shortcut.shortTitle << shortcut.systemImageName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AppShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.intent >> shortcut.phrases >> shortcut.shortTitle >> shortcut.systemImageName;
    argument.endStructure();
    return argument;
}

// A list is a type of its own to QtDBus, so each structure is registered a second time as a QList.
void registerIntentsDBusTypes()
{
    qDBusRegisterMetaType<SessionComparatorTriple>();
    qDBusRegisterMetaType<QList<SessionComparatorTriple>>();
    qDBusRegisterMetaType<SessionTaskEntity>();
    qDBusRegisterMetaType<QList<SessionTaskEntity>>();
    qDBusRegisterMetaType<AppShortcut>();
    qDBusRegisterMetaType<QList<AppShortcut>>();
    qDBusRegisterMetaType<ProjectEntity>();
    qDBusRegisterMetaType<QList<ProjectEntity>>();
    qDBusRegisterMetaType<ComparatorTriple>();
    qDBusRegisterMetaType<QList<ComparatorTriple>>();
}

} // namespace kairu
