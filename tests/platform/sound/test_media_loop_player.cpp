#include "PrivatePulse.h"

#include "platform/mediasound/AudioThread.h"
#include "platform/mediasound/MediaLoopPlayer.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// One second of 16-bit stereo at 44.1 kHz: the decoded form of tone.wav.
constexpr qint64 toneBytes = 44100 * 2 * 2;

} // namespace

// What a looping player keeps in memory between its commands. Decoding needs no sound server, so this runs
// anywhere; that the sound is heard is test_real_audio's.
class TestMediaLoopPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files;

    QUrl file(const char* name) const
    {
        return QUrl::fromLocalFile(m_files.filePath(QString::fromUtf8(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(writeWave(m_files.filePath(QStringLiteral("tone.wav")), {{440, 0.5, 1.0}}));
        QVERIFY(writeWave(m_files.filePath(QStringLiteral("other.wav")), {{880, 0.5, 1.0}}));
    }

    void keepsTheDecodedSoundOnlyWhilePlaying_data()
    {
        // Commands in order; "decoded" waits until the player holds its sound, "settled" until a second
        // player, started after every command before, has decoded the same file (so a decoding begun earlier
        // has had the time to end).
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<qint64>("held");
        QTest::newRow("playing, no more than the sound") << QStringList{"play", "decoded"} << toneBytes;
        QTest::newRow("stopped") << QStringList{"play", "decoded", "stop"} << qint64(0);
        QTest::newRow("stopped while decoding") << QStringList{"play", "stop", "settled"} << qint64(0);
        QTest::newRow("another file set") << QStringList{"play", "decoded", "other"} << qint64(0);
        QTest::newRow("played again after a stop")
            << QStringList{"play", "decoded", "stop", "play", "decoded"} << toneBytes;
    }

    void keepsTheDecodedSoundOnlyWhilePlaying()
    {
        QFETCH(QStringList, commands);
        QFETCH(qint64, held);
        AudioThread thread;
        MediaLoopPlayer player(thread);
        QVERIFY(player.setSource(file("tone.wav")));
        for (const QString& command : commands) {
            if (command == u"play") {
                player.play();
            } else if (command == u"stop") {
                player.stop();
            } else if (command == u"other") {
                QVERIFY(player.setSource(file("other.wav")));
            } else if (command == u"decoded") {
                QVERIFY(thread.waitForIdle(5s));
                QTRY_VERIFY_WITH_TIMEOUT(player.decodedBytes() > 0, 10000);
            } else if (command == u"settled") {
                MediaLoopPlayer yardstick(thread);
                QVERIFY(yardstick.setSource(file("tone.wav")));
                yardstick.play();
                QTRY_VERIFY_WITH_TIMEOUT(yardstick.decodedBytes() > 0, 10000);
            }
        }
        QVERIFY(thread.waitForIdle(5s));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(player.decodedBytes(), held);
    }

    // A file libsndfile reads never loads GStreamer, which would stay mapped for the life of the process.
    void loopOfAReadableFileLoadsNoGStreamer()
    {
        AudioThread thread;
        MediaLoopPlayer player(thread);
        QVERIFY(player.setSource(file("tone.wav")));
        player.play();
        QVERIFY(thread.waitForIdle(5s));
        QTRY_VERIFY_WITH_TIMEOUT(player.decodedBytes() > 0, 10000);
        QFile maps(u"/proc/self/maps"_qs);
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("libgstreamer-1.0"));
    }
};

QTEST_GUILESS_MAIN(TestMediaLoopPlayer)
#include "test_media_loop_player.moc"
