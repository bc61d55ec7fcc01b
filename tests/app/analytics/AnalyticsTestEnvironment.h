#pragma once

#include "app/model/Localization.h"
#include "app/model/RecordsTestEnvironment.h"

// Period tests run in Berlin, whose clocks change on the last Sundays of March and October, in US English,
// with the app's texts loaded.
#define KAIRU_ANALYTICS_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        qputenv("TZ", "Europe/Berlin");                                                                      \
        tzset();                                                                                             \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                               \
        QCoreApplication app(argc, argv);                                                                    \
        kairu::installTranslations(app);                                                                     \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
