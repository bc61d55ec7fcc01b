#pragma once

#include "app/shell/GlobalShortcutName.h"
#include "platform/shortcuts/GlobalShortcutBackend.h"

#include <QObject>
#include <QPointer>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class MacKeyboardShortcutManager;

// What the keyboard-shortcuts page reads and changes of the system-wide shortcuts. The app makes it at
// once, the shortcut manager only when the desktop has told which backend it offers; until then every name
// is pending. GUI thread only.
class GlobalShortcutSettings final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The manager whose names this shows from now on; none: pending again. It may go first.
    void setManager(MacKeyboardShortcutManager* manager);

    // None while the backend is not known yet.
    std::optional<GlobalShortcutBackendKind> backendKind() const;
    GlobalShortcutStatus status(GlobalShortcutName name) const;
    // Records where the app keeps the combinations (see MacKeyboardShortcutManager::record).
    tl::expected<void, QString> record(GlobalShortcutName name, std::optional<QKeyCombination> combination);
    bool canConfigureShortcuts() const;
    void configureShortcuts();
    // See MacKeyboardShortcutManager::setRecording.
    void setRecording(bool recording);

Q_SIGNALS:
    // A name's status changed; every name's when the manager came or went.
    void statusChanged(kairu::GlobalShortcutName name);

private:
    void announceAll();

    QPointer<MacKeyboardShortcutManager> m_manager;
    QMetaObject::Connection m_connection;
};

} // namespace kairu
