#include "gui/shell/X11SendBuffer.h"

#include <QTest>
#include <array>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A connected pair of local stream sockets, as the display connection is; the far end never reads.
struct SocketPair
{
    SocketPair()
    {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()) == 0)
            fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    }
    ~SocketPair()
    {
        for (const int end : ends)
            if (end >= 0)
                close(end);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    // Writes `bytes` without waiting; whether all went.
    bool write(qsizetype bytes) const
    {
        const std::vector<char> data(size_t(bytes), '\x7f');
        qsizetype written = 0;
        while (written < bytes) {
            const ssize_t step = ::write(ends[0], data.data() + written, size_t(bytes - written));
            if (step <= 0)
                return false;
            written += step;
        }
        return true;
    }
    // Whether the next request would go at once, without waiting for the far end to read.
    bool writable() const
    {
        pollfd descriptor{ends[0], POLLOUT, 0};
        return poll(&descriptor, 1, 0) == 1 && (descriptor.revents & POLLOUT);
    }

    std::array<int, 2> ends{-1, -1};
};

} // namespace

class TestX11SendBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFrameLeavesTheSocketWritable_data();
    void aFrameLeavesTheSocketWritable();
};

void TestX11SendBuffer::aFrameLeavesTheSocketWritable_data()
{
    QTest::addColumn<qsizetype>("frame");
    // The running dial's tick as it goes to the display: the pie and the hand, then the clock under them.
    QTest::newRow("the dial's tick") << qsizetype(94'008 + 6'336);
    QTest::newRow("a small repaint") << qsizetype(6'336);
}

// After one repaint is written and nothing is read yet, the next request still goes without a wait.
void TestX11SendBuffer::aFrameLeavesTheSocketWritable()
{
    QFETCH(qsizetype, frame);
    const SocketPair pair;
    QVERIFY(pair.ends[0] >= 0);
    kairu::x11::widenSendBuffer(pair.ends[0], 1024 * 1024);
    QVERIFY(pair.write(frame));
    QVERIFY(pair.writable());
}

QTEST_GUILESS_MAIN(TestX11SendBuffer)
#include "test_x11sendbuffer.moc"
