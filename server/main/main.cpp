// kairu-server: the stand-in account and sync server, run by `make server`.
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/KairuServer.h"
#include "server/ServerSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kairu-server"));

    QCommandLineParser parser;
    kairu::server::addServerOptions(parser);
    parser.process(app);
    auto settings = kairu::server::serverSettingsFromParser(parser);
    if (!settings) {
        std::fprintf(stderr, "kairu-server: %s\n", qPrintable(settings.error()));
        // Exit code 2 stands for settings that could not be used, 1 below for a server that could
        // not start.
        return 2;
    }

    // Declared before the server that receives them, so they are destroyed after it.
    kairu::SystemClock clock;
    kairu::QtScheduler scheduler;
    kairu::server::KairuServer server(*settings, clock, scheduler);
    if (auto started = server.start(); !started) {
        std::fprintf(stderr, "kairu-server: %s\n", qPrintable(started.error()));
        return 1;
    }
    // Read by scripts and tests that start the server on free ports.
    std::printf("kairu-server http=%u ws=%u data=%s\n", unsigned(server.httpPort()),
                unsigned(server.websocketPort()), qPrintable(settings->dataFolder));
    // Into a pipe stdout is buffered in full, and app.exec() does not return while the server
    // runs; without the flush a waiting script would not see the line.
    std::fflush(stdout);
    return app.exec();
}
