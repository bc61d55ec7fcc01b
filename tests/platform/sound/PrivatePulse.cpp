/*
 * Runs a throwaway PulseAudio daemon and measures what is played into it, and writes the WAV files
 * used as test sounds. start() brings up the daemon, sets PULSE_SERVER for this process, waits
 * until pactl gets an answer, then leaves parec running on the null sink's monitor. record() reads
 * levels from that one parec's output and streamCount() asks the server through pactl, so both
 * need a successful start() first. The daemon, the recorder, the level arithmetic and writeWave()
 * share one sample rate and the 16-bit stereo layout.
 */
#include "PrivatePulse.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace kairu::test {

namespace {
constexpr int rate = 44100;
constexpr int waitMs = 5000;
} // namespace

PrivatePulse::~PrivatePulse()
{
    // The recorder is a client of the daemon, so it goes first, while its server is still there.
    // This also cleans up after a start() that gave up halfway.
    stop(m_recorder);
    stop(m_daemon);
}

void PrivatePulse::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(waitMs);
    }
}

QString PrivatePulse::pactl(const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    const bool finished = process.waitForFinished(waitMs);
    if (!finished)
        process.kill();
    // A pactl that timed out, crashed or returned nonzero all count as not ok; start() polls on
    // this until the server answers.
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> PrivatePulse::start()
{
    for (const char* tool : {"pulseaudio", "pactl", "parec"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/install-deps.sh adds it)").arg(tool);
    }
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder for the daemon");
    const QString socket = m_dir.filePath(QStringLiteral("native"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -n no startup script is read, so the two -L modules are the whole setup. The idle time
    // of -1 keeps the daemon up while no stream is connected.
    m_daemon.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                    QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=%1 rate=%2").arg(sinkName).arg(rate),
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    if (!m_daemon.waitForStarted(waitMs))
        return QStringLiteral("pulseaudio did not start: ") + m_daemon.errorString();
    // pactl, parec and the players in this process find the daemon through this variable, so it
    // has to be set before the first of them connects.
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    const QDeadlineTimer deadline(waitMs);
    bool answered = false;
    while (!answered && !deadline.hasExpired()) {
        pactl({QStringLiteral("info")}, &answered);
        if (m_daemon.state() == QProcess::NotRunning)
            return QStringLiteral("pulseaudio stopped at once (exit code %1)").arg(m_daemon.exitCode());
        if (!answered)
            QTest::qWait(100);
    }
    if (!answered)
        return QStringLiteral("pulseaudio did not answer within %1 ms").arg(waitMs);

    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=%1.monitor").arg(sinkName), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=2"),
                      QStringLiteral("--raw"), QStringLiteral("--latency-msec=20")});
    if (!m_recorder.waitForStarted(waitMs))
        return QStringLiteral("parec did not start: ") + m_recorder.errorString();
    // A started parec is not yet a recording one. Waiting for its first bytes keeps the first
    // record() from losing part of its span to that delay.
    const QDeadlineTimer firstSample(waitMs);
    while (m_recorder.bytesAvailable() == 0 && !firstSample.hasExpired())
        QTest::qWait(50);
    if (m_recorder.bytesAvailable() == 0)
        return QStringLiteral("the sink's monitor gave no sound within %1 ms").arg(waitMs);
    return std::nullopt;
}

int PrivatePulse::streamCount()
{
    const QString streams =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    return int(streams.split(u'\n', Qt::SkipEmptyParts).size());
}

QList<double> PrivatePulse::record(std::chrono::milliseconds span, std::chrono::milliseconds slice)
{
    // parec has been writing since start(), so what piled up before this call is dropped;
    // otherwise old sound would count towards the new span.
    m_recorder.readAllStandardOutput();
    QTest::qWait(int(span.count()));
    const QByteArray raw = m_recorder.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const qint16*>(raw.constData());
    // A frame is two channels of two bytes. An incomplete frame or slice at the end is left out,
    // so the list can be shorter than span / slice, or empty.
    const qsizetype frames = raw.size() / 4;
    // For a 250 ms slice this is 11025 frames and a tenth is 4410, so two whole tenths are
    // measured and the last 2205 frames are not. The slice must be positive for the loop to
    // advance, and at least 100 ms for a level above 0.
    const qsizetype perSlice = rate * slice.count() / 1000;
    const qsizetype perTenth = rate / 10;
    QList<double> levels;
    for (qsizetype start = 0; start + perSlice <= frames; start += perSlice) {
        double loudest = 0;
        for (qsizetype tenth = start; tenth + perTenth <= start + perSlice; tenth += perTenth) {
            double sum = 0;
            for (qsizetype i = tenth * 2; i < (tenth + perTenth) * 2; ++i) {
                const double v = qFromLittleEndian(samples[i]) / 32768.0;
                sum += v * v;
            }
            // Both channels went into the sum, hence twice the frame count. A steady sine of level
            // 0.5 comes out near 0.35.
            loudest = std::max(loudest, std::sqrt(sum / double(perTenth * 2)));
        }
        levels << loudest;
    }
    return levels;
}

bool writeWave(const QString& path, const QList<TonePart>& parts)
{
    QByteArray pcm;
    QDataStream out(&pcm, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (const TonePart& part : parts) {
        const int frames = int(part.seconds * rate);
        for (int i = 0; i < frames; ++i) {
            // The phase starts at 0 in every part, and 0 hertz gives sin(0), so silence whatever
            // the level. Levels must stay within 1.0 to fit 16 bits after scaling.
            const double v = part.level * std::sin(2 * M_PI * part.hertz * i / rate);
            const auto sample = qint16(std::lround(v * 32767));
            out << sample << sample;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream header(&file);
    header.setByteOrder(QDataStream::LittleEndian);
    header.writeRawData("RIFF", 4);
    // The size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8 of
    // the data chunk's header, plus the samples. One second of sound gives 36 + 176400 = 176436.
    header << quint32(36 + pcm.size());
    header.writeRawData("WAVEfmt ", 8);
    header << quint32(16) << quint16(1) << quint16(2) << quint32(rate) << quint32(rate * 4) << quint16(4)
           << quint16(16);
    header.writeRawData("data", 4);
    header << quint32(pcm.size());
    header.writeRawData(pcm.constData(), int(pcm.size()));
    return file.error() == QFile::NoError;
}

} // namespace kairu::test
