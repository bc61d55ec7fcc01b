#include "PrivatePulse.h"

#include "Environment/InstalledDataFolder.h"
#include "platform/mediasound/MediaSoundSystem.h"

#include <QAudioOutput>
#include <QDirIterator>
#include <QMediaPlayer>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// Louder than this is heard; quieter than `silent` is silence (full scale 1.0).
constexpr double audible = 0.05;
constexpr double silent = 0.001;

QString describe(const QList<double>& levels)
{
    QStringList texts;
    for (double level : levels)
        texts << QString::number(level, 'f', 4);
    return texts.join(u' ');
}

// Empty when there are levels and all are silence; else what was heard, for the failure message.
QString notSilent(const QList<double>& levels)
{
    if (!levels.isEmpty() && *std::max_element(levels.begin(), levels.end()) < silent)
        return {};
    return u"heard: "_qs + describe(levels);
}

} // namespace

// Real playback through Qt Multimedia and GStreamer into a private PulseAudio daemon's null sink, recorded
// from its monitor. Skipped with the reason when the daemon cannot start.
class TestRealAudio : public QObject
{
    Q_OBJECT

private:
    PrivatePulse m_pulse;
    QTemporaryDir m_files;
    std::unique_ptr<MediaSoundSystem> m_sounds;
    std::unique_ptr<LoopPlayable> m_player;

    QUrl file(const char* name) const
    {
        return QUrl::fromLocalFile(m_files.filePath(QString::fromUtf8(name)));
    }

    // Waits (bounded) until the audio thread has carried out what was asked, then records.
    QList<double> recordAfterCommands(std::chrono::milliseconds span, std::chrono::milliseconds slice = 250ms)
    {
        if (!m_sounds->audioThread().waitForIdle(5s))
            return {};
        return m_pulse.record(span, slice);
    }

