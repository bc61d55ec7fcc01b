#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace kairu {

Q_DECLARE_LOGGING_CATEGORY(lcGlobalShortcuts)

// One system-wide shortcut to bind: its name (which keys the user's combination), what it does in the user's
// words, and the combination asked for; none when the user cleared it.
struct GlobalShortcut
{
    QString name;
    QString description;
    std::optional<QKeyCombination> trigger;

    friend bool operator==(const GlobalShortcut&, const GlobalShortcut&) = default;
};

// Whether a bound name reacts to its keys and, when it does not, why, in words for the settings page.
struct GlobalShortcutStatus
{
    enum class Availability { pending, available, unavailable };

    Availability availability = Availability::pending;
    QString message;
    // The combination in force as users read it ("Ctrl+Alt+Super+S"); may be empty.
    QString triggerText;

    bool isAvailable() const { return availability == Availability::available; }
    friend bool operator==(const GlobalShortcutStatus&, const GlobalShortcutStatus&) = default;
};

enum class GlobalShortcutBackendKind { portal, x11, none };

// Where system-wide shortcuts come from on this desktop. One is chosen at launch (makeGlobalShortcutBackend).
// A name reports `pressed` when its keys go down and `released` when they come up, on the GUI thread; a
// name that is not bound never does.
class GlobalShortcutBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual GlobalShortcutBackendKind kind() const = 0;
    // Binds `shortcuts` in place of what was bound before; each name's status follows.
    virtual void bind(const QList<GlobalShortcut>& shortcuts) = 0;
    // Whether the desktop keeps the user's combinations; otherwise the app keeps them and asks for each.
    bool desktopKeepsCombinations() const { return kind() == GlobalShortcutBackendKind::portal; }

    // A name never bound is unavailable.
    GlobalShortcutStatus status(const QString& name) const;
    // Why a name bound without a combination (the user cleared it) does not act.
    static QString noCombinationMessage() { return QStringLiteral("No combination is set."); }
    // Whether the desktop offers its own dialog for changing the combinations it keeps; asks it to show it.
    virtual bool canConfigureShortcuts() const { return false; }
    virtual void configureShortcuts() {}
    // While a recorder listens, the app's own window gets every key, bound combinations included, and no
    // shortcut acts.
    virtual void setSuspended(bool suspended) { Q_UNUSED(suspended); }

Q_SIGNALS:
    void pressed(const QString& name);
    void released(const QString& name);
    void statusChanged(const QString& name);

protected:
    // Announces a change; the first time a name is unavailable for a reason, the reason is logged.
    void setStatus(const QString& name, const GlobalShortcutStatus& status);
    void setUnavailable(const QString& name, const QString& message, const QString& triggerText = {});
    // Forgets the names that are not in `shortcuts`.
    void keepStatusesOf(const QList<GlobalShortcut>& shortcuts);

private:
    QHash<QString, GlobalShortcutStatus> m_statuses;
    QSet<QString> m_logged;
};

// No way to bind system-wide shortcuts here: every name is unavailable.
class NullGlobalShortcutBackend final : public GlobalShortcutBackend
{
    Q_OBJECT

public:
    using GlobalShortcutBackend::GlobalShortcutBackend;
    GlobalShortcutBackendKind kind() const override { return GlobalShortcutBackendKind::none; }
    void bind(const QList<GlobalShortcut>& shortcuts) override;
};

} // namespace kairu
