#pragma once

#include "platform/files/PrivateFile.h"

#include <QString>
#include <mutex>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// "<domain file>.lock": the lock every write of a domain holds, shared by the processes that use the domain,
// and the generation number that each write counts up in its first eight bytes, so that a reader can tell
// that the file changed with one small read. The file is never memory-mapped: another process (or a person)
// may empty or shorten it at any time, and a mapping would then kill this process on its next read. An
// empty, short or foreign lock file reads as "no generation": the caller takes that as "changed, re-read",
// and the next write puts a number back.
class DomainLockFile
{
public:
    // A read-only one only reads the generation of a lock file that exists; it never makes one or locks.
    explicit DomainLockFile(QString lockPath, bool readOnly = false)
        : m_path(std::move(lockPath)), m_readOnly(readOnly)
    {
    }
    ~DomainLockFile();
    DomainLockFile(const DomainLockFile&) = delete;
    DomainLockFile& operator=(const DomainLockFile&) = delete;

    // Opens the lock file (making its folder) without locking it; false when it cannot be opened.
    bool ensureOpen();
    // The generation number, or nothing when there is no usable lock file (yet).
    std::optional<quint64> generation() const;

    // Holds the lock against other processes and other threads of this one; released on destruction.
    class Held
    {
    public:
        Held(Held&& other) noexcept : m_owner(std::exchange(other.m_owner, nullptr)) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        Held& operator=(Held&&) = delete;
        ~Held();
        // Counts the generation up (rewriting a short or foreign number) and gives the new one.
        std::optional<quint64> bump();

    private:
        friend class DomainLockFile;
        explicit Held(DomainLockFile* owner) : m_owner(owner) {}
        DomainLockFile* m_owner;
    };
    // Opens the lock file first (making its folder when `makeFolder`); fails when it cannot be opened.
    tl::expected<Held, QString> lock(bool makeFolder, const privatefile::FaultHook& fault = {});

private:
    bool openLocked(bool makeFolder) const;

    const QString m_path;
    const bool m_readOnly;
    std::mutex m_threads; // flock does not exclude threads sharing one open file
    mutable std::mutex m_fdMutex;
    mutable int m_fd = -1;
};

} // namespace kairu
