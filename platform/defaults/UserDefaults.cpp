#include "platform/defaults/UserDefaults.h"

#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/PrivateFile.h"
#include "platform/defaults/Replaceable.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <limits>

#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDefaults, "kairu.defaults")

namespace kairu {

// What identifies one version of the file; an atomic replace always changes the inode or the time.
struct UserDefaults::FileState
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    bool unreadable = false; // the file at this state could not be read nor moved aside

    bool sameFile(const FileState& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && mtime.tv_sec == other.mtime.tv_sec &&
               mtime.tv_nsec == other.mtime.tv_nsec;
    }

    static FileState of(const QByteArray& path)
    {
        FileState state;
        struct stat info
        {
        };
        if (::stat(path.constData(), &info) == 0) {
            state.exists = true;
            state.device = info.st_dev;
            state.inode = info.st_ino;
            state.size = info.st_size;
            state.mtime = info.st_mtim;
        }
        return state;
    }
};

namespace {

constexpr qint64 kLargestFile = 64 * 1024 * 1024;
// A file changed by something other than this class is still noticed after this long.
constexpr qint64 kLookAtFileAtLeastEveryMs = 1000;

qint64 coarseMonotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Holds the cross-process lock for one write; released on every path out.
class FileLock
{
public:
    explicit FileLock(int fd) : m_fd(fd)
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

// The leading number of a text, as the converting readers take it: " 12abc" is 12, "3.5" is 3.5.
QString leadingNumber(const QString& text, bool fraction)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*([+-]?\\d+)"));
    static const QRegularExpression real(
        QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto match = (fraction ? real : integer).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

qint64 clampToInteger(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

} // namespace

UserDefaults::UserDefaults(QString filePath)
    : m_path(std::move(filePath)), m_lockPath(m_path + QStringLiteral(".lock"))
{
}

UserDefaults::~UserDefaults()
{
    if (m_generation)
        ::munmap(m_generation, sizeof(quint64));
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

namespace {
Replaceable<UserDefaults>& standardDomain()
{
    static Replaceable<UserDefaults> domain([] {
        return std::make_shared<UserDefaults>(
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
            QStringLiteral("/defaults.json"));
    });
    return domain;
}
} // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    return standardDomain().get();
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> domain)
{
    standardDomain().set(std::move(domain));
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const QString& suiteName, const QString& folder)
{
    return std::make_shared<UserDefaults>(folder + u'/' + suiteName + QStringLiteral(".json"));
}

bool UserDefaults::openLockFileLocked(bool makeFolder) const
{
    if (m_lockFd >= 0)
        return true;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!makeFolder && !QFileInfo(folder).isDir())
        return false; // a read does not make folders; the first write will
    if (!privatefile::makeFolder(folder)) {
        qCWarning(lcDefaults).noquote() << "Cannot make the folder of" << m_path;
        return false;
    }
    m_lockFd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0) {
        qCWarning(lcDefaults).noquote() << "Cannot open the lock file" << m_lockPath;
        return false;
    }
    return true;
}

void UserDefaults::mapGenerationLocked() const
{
    if (m_generation || !openLockFileLocked(false))
        return;
    struct stat info
    {
    };
    // Growing the file is safe against a concurrent grower: both make it the same size, nobody shrinks it.
    if (::fstat(m_lockFd, &info) != 0 ||
        (info.st_size < off_t(sizeof(quint64)) && ::ftruncate(m_lockFd, off_t(sizeof(quint64))) != 0))
        return;
    void* mapped = ::mmap(nullptr, sizeof(quint64), PROT_READ | PROT_WRITE, MAP_SHARED, m_lockFd, 0);
    if (mapped != MAP_FAILED)
        m_generation = static_cast<quint64*>(mapped);
}

void UserDefaults::refreshLocked(bool writeLockHeld) const
{
    const qint64 nowMs = coarseMonotonicMs();
    if (!writeLockHeld && m_generation && m_loaded) {
        const quint64 generation = std::atomic_ref<quint64>(*m_generation).load(std::memory_order_acquire);
        if (generation == m_seenGeneration && nowMs - m_lastLookMs < kLookAtFileAtLeastEveryMs)
            return;
    }
    mapGenerationLocked();
    // Taken before looking at the file: a write that lands meanwhile moves it again, and the next read
    // reloads.
    m_seenGeneration =
        m_generation ? std::atomic_ref<quint64>(*m_generation).load(std::memory_order_acquire) : 0;
    m_lastLookMs = nowMs;
    const FileState now = FileState::of(QFile::encodeName(m_path));
    if (m_loaded && m_loaded->sameFile(now))
        return;
    loadLocked(now, writeLockHeld);
}

void UserDefaults::loadLocked(const FileState& state, bool writeLockHeld) const
{
    m_values.clear();
    m_loaded = std::make_unique<FileState>(state);
    if (!state.exists)
        return;
    QFile file(m_path);
    QString why;
    if (state.size > kLargestFile) {
        why = QStringLiteral("the file is too large");
    } else if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else {
        auto parsed = defaultsfile::parse(file.readAll());
        if (parsed) {
            m_values = std::move(*parsed);
            return;
        }
        why = parsed.error();
    }
    if (!moveUnreadableAsideLocked(why, writeLockHeld))
        m_loaded->unreadable = true;
}

// Moves the unreadable file aside under the write lock, unless a writer replaced it meanwhile. Returns false
// when the file is still in place, so that no write replaces it.
bool UserDefaults::moveUnreadableAsideLocked(const QString& why, bool writeLockHeld) const
{
    std::optional<FileLock> lock;
    if (!writeLockHeld && openLockFileLocked(false))
        lock.emplace(m_lockFd);
    const FileState now = FileState::of(QFile::encodeName(m_path));
    if (!now.sameFile(*m_loaded)) {
        loadLocked(now, true); // a writer replaced the file meanwhile: read the new one instead
        return !m_loaded->unreadable;
    }
    const std::optional<QString> aside = privatefile::moveAside(m_path);
    if (!aside) {
        qCWarning(lcDefaults).noquote() << "Settings file" << m_path << "cannot be read (" + why
                                        << ") nor moved aside; it is left untouched and not written";
        return false;
    }
    qCWarning(lcDefaults).noquote() << "Settings file" << m_path << "cannot be read (" + why + "); kept as"
                                    << *aside << "and starting empty";
    *m_loaded = FileState::of(QFile::encodeName(m_path));
    if (m_generation) // other processes drop their copy of the unreadable file too
        m_seenGeneration =
            std::atomic_ref<quint64>(*m_generation).fetch_add(1, std::memory_order_acq_rel) + 1;
    return true;
}

QVariant UserDefaults::object(const QString& key) const
{
    QMutexLocker locker(&m_mutex);
    refreshLocked(false);
    return m_values.value(key);
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker locker(&m_mutex);
    refreshLocked(false);
    return m_values;
}

bool UserDefaults::set(const QString& key, const QVariant& value)
{
    const bool removing = !value.isValid() || value.typeId() == QMetaType::Nullptr;
    const QVariant stored = removing ? QVariant() : defaultsfile::normalized(value);
    if (!removing && !stored.isValid()) {
        qCWarning(lcDefaults).noquote()
            << "Refused to store a value of type" << value.typeName() << "under" << key;
        return false;
    }

    QMutexLocker locker(&m_mutex);
    if (!openLockFileLocked(true))
        return false;
    FileLock lock(m_lockFd);
    refreshLocked(true);
    if (m_loaded->unreadable) {
        // Still in place because it could not be moved aside: writing would lose it.
        return false;
    }
    if (removing && !m_values.contains(key))
        return true;

    QVariantMap next = m_values;
    if (removing)
        next.remove(key);
    else
        next.insert(key, stored);
    if (auto written = privatefile::write(m_path, defaultsfile::serialize(next)); !written) {
        qCWarning(lcDefaults).noquote() << "Cannot write" << m_path << ":" << written.error();
        return false;
    }
    m_values = std::move(next);
    m_loaded = std::make_unique<FileState>(FileState::of(QFile::encodeName(m_path)));
    mapGenerationLocked();
    if (m_generation)
        m_seenGeneration =
            std::atomic_ref<quint64>(*m_generation).fetch_add(1, std::memory_order_acq_rel) + 1;
    return true;
}

bool UserDefaults::toBool(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(u"yes", Qt::CaseInsensitive) == 0 || text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"no", Qt::CaseInsensitive) == 0 || text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        return toInteger(value) != 0;
    }
    default:
        return false;
    }
}

qint64 UserDefaults::toInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return clampToInteger(value.toDouble());
    case QMetaType::QString: {
        const QString digits = leadingNumber(value.toString(), false);
        if (digits.isEmpty())
            return 0;
        bool ok = false;
        const qint64 i = digits.toLongLong(&ok);
        if (ok)
            return i;
        return digits.startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                       : std::numeric_limits<qint64>::max();
    }
    default:
        return 0;
    }
}

double UserDefaults::toDouble(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString: {
        const QString number = leadingNumber(value.toString(), true);
        return number.isEmpty() ? 0.0 : number.toDouble();
    }
    default:
        return 0.0;
    }
}

std::optional<QString> UserDefaults::toText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

bool UserDefaults::boolForKey(const QString& key) const
{
    return toBool(object(key));
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return toInteger(object(key));
}

double UserDefaults::doubleForKey(const QString& key) const
{
    return toDouble(object(key));
}

std::optional<QString> UserDefaults::stringForKey(const QString& key) const
{
    return toText(object(key));
}

std::optional<QByteArray> UserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QDateTime> UserDefaults::dateForKey(const QString& key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value.toDateTime();
}

} // namespace kairu
