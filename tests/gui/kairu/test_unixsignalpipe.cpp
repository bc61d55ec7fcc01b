/*
 * Raises real signals in the test process and checks that UnixSignalPipe turns them into
 * received() emissions on the Qt event loop, and that destroying it restores the earlier handlers.
 */
#include "gui/kairu/UnixSignalPipe.h"

#include <QSignalSpy>
#include <QtTest>
#include <csignal>

using namespace kairu;

namespace {
// volatile sig_atomic_t is the type a signal handler may portably write.
volatile sig_atomic_t previousHandlerCalls = 0;
void previousHandler(int)
{
    previousHandlerCalls = previousHandlerCalls + 1;
}
} // namespace

class TestUnixSignalPipe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each signal reaches the event loop, in order, and the process lives on.
    void signalsArriveOnTheLoop()
    {
        UnixSignalPipe pipe({SIGTERM, SIGINT});
        QSignalSpy received(&pipe, &UnixSignalPipe::received);
        ::raise(SIGTERM);
        ::raise(SIGINT);
        ::raise(SIGTERM);
        // The macro runs the event loop while it waits, which lets the pipe deliver what was
        // raised.
        QTRY_COMPARE(received.count(), 3);
        QCOMPARE(received.at(0).at(0).toInt(), SIGTERM);
        QCOMPARE(received.at(1).at(0).toInt(), SIGINT);
        QCOMPARE(received.at(2).at(0).toInt(), SIGTERM);
    }

    // The handlers that were there before come back when the pipe goes.
    void previousHandlersComeBack()
    {
        previousHandlerCalls = 0;
        std::signal(SIGINT, previousHandler);
        {
            // The inner block ends the pipe's life before the second raise, which must then reach
            // previousHandler.
            UnixSignalPipe pipe({SIGINT});
            QSignalSpy received(&pipe, &UnixSignalPipe::received);
            ::raise(SIGINT);
            QTRY_COMPARE(received.count(), 1);
            QCOMPARE(int(previousHandlerCalls), 0);
        }
        ::raise(SIGINT);
        QCOMPARE(int(previousHandlerCalls), 1);
        std::signal(SIGINT, SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestUnixSignalPipe)
#include "test_unixsignalpipe.moc"
