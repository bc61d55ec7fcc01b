/*
 * Checks decodeSoundFile() on a generated tone, on two sounds from the app's data folder and on
 * input it must refuse. initTestCase() writes the tone and a junk file into a temporary folder,
 * and path() turns the names in the data tables into real paths. Accepted files must come out as
 * 16-bit samples in whole frames, long and loud enough to be real sound.
 */
#include "PrivatePulse.h"

#include "Environment/InstalledDataFolder.h"
#include "platform/mediasound/SoundFileDecoder.h"

#include <QtTest>
#include <cstdlib>

using namespace kairu;
using namespace kairu::test;

class TestSoundFileDecoder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files;

    // A path in the test's folder, or in the app's data folder for a name starting with "shipped:".
    QString path(const QString& name) const
    {
        // The prefix is 8 characters long, so "shipped:Assets/x.wav" becomes Assets/x.wav below
        // the data folder.
        if (name.startsWith(u"shipped:"))
            return InstalledDataFolder::directory() + u'/' + name.mid(8);
        return m_files.filePath(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!InstalledDataFolder::directory().isEmpty(),
                 "no data folder: build the kairu_sounds target");
        // Half of full scale: 16383 at its peaks.
        QVERIFY(writeWave(m_files.filePath(u"tone.wav"_qs), {{440, 0.5, 1.0}}));
        // Leaving this function closes the file, which writes out its buffered bytes before any
        // test reads it.
        QFile broken(m_files.filePath(u"broken.mp3"_qs));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }

    void decodes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // -1 stands for a length that is not pinned down; decodes() then only asks for more than
        // half a second.
        QTest::addColumn<qint64>("frames");
        QTest::newRow("WAV") << u"tone.wav"_qs << 44100 << 2 << qint64(44100);
        QTest::newRow("shipped MP3 loop")
            << u"shipped:Assets/White Noise/Brown Noise.mp3"_qs << 44100 << 2 << qint64(-1);
        QTest::newRow("shipped WAV loop")
            << u"shipped:Assets/White Noise/Clock Ticking.wav"_qs << 44100 << 2 << qint64(-1);
    }

    void decodes()
    {
        QFETCH(QString, file);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(qint64, frames);
        const auto sound = decodeSoundFile(path(file));
        QVERIFY(sound.has_value());
        QCOMPARE(sound->format.sampleRate(), rate);
        QCOMPARE(sound->format.channelCount(), channels);
        QCOMPARE(sound->format.sampleFormat(), QAudioFormat::Int16);
        // One stereo frame is 4 bytes, so the one-second tone's 176400 bytes make 44100 frames.
        const qint64 decodedFrames = sound->samples.size() / (2 * channels);
        QCOMPARE(sound->samples.size() % (2 * channels), 0);
        if (frames >= 0)
            QCOMPARE(decodedFrames, frames);
        else
            QVERIFY(decodedFrames > rate / 2);
        const auto* samples = reinterpret_cast<const qint16*>(sound->samples.constData());
        int peak = 0;
        for (qint64 i = 0; i < decodedFrames * channels; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        // Samples of the right count could still be all zeros; a peak above 1000, about 3% of full
        // scale, rules that out.
        QVERIFY2(peak > 1000, qPrintable(u"peak "_qs + QString::number(peak)));
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("not a sound") << u"broken.mp3"_qs;
        QTest::newRow("missing") << u"missing.wav"_qs;
    }

    void refuses()
    {
        QFETCH(QString, file);
        QVERIFY(!decodeSoundFile(path(file)).has_value());
    }
};

QTEST_GUILESS_MAIN(TestSoundFileDecoder)
#include "test_sound_file_decoder.moc"
