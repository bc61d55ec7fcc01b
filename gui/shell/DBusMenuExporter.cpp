/*
 * Serves a QMenu to tray hosts over D-Bus by turning its actions into numbered items with property
 * maps. Layout requests walk the menu, give ids to actions met for the first time and record in
 * m_sent what each item looked like. An event filter on the menu and its submenus notes later
 * changes, and one queued flush compares them with m_sent and emits the signals. Clicks and open
 * or close events come back through activate, which finds the action by id; id 0 stands for the
 * menu itself.
 */
#include "gui/shell/DBusMenuExporter.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>

namespace kairu {

namespace {
// The properties a host asked for; all of them when it named none.
QVariantMap onlyNamed(QVariantMap properties, const QStringList& names)
{
    if (names.isEmpty())
        return properties;
    for (auto it = properties.begin(); it != properties.end();)
        it = names.contains(it.key()) ? std::next(it) : properties.erase(it);
    return properties;
}
} // namespace

DBusMenuExporter::DBusMenuExporter(QDBusConnection bus, const QString& path, QMenu* menu, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_path(path), m_menu(menu)
{
    // The types come first: Qt must know their D-Bus signatures before it can export the slots and
    // signals that use them.
    registerTrayDBusTypes();
    watch(menu);
    m_bus.registerObject(m_path, this,
                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                             QDBusConnection::ExportAllProperties);
}

DBusMenuExporter::~DBusMenuExporter()
{
    m_bus.unregisterObject(m_path);
}

QString DBusMenuExporter::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

QString DBusMenuExporter::dbusLabel(const QString& text)
{
    // "Save &As" gives "Save _As", "a_b" gives "a__b", "R&&D" gives "R&D", and "&_x" gives "___x",
    // a marker and a doubled underscore. An ampersand at the very end marks nothing and is copied
    // as it is.
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'_') {
            label += u"__";
        } else if (c == u'&' && i + 1 < text.size()) {
            // "&&" is a literal ampersand; "&x" marks x as the key.
            ++i;
            if (text.at(i) == u'&') {
                label += u'&';
            } else {
                label += u'_';
                label += text.at(i) == u'_' ? QStringLiteral("__") : QString(text.at(i));
            }
        } else {
            label += c;
        }
    }
    return label;
}

QVariantMap DBusMenuExporter::propertiesOf(const QAction& action)
{
    // An enabled, visible, plain item carries just its label. Since defaults are left out, a key
    // that disappears between two calls tells flush that the property went back to its default.
    QVariantMap properties;
    if (action.isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), dbusLabel(action.text()));
        if (action.menu())
            properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        if (action.isCheckable()) {
            properties.insert(QStringLiteral("toggle-type"),
                              action.actionGroup() && action.actionGroup()->isExclusive()
                                  ? QStringLiteral("radio")
                                  : QStringLiteral("checkmark"));
            properties.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
        }
    }
    if (!action.isEnabled())
        properties.insert(QStringLiteral("enabled"), false);
    if (!action.isVisible())
        properties.insert(QStringLiteral("visible"), false);
    return properties;
}

int DBusMenuExporter::idOf(QAction* action)
{
    auto found = m_ids.constFind(action);
    if (found != m_ids.constEnd())
        return *found;
    // Ids count up from 1, because 0 means the root menu.
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    // The pointer serves only as a key here, as the action is already being destroyed. Without
    // this cleanup a new action at the same address would inherit the old id.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        m_ids.remove(action);
        m_actions.remove(id);
        m_sent.remove(id);
    });
    if (action->menu())
        watch(action->menu());
    return id;
}

// Null for an unknown id as well as for an item with no submenu; callers that must tell these
// apart look in m_actions too.
QMenu* DBusMenuExporter::menuOf(int id) const
{
    if (id == 0)
        return m_menu;
    const QPointer<QAction> action = m_actions.value(id);
    return action ? action->menu() : nullptr;
}

void DBusMenuExporter::watch(QMenu* menu)
{
    // Qt keeps one entry per filter object, so watching a menu again does not deliver its events
    // twice.
    if (menu)
        menu->installEventFilter(this);
}

