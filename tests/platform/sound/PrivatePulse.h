#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <optional>

namespace kairu::test {

// A PulseAudio daemon of the test's own with one null sink, reached through PULSE_SERVER, so real playback
// can be recorded from the sink's monitor. One parec records the monitor from the start (a new one takes a
// varying while before its first sample). Every wait is bounded.
class PrivatePulse
{
public:
    static inline const QString sinkName = QStringLiteral("kairu_test");

    ~PrivatePulse();

    // Starts the daemon and the recorder and points this process at the daemon; the reason when it cannot.
    std::optional<QString> start();

    // What the sink played during the next `span`, while the event loop runs: the RMS level of the loudest
    // tenth of a second in each of its slices of `slice` (full scale 1.0), in order.
    QList<double> record(std::chrono::milliseconds span, std::chrono::milliseconds slice);
    // How many streams are playing into the server now.
    int streamCount();

private:
    QString pactl(const QStringList& arguments, bool* ok = nullptr);
    static void stop(QProcess& process);

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_recorder;
};

// A 16-bit stereo WAV file at 44.1 kHz made of parts, each a sine of `hertz` (0: silence) at `level` for
// `seconds`.
struct TonePart
{
    double hertz;
    double level;
    double seconds;
};
bool writeWave(const QString& path, const QList<TonePart>& parts);

} // namespace kairu::test
