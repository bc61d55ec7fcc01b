#pragma once

#include <QList>
#include <QObject>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace kairu {

// Unix signals (SIGTERM, SIGINT) as a Qt signal on the thread that made the pipe. The handler only writes
// the signal's number into a socket pair, the one thing it may safely do; the GUI thread reads it there.
// One pipe at a time per process; the previous handlers come back when it goes.
class UnixSignalPipe final : public QObject
{
    Q_OBJECT

public:
    explicit UnixSignalPipe(const QList<int>& signalNumbers, QObject* parent = nullptr);
    ~UnixSignalPipe() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readSignals();

    struct Installed;
    std::vector<Installed> m_installed;
    int m_readFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace kairu
