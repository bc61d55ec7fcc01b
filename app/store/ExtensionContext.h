#pragma once

#include "app/store/ContextLookup.h"

#include <QString>
#include <memory>

namespace kairu {

class Context;
class ReadOnlyDataController;
class UserDefaults;

// How an extension process sees the app's shared data: the app-group container that the app's build settings
// name, its suite opened for reading only and its store through a read-only stack. Making it points
// `AppGroup` at them, so the shared repositories (the running session, the category list) read what the app
// wrote and can write nothing. GUI thread.
class ExtensionContext
{
public:
    // Over `containerFolder` (tests pass a temporary one); nothing is made in it.
    explicit ExtensionContext(const QString& containerFolder);
    ~ExtensionContext();
    ExtensionContext(const ExtensionContext&) = delete;
    ExtensionContext& operator=(const ExtensionContext&) = delete;

    // The process's context over the app's container, made on first use.
    static ExtensionContext& shared();
    // The app's container as its build settings (bundle identifier, team prefix) name it.
    static QString appContainerFolder();

    QString containerFolder() const { return m_containerFolder; }
    std::shared_ptr<UserDefaults> suite() const { return m_suite; }
    ReadOnlyDataController& dataController() const { return *m_dataController; }
    // The read-only main context; null while the store gives no data (each call while there is none tries
    // the store again).
    Context* context() const;
    // context(), asked at each read: what readers that live as long as the process hold.
    ContextLookup contextLookup() const
    {
        return [this] { return context(); };
    }

private:
    QString m_containerFolder;
    std::shared_ptr<UserDefaults> m_suite;
    std::unique_ptr<ReadOnlyDataController> m_dataController;
};

} // namespace kairu
