#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace kairu {

// One defaults domain kept in one file: the standard domain of the process or a suite shared with other
// processes. Values keep their type (bool, integer, double, text, data, date, array, dictionary).
//
// Reads are served from memory. Every write takes an exclusive lock on "<file>.lock", loads the file again
// if it changed, applies the one change, replaces the file atomically and then counts up a generation number
// kept in the lock file, which every process maps into memory. A read compares that number with the one its
// copy was loaded at (no system call) and looks at the file again only when it moved, so a write by another
// process is seen by the next read; a file changed by other means is noticed within a second. Processes
// writing different keys at once never drop each other's keys.
//
// A file that cannot be read is renamed aside ("<file>.corrupt", never replacing an earlier one), reported
// once, and the domain starts empty. Safe to use from several threads.
class UserDefaults
{
public:
    explicit UserDefaults(QString filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The standard domain of this process: "defaults.json" in the application's config folder. Made on first
    // use; replacing it redirects every later reader of the standard domain.
    static std::shared_ptr<UserDefaults> standard();
    static void setStandard(std::shared_ptr<UserDefaults> domain);
    // The domain named `suiteName` in `folder` (an app-group container, for example).
    static std::shared_ptr<UserDefaults> suite(const QString& suiteName, const QString& folder);

    QString filePath() const { return m_path; }

    // The stored value with its own type, or an invalid QVariant when the key is absent.
    QVariant object(const QString& key) const;
    QVariantMap dictionaryRepresentation() const;

    // Stores a value; an invalid or null QVariant removes the key. Types that cannot be stored are refused.
    // Returns false (and reports why) when the value was not stored.
    bool set(const QString& key, const QVariant& value);
    bool setBool(const QString& key, bool value) { return set(key, value); }
    bool setInteger(const QString& key, qint64 value) { return set(key, QVariant(value)); }
    bool setDouble(const QString& key, double value) { return set(key, value); }
    bool setString(const QString& key, const QString& value) { return set(key, value); }
    bool setData(const QString& key, const QByteArray& value) { return set(key, value); }
    bool setDate(const QString& key, const QDateTime& value) { return set(key, value); }
    bool removeObject(const QString& key) { return set(key, QVariant()); }

    // Converting readers. A Bool or number gives its truth or value; a text is read as a number ("12", "3.5";
    // "yes"/"true" and "no"/"false" for Bool); anything else, or no value, gives false or 0.
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // A text, or a number written out ("0", "0.5"; a Bool as "1" or "0"); nothing for other values.
    std::optional<QString> stringForKey(const QString& key) const;
    // Strict readers: the value only when it is stored with that type.
    std::optional<QByteArray> dataForKey(const QString& key) const;
    std::optional<QDateTime> dateForKey(const QString& key) const;

    // The conversions above, on a value already in hand.
    static bool toBool(const QVariant& value);
    static qint64 toInteger(const QVariant& value);
    static double toDouble(const QVariant& value);
    static std::optional<QString> toText(const QVariant& value);

private:
    struct FileState;
    // All three run with m_mutex held; `writeLockHeld` tells whether this process holds the file lock.
    void refreshLocked(bool writeLockHeld) const;
    void loadLocked(const FileState& state, bool writeLockHeld) const;
    bool moveUnreadableAsideLocked(const QString& why, bool writeLockHeld) const;
    bool openLockFileLocked(bool makeFolder) const;
    void mapGenerationLocked() const;

    const QString m_path;
    const QString m_lockPath;
    mutable QMutex m_mutex;
    mutable QVariantMap m_values;
    mutable std::unique_ptr<FileState> m_loaded;
    mutable int m_lockFd = -1;
    mutable quint64* m_generation = nullptr; // shared with the other processes through the lock file
    mutable quint64 m_seenGeneration = 0;
    mutable qint64 m_lastLookMs = 0;
};

} // namespace kairu
