#pragma once

#include "gui/shell/DBusMenuTypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace kairu {

// A menu as tray hosts read it over D-Bus (the dbusmenu interface, version 3). Each action keeps its id for
// as long as it lives; hosts are told when actions come, go or change, and a click a host sends triggers the
// action unless it is disabled or hidden.
class DBusMenuExporter final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    // Exports `menu` (which outlives the exporter) at `path` on `bus`.
    DBusMenuExporter(QDBusConnection bus, const QString& path, QMenu* menu, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // The properties a host reads for `action`; only those that differ from the defaults.
    static QVariantMap propertiesOf(const QAction& action);
    // A menu label with its mnemonic marker as hosts read it: "&" marks the key, a literal "_" is doubled.
    static QString dbusLabel(const QString& text);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   kairu::DBusMenuLayoutItem& layout);
    QList<kairu::DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                            const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<kairu::DBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const QList<kairu::DBusMenuItemProperties>& updatedProps,
                                const QList<kairu::DBusMenuItemRemovedProperties>& removedProps);
    void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int idOf(QAction* action);
    QMenu* menuOf(int id) const;
    DBusMenuLayoutItem layoutOf(int id, QMenu* menu, int depth, const QStringList& names);
    void watch(QMenu* menu);
    // Changes are gathered and sent once control is back in the event loop.
    void scheduleFlush();
    void flush();
    bool activate(int id, const QString& eventId);

    QDBusConnection m_bus;
    QString m_path;
    QPointer<QMenu> m_menu;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    // What hosts were last told of each item, so that only changes go out.
    QHash<int, QVariantMap> m_sent;
    int m_nextId = 1;
    uint m_revision = 1;
    bool m_layoutChanged = false;
    QList<int> m_changed;
    bool m_flushScheduled = false;
};

} // namespace kairu