    // Whether the sink becomes audible within `timeout` (a loaded machine takes a while to start a stream).
    bool becomesAudible(std::chrono::milliseconds timeout)
    {
        if (!m_sounds->audioThread().waitForIdle(5s))
            return false;
        for (auto waited = 0ms; waited < timeout; waited += 100ms) {
            const QList<double> levels = m_pulse.record(100ms, 100ms);
            if (!levels.isEmpty() && levels.last() > audible)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (const auto reason = m_pulse.start())
            QSKIP(qPrintable(QStringLiteral("No private PulseAudio daemon: ") + *reason));
        // A steady tone that is shorter than any recording, so hearing it later means it looped.
        QVERIFY(writeWave(m_files.filePath(QStringLiteral("tone.wav")), {{440, 0.5, 0.4}}));
        // Loud for its first 0.6 s, then silent for three seconds.
        QVERIFY(writeWave(m_files.filePath(QStringLiteral("start.wav")), {{880, 0.5, 0.6}, {0, 0, 3.0}}));
        // Long enough that a recorder started late on a loaded machine still hears it.
        QVERIFY(writeWave(m_files.filePath(QStringLiteral("once.wav")), {{440, 0.5, 2.5}}));
        m_sounds = std::make_unique<MediaSoundSystem>();
    }

    void init() { m_player = m_sounds->makeLoopPlayer(QStringLiteral("test")); }

    void cleanup()
    {
        m_player.reset();
        QVERIFY(m_sounds->audioThread().waitForIdle(5s));
    }

    void cleanupTestCase() { m_sounds.reset(); }

    void loopIsAudibleAndStopIsSilent()
    {
        // Made and silent, a player holds no stream.
        QVERIFY(m_player->setSource(file("tone.wav")));
        QVERIFY(m_sounds->audioThread().waitForIdle(5s));
        QCOMPARE(m_pulse.streamCount(), 0);

        m_player->setVolume(1.0f);
        m_player->play();
        QVERIFY(becomesAudible(5s));
        const QList<double> playing = recordAfterCommands(1500ms);
        QVERIFY2(!playing.isEmpty() && *std::min_element(playing.begin(), playing.end()) > audible,
                 qPrintable(describe(playing)));
        QCOMPARE(m_pulse.streamCount(), 1);

        m_player->stop();
        QVERIFY(m_sounds->audioThread().waitForIdle(5s));
        QTest::qWait(300);
        const QList<double> stopped = m_pulse.record(1000ms, 250ms);
        QVERIFY2(notSilent(stopped).isEmpty(), qPrintable(notSilent(stopped)));
        QTRY_COMPARE_WITH_TIMEOUT(m_pulse.streamCount(), 0, 5000);
    }

    void volumeZeroIsSilent()
    {
        QVERIFY(m_player->setSource(file("tone.wav")));
        m_player->setVolume(0.0f);
        m_player->play();
        QTest::qWait(1000);
        const QList<double> levels = recordAfterCommands(1000ms);
        QVERIFY2(notSilent(levels).isEmpty(), qPrintable(notSilent(levels)));
        // Faded up on the audio thread's timers, it becomes audible.
        m_player->fadeVolume(1.0f, 300ms);
        QVERIFY(becomesAudible(5s));
    }

    // A file put in place of a playing one starts from its own beginning; so does a file played again after a
    // stop. The old sound is gone.
    void replacedAndRestartedFilesStartFromTheBeginning()
    {
        QVERIFY(m_player->setSource(file("tone.wav")));
        m_player->setVolume(1.0f);
        m_player->play();
        QVERIFY(becomesAudible(5s));
        QTest::qWait(1000);
        for (int round = 0; round < 2; ++round) {
            if (round == 0)
                QVERIFY(m_player->setSource(file("start.wav")));
            else
                m_player->stop();
            m_player->play();
            // Loud at first (its first 0.6 s; started anywhere else the loud part would be two seconds away),
            // then silent: the file started at 0 and the tone is gone.
            QVERIFY(becomesAudible(1500ms));
            QTest::qWait(1000);
            const QList<double> levels = recordAfterCommands(1000ms);
            QVERIFY2(notSilent(levels).isEmpty(), qPrintable(notSilent(levels)));
        }
    }

    // A file that does not decode leaves the player silent, and the next file plays.
    void undecodableFileIsSilent()
    {
        QFile broken(m_files.filePath(QStringLiteral("broken.mp3")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
        broken.close();
        QVERIFY(m_player->setSource(file("broken.mp3")));
        m_player->setVolume(1.0f);
        m_player->play();
        QTest::qWait(1000);
        const QList<double> levels = recordAfterCommands(750ms);
        QVERIFY2(notSilent(levels).isEmpty(), qPrintable(notSilent(levels)));
        QVERIFY(!m_player->setSource(file("missing.wav")));
        QVERIFY(m_player->setSource(file("tone.wav")));
        m_player->play();
        QVERIFY(becomesAudible(5s));
    }

    // A one-shot sound plays once and then holds no stream.
    void oneShotPlaysOnce()
    {
        m_sounds->playOnce(file("once.wav"));
        QVERIFY(becomesAudible(5s));
        QTRY_COMPARE_WITH_TIMEOUT(m_pulse.streamCount(), 0, 10000);
        // The sink still plays out what it buffered after the stream is gone.
        QTest::qWait(1000);
        const QList<double> after = m_pulse.record(500ms, 250ms);
        QVERIFY2(notSilent(after).isEmpty(), qPrintable(notSilent(after)));
    }

    // A player's preview plays the file once through, then holds no stream; played again it starts over.
    void playerPreviewPlaysOnce()
    {
        QVERIFY(m_player->setSource(file("once.wav")));
        m_player->setVolume(1.0f);
        for (int round = 0; round < 2; ++round) {
            m_player->playOnce();
            QVERIFY(becomesAudible(5s));
            QTRY_COMPARE_WITH_TIMEOUT(m_pulse.streamCount(), 0, 10000);
            QTest::qWait(1000);
            const QList<double> after = m_pulse.record(500ms, 250ms);
            QVERIFY2(notSilent(after).isEmpty(), qPrintable(notSilent(after)));
        }
        // Played as a loop afterwards, it goes on past its end.
        m_player->play();
        QVERIFY(becomesAudible(5s));
        QTest::qWait(3000);
        const QList<double> looping = recordAfterCommands(1000ms);
        QVERIFY2(!looping.isEmpty() && *std::min_element(looping.begin(), looping.end()) > audible,
                 qPrintable(describe(looping)));
    }

    // Every sound the app ships decodes.
    void everyShippedFileDecodes()
    {
        const QString data = InstalledDataFolder::directory();
        QVERIFY2(!data.isEmpty(), "no data folder: build the kairu_sounds target");
        QStringList names;
        QDirIterator it(data, {QStringLiteral("*.wav"), QStringLiteral("*.mp3")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            names << QFileInfo(path).fileName();
            QMediaPlayer player;
            QAudioOutput output;
            output.setVolume(0);
            player.setAudioOutput(&output);
            QString error;
            connect(&player, &QMediaPlayer::errorOccurred, this,
                    [&error](QMediaPlayer::Error, const QString& text) { error = text; });
            player.setSource(QUrl::fromLocalFile(path));
            QTRY_VERIFY_WITH_TIMEOUT(!error.isEmpty() || player.mediaStatus() == QMediaPlayer::LoadedMedia ||
                                         player.mediaStatus() == QMediaPlayer::InvalidMedia,
                                     10000);
            QVERIFY2(error.isEmpty() && player.mediaStatus() == QMediaPlayer::LoadedMedia,
                     qPrintable(path + u": "_qs + error));
        }
        names.sort();
        QCOMPARE(names, QStringList({"Brown Noise.mp3", "Clock Ticking.wav", "Gong.mp3", "Kitchen Timer.wav",
                                     "Ocean Waves.mp3", "achievement.wav", "confident.wav", "ending-soon.wav",
                                     "eventually.wav", "light.wav", "stop.wav"}));
    }
};

QTEST_GUILESS_MAIN(TestRealAudio)
#include "test_real_audio.moc"
