/*
 * Builds a category service with four known categories and one already selected, for calendar
 * tests to run against. The service works on a manual clock and scheduler and keeps its defaults
 * in a temporary folder that lives as long as the struct. The macro at the end supplies a main
 * function that sets the time zone, locale and texts before the test object is constructed, so
 * that object's members can already rely on them.
 */
#pragma once

#include "app/model/Localization.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <memory>

namespace kairu::test {

inline const QString writingId = QStringLiteral("P-WRITING");
inline const QString readingId = QStringLiteral("P-READING");

inline Project category(const QString& id, const QString& title, ColorHash color)
{
    return Project{id, title, std::nullopt, ProjectStatus::active, color};
}

// The real category service over in-memory stores: the default category, "Writing", "Reading" (selected)
// and the break category, titled "Break".
struct CalendarCategories
{
    CalendarCategories()
    {
        // Members are initialised before this body runs, so the scheduler and defaults passed here
        // already exist.
        service = generateMockProjectService(
            scheduler, defaults,
            {Project::makeDefault(), category(writingId, QStringLiteral("Writing"), ColorHash::three),
             category(readingId, QStringLiteral("Reading"), ColorHash::seven),
             category(REST_KEY, QStringLiteral("Break"), ColorHash::five)});
        // Selects the project as the service itself returns it; the id was seeded just above.
        service->setActiveProject(service->getProjectFromProjectIdFallbackToActiveIfNotExists(readingId));
    }

    Project project(const QString& id) const
    {
        return service->getProjectFromProjectIdFallbackToActiveIfNotExists(id);
    }

    // Declared before the defaults, whose file path comes from it, and so removed after this
    // struct has released them.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    // Must precede the scheduler, which is constructed from it.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    // Declared last so that it is destroyed first, while the scheduler it was given still exists.
    std::unique_ptr<ProjectService> service;
};

} // namespace kairu::test

// Calendar tests run in Berlin, whose clocks change on the last Sundays of March and October, in US English,
// with the app's texts loaded.
#define KAIRU_CALENDAR_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        qputenv("TZ", "Europe/Berlin");                                                                      \
        tzset();                                                                                             \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                               \
        QCoreApplication app(argc, argv);                                                                    \
        if (!kairu::installTranslations(app))                                                                \
            return 1;                                                                                        \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
