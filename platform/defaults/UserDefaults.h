#pragma once

#include "platform/files/PrivateFile.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>

namespace kairu {

class DefaultsDomain;

// One defaults domain kept in one file: the standard domain of the process or a suite shared with other
// processes. Values keep their type (bool, integer, double, text, data, date, array, dictionary).
//
// Every UserDefaults over the same file in this process shares one copy of the domain, so an assignment is
// seen at once by every reader in the process. The file is written by a background writer: assignments made
// close together are folded into one write that takes an exclusive lock on "<file>.lock", loads the file
// again if another process changed it, applies this process's changes, replaces the file atomically and
// syncs it, then counts up the generation number kept in the lock file. A reader compares that number with
// the one its copy was loaded at and looks at the file again only when it moved, so another process sees a
// change once it is written (reads within 0.1 ms of each other share one look at the number); a file changed
// by other means is noticed within a second. Processes writing
// different keys at once never drop each other's keys. Pending assignments are written on flush(), when the
// last UserDefaults of the domain goes, when the application quits, at exit and on SIGTERM.
//
// A file that cannot be read is renamed aside ("<file>.corrupt", never replacing an earlier one, mode 0600),
// reported once, and the domain starts empty. Safe to use from several threads.
class UserDefaults
{
public:
    enum class Access { readWrite, readOnly };
    // A read-only domain (an extension reading the app's suite) refuses every assignment, never writes, locks
    // or makes a file, and reads an unreadable file as empty, leaving it where it is.
    explicit UserDefaults(const QString& filePath, Access access = Access::readWrite);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The standard domain of this process: "defaults.json" in the application's config folder. Made on first
    // use; replacing it redirects every later reader of the standard domain.
    static std::shared_ptr<UserDefaults> standard();
    static void setStandard(std::shared_ptr<UserDefaults> domain);
    // The domain named `suiteName` in `folder` (an app-group container, for example).
    static std::shared_ptr<UserDefaults> suite(const QString& suiteName, const QString& folder);

    // The same domain for reading only.
    static std::shared_ptr<UserDefaults> readOnlySuite(const QString& suiteName, const QString& folder);

    QString filePath() const;
    bool isReadOnly() const;

    // The stored value with its own type, or an invalid QVariant when the key is absent.
    QVariant object(const QString& key) const;
    QVariantMap dictionaryRepresentation() const;

    // Stores a value; an invalid or null QVariant removes the key. Readers in this process see it at once;
    // the file follows in the background. Refused, with false and a warning, when the value cannot be stored
    // (a type the file has no form for, a date outside years 1-9999, nesting deeper than 64), when it would
    // make the domain larger than a reader accepts, or when the file is unreadable and could not be moved
    // aside (writing would lose it).
    bool set(const QString& key, const QVariant& value);
    bool setBool(const QString& key, bool value) { return set(key, value); }
    bool setInteger(const QString& key, qint64 value) { return set(key, QVariant(value)); }
    bool setDouble(const QString& key, double value) { return set(key, value); }
    bool setString(const QString& key, const QString& value) { return set(key, value); }
    bool setData(const QString& key, const QByteArray& value) { return set(key, value); }
    bool setDate(const QString& key, const QDateTime& value) { return set(key, value); }
    bool removeObject(const QString& key) { return set(key, QVariant()); }

    // Writes every assignment made so far and waits until it is on the disk. False when a write failed (it
    // was reported, and the assignments stay pending for the next write) or an assignment had to be dropped.
    bool flush();
    // flush() of every domain open in this process.
    static bool flushAll();
    // Starts writing the assignments made so far without waiting for more to fold in; returns at once. A
    // write that failed is still tried again only when its retry is due.
    void startWrite();
    // Finishes once every assignment made so far has been through a write that ended, on the writer's thread:
    // another process reading the file then finds them, unless that write failed (it was reported, and they
    // wait for the next one). Already finished when none is waiting. Never makes a write come sooner.
    QFuture<void> written();

    // How long the writer waits after an assignment for more to fold into the same write (default 20 ms).
    void setWriteDelay(std::chrono::milliseconds delay);
    // Asked before each step of a write of this domain in this process (tests fail chosen steps).
    void setFaultHook(privatefile::FaultHook hook);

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
    std::shared_ptr<DefaultsDomain> m_domain;
};

} // namespace kairu
