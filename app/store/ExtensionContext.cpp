/*
 * Points the process-wide `AppGroup` at one container folder and opens the "Kairu.sqlite" in it
 * through a read-only controller.
 */
#include "app/store/ExtensionContext.h"

#include "app/store/AppGroup.h"
#include "app/store/ReadOnlyDataController.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>

namespace kairu {

ExtensionContext::ExtensionContext(const QString& containerFolder)
    : m_containerFolder(containerFolder),
      m_suite(AppGroup::readOnlySuiteFor(AppGroup::groupName(), containerFolder))
{
    AppGroup::setGroupURL(containerFolder);
    AppGroup::setGroupUserDefault(m_suite);
    m_dataController = std::make_unique<ReadOnlyDataController>(
        QDir(containerFolder).filePath(QStringLiteral("Kairu.sqlite")));
}

// Defined here because the header merely forward-declares ReadOnlyDataController, and unique_ptr
// needs the full type to delete it.
ExtensionContext::~ExtensionContext() = default;

ExtensionContext& ExtensionContext::shared()
{
    // The container is looked up once, on the first call; later calls reuse the same object.
    static ExtensionContext context(appContainerFolder());
    return context;
}

QString ExtensionContext::appContainerFolder()
{
    return AppGroup::containerFolderFor(AppGroup::groupName());
}

Context* ExtensionContext::context() const
{
    return m_dataController->context();
}

} // namespace kairu
