#include "platform/mediasound/AudioThread.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QtTest>

using namespace kairu;
using namespace std::chrono_literals;

class TestAudioThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tasks from several submitters run one at a time, off the submitting thread, each submitter's in its
    // order.
    void tasksRunInSubmissionOrder()
    {
        AudioThread audio;
        QMutex mutex;
        QStringList ran;
        bool offThread = true;
        const auto note = [&](QString what) {
            return [&, what] {
                QMutexLocker lock(&mutex);
                offThread = offThread && audio.isCurrent();
                ran << what;
            };
        };
        for (int i = 0; i < 50; ++i) {
            audio.submit(note(QStringLiteral("a%1").arg(i)));
            audio.submit(note(QStringLiteral("b%1").arg(i)));
        }
        QVERIFY(audio.waitForIdle(10s));
        QVERIFY(offThread);
        QCOMPARE(ran.size(), 100);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(ran.mid(2 * i, 2),
                     QStringList({QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i)}));
    }

    // A task that hangs holds up the audio thread only: submitting goes on at once.
    void submittingNeverWaits()
    {
        auto release = std::make_shared<QSemaphore>();
        {
            AudioThread audio;
            audio.submit([release] { release->tryAcquire(1, 10'000); });
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 1000; ++i)
                audio.submit([] {});
            QVERIFY2(timer.elapsed() < 2000, "submitting waited for the audio thread");
            QVERIFY(!audio.waitForIdle(50ms));
            release->release();
        }
    }

    // Shutting down runs what was submitted first, so players are torn down on their own thread.
    void shutdownRunsPendingTasks()
    {
        int ran = 0;
        {
            AudioThread audio;
            audio.submit([] { QThread::msleep(50); });
            for (int i = 0; i < 10; ++i)
                audio.submit([&ran] { ++ran; });
        }
        QCOMPARE(ran, 10);
    }
};

QTEST_GUILESS_MAIN(TestAudioThread)
#include "test_audio_thread.moc"