DBusMenuLayoutItem DBusMenuExporter::layoutOf(int id, QMenu* menu, int depth, const QStringList& names)
{
    DBusMenuLayoutItem item{id, {}, {}};
    if (id != 0) {
        // A nonzero id must belong to a living action, since it is dereferenced: GetLayout checks
        // the first one and idOf supplies the rest.
        QVariantMap properties = propertiesOf(*m_actions.value(id));
        // The full map is remembered even when the host named only some properties, so flush
        // compares complete states.
        m_sent.insert(id, properties);
        item.properties = onlyNamed(std::move(properties), names);
    } else {
        item.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    if (!menu || depth == 0)
        return item;
    // A negative depth stays -1 and reads the whole tree. Depth 2 passes 1 to the children and 0
    // to the grandchildren, which come back without children of their own.
    for (QAction* action : menu->actions()) {
        const int childId = idOf(action);
        item.children.append(layoutOf(childId, action->menu(), depth < 0 ? -1 : depth - 1, names));
    }
    return item;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayoutItem& layout)
{
    if (parentId != 0 && !m_actions.value(parentId)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No menu item with id %1").arg(parentId));
        return 0;
    }
    // The host receives two values, the returned revision and then the layout, because Qt DBus
    // treats a non-const reference parameter as output.
    layout = layoutOf(parentId, menuOf(parentId), recursionDepth, propertyNames);
    return m_revision;
}

QList<DBusMenuItemProperties> DBusMenuExporter::GetGroupProperties(const QList<int>& ids,
                                                                   const QStringList& propertyNames)
{
    QList<DBusMenuItemProperties> result;
    for (int id : ids) {
        const QPointer<QAction> action = m_actions.value(id);
        if (!action)
            continue;
        result.append({id, onlyNamed(propertiesOf(*action), propertyNames)});
    }
    return result;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name)
{
    const QPointer<QAction> action = m_actions.value(id);
    if (!action) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No menu item with id %1").arg(id));
        return QDBusVariant(QVariant(QString()));
    }
    return QDBusVariant(propertiesOf(*action).value(name, QString()));
}

// Returns false only for a nonzero id with no living action. A click on a disabled, hidden,
// separator or submenu item, or an event name not handled here, does nothing and still returns
// true.
bool DBusMenuExporter::activate(int id, const QString& eventId)
{
    const QPointer<QAction> action = m_actions.value(id);
    if (!action && id != 0)
        return false;
    if (eventId == u"clicked" && action && action->isEnabled() && action->isVisible() && !action->menu() &&
        !action->isSeparator()) {
        // After the reply: the action may open windows or change the menu the host is reading.
        QMetaObject::invokeMethod(
            action,
            [action] {
                // Checked again because the action may have been disabled or deleted since the
                // click was queued.
                if (action && action->isEnabled())
                    action->trigger();
            },
            Qt::QueuedConnection);
    } else if (eventId == u"opened") {
        if (QMenu* menu = menuOf(id))
            Q_EMIT menu->aboutToShow();
    } else if (eventId == u"closed") {
        if (QMenu* menu = menuOf(id))
            Q_EMIT menu->aboutToHide();
    }
    return true;
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (!activate(id, eventId))
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No menu item with id %1").arg(id));
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent>& events)
{
    QList<int> idErrors;
    for (const DBusMenuEvent& event : events) {
        if (!activate(event.id, event.eventId))
            idErrors.append(event.id);
    }
    return idErrors;
}

bool DBusMenuExporter::AboutToShow(int id)
{
    if (QMenu* menu = menuOf(id))
        Q_EMIT menu->aboutToShow();
    // Changes are sent as signals when they happen; the host need not ask again.
    return false;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    for (int id : ids) {
        if (QMenu* menu = menuOf(id))
            Q_EMIT menu->aboutToShow();
        else if (id != 0 && !m_actions.value(id))
            idErrors.append(id);
    }
    return {};
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        m_layoutChanged = true;
        scheduleFlush();
        break;
    case QEvent::ActionChanged: {
        auto* action = static_cast<QActionEvent*>(event)->action();
        const auto found = m_ids.constFind(action);
        // An action without an id has not been given to a host, so there is nothing to correct. A
        // known one may have gained a submenu, which then needs watching.
        if (found != m_ids.constEnd()) {
            if (action->menu())
                watch(action->menu());
            m_changed.append(*found);
            scheduleFlush();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &DBusMenuExporter::flush, Qt::QueuedConnection);
}

void DBusMenuExporter::flush()
{
    // Cleared first, so that a change made while the signals go out schedules a flush of its own.
    m_flushScheduled = false;
    QList<DBusMenuItemProperties> updated;
    QList<DBusMenuItemRemovedProperties> removed;
    // An id listed twice does no harm: the first pass stores the new state and the second finds no
    // difference.
    for (int id : std::exchange(m_changed, {})) {
        const QPointer<QAction> action = m_actions.value(id);
        // Items no host has read yet are sent whole with the layout.
        if (!action || !m_sent.contains(id))
            continue;
        const QVariantMap now = propertiesOf(*action);
        QVariantMap& before = m_sent[id];
        if (now == before)
            continue;
        // Disabling an item puts enabled=false into `changed`. Enabling it again leaves the key in
        // `before` but not in `now`, so its name goes into `gone`.
        QVariantMap changed;
        QStringList gone;
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (before.value(it.key()) != it.value())
                changed.insert(it.key(), it.value());
        }
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!now.contains(it.key()))
                gone.append(it.key());
        }
        before = now;
        if (!changed.isEmpty())
            updated.append({id, changed});
        if (!gone.isEmpty())
            removed.append({id, gone});
    }
    if (!updated.isEmpty() || !removed.isEmpty())
        Q_EMIT ItemsPropertiesUpdated(updated, removed);
    // The revision starts at 1, so the first layout signal carries 2; parent 0 refers to the whole
    // menu.
    if (std::exchange(m_layoutChanged, false))
        Q_EMIT LayoutUpdated(++m_revision, 0);
}

} // namespace kairu
