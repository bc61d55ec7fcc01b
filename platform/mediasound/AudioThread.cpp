#include "platform/mediasound/AudioThread.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QSemaphore>
#include <memory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcAudioThread, "kairu.sound.thread")

// How long shutting down waits for the audio thread before giving up on it.
constexpr int shutdownTimeoutMs = 5000;
} // namespace

AudioThread::AudioThread() : m_context(new QObject)
{
    m_thread.setObjectName(QStringLiteral("kairu-audio"));
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

AudioThread::~AudioThread()
{
    // Queued behind every earlier task, so players released just before are torn down on their own thread.
    submit([this] { m_thread.quit(); });
    if (!m_thread.wait(QDeadlineTimer(shutdownTimeoutMs))) {
        qCWarning(lcAudioThread) << "The audio thread did not stop in time; stopping it by force";
        m_thread.terminate();
        m_thread.wait();
    }
}

void AudioThread::submit(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
}

bool AudioThread::isCurrent() const
{
    return QThread::currentThread() == &m_thread;
}

bool AudioThread::waitForIdle(std::chrono::milliseconds timeout)
{
    auto done = std::make_shared<QSemaphore>();
    submit([done] { done->release(); });
    return done->tryAcquire(1, int(timeout.count()));
}

} // namespace kairu
