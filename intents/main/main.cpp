// The intents extension: started by the session bus for a call to its name, gone after a quiet spell.
#include "app/automation/FocusTotalReader.h"
#include "app/automation/types/IntentsBusNames.h"
#include "app/model/Localization.h"
#include "app/store/AppGroup.h"
#include "app/store/ExtensionContext.h"
#include "intents/handler/IntentHandler.h"
#include "intents/service/IntentsExtensionService.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QDBusConnection>

using namespace kairu;

namespace {

// "--idle-exit-seconds=N" shortens the quiet spell (a test that watches the program leave); 30 s otherwise.
Scheduler::Duration idleTimeout(const QStringList& arguments)
{
    static const QString option = QStringLiteral("--idle-exit-seconds=");
    for (const QString& argument : arguments) {
        if (!argument.startsWith(option))
            continue;
        bool ok = false;
        const int seconds = argument.mid(option.size()).toInt(&ok);
        if (ok && seconds > 0 && seconds <= 3600)
            return std::chrono::seconds(seconds);
    }
    return IntentsExtensionService::defaultIdleTimeout;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installTranslations(application);
    // The app's shared container, read only: the category list and the store the app writes.
    ExtensionContext& extension = ExtensionContext::shared();
    SystemClock clock;
    QtScheduler scheduler;
    const IntentHandler intentHandler(
        {AppGroup::projectsRepository(), FocusTotalReader::readOnly(extension.contextLookup()), clock});
    IntentsExtensionService service(intentHandler, QDBusConnection::sessionBus(),
                                    IntentsBusNames::ofRunningBundle(), scheduler,
                                    idleTimeout(application.arguments()));
    QObject::connect(&service, &IntentsExtensionService::idle, &application, &QCoreApplication::quit);
    if (!service.start())
        return 1;
    return application.exec();
}
