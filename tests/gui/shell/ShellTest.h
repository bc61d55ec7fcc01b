#pragma once

#include "app/shell/types/CodableFrame.h"
#include "platform/defaults/InMemoryRepository.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace kairu::test {

// Two screens side by side; the main window's 800 by 700 fits the primary one on the left.
inline const QList<QRect>& testScreens()
{
    static const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 800)};
    return screens;
}

// A frame repository with nothing stored in it.
inline std::shared_ptr<InMemoryRepository<CodableFrame>> emptyFrameRepository()
{
    return std::make_shared<InMemoryRepository<CodableFrame>>(CodableFrame{}, CodableFrame{});
}

} // namespace kairu::test

Q_DECLARE_METATYPE(kairu::CodableFrame)

// The test's main over the two test screens.
#define KAIRU_SHELL_TEST_MAIN(TestObject)                                                                    \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        kairu::useOffscreenScreens(kairu::test::testScreens());                                              \
        QApplication application(argc, argv);                                                                \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
