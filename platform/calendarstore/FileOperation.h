#pragma once

#include "platform/files/PrivateFile.h"

#include <QString>
#include <functional>
#include <optional>

namespace kairu {

// The file operations of the store's writes: reading the file a change starts from, each step of replacing a
// file, and removing one. Tests fail chosen ones.
enum class FileOperation { open, createTemporary, write, sync, rename, syncFolder, unlink };

// Asked before each operation; an error text makes that operation fail with it.
using FileFaultHook = std::function<std::optional<QString>(FileOperation)>;

inline QString toString(FileOperation operation)
{
    switch (operation) {
    case FileOperation::open:
        return QStringLiteral("open");
    case FileOperation::unlink:
        return QStringLiteral("remove");
    case FileOperation::createTemporary:
        return privatefile::toString(privatefile::Step::createTemporary);
    case FileOperation::write:
        return privatefile::toString(privatefile::Step::write);
    case FileOperation::sync:
        return privatefile::toString(privatefile::Step::sync);
    case FileOperation::rename:
        return privatefile::toString(privatefile::Step::rename);
    case FileOperation::syncFolder:
        return privatefile::toString(privatefile::Step::syncFolder);
    }
    return {};
}

// The same hook over the steps of privatefile::write.
inline privatefile::FaultHook replacementSteps(const FileFaultHook& fault)
{
    if (!fault)
        return {};
    return [fault](privatefile::Step step) -> std::optional<QString> {
        switch (step) {
        case privatefile::Step::lock:
            return std::nullopt; // the store takes no lock
        case privatefile::Step::createTemporary:
            return fault(FileOperation::createTemporary);
        case privatefile::Step::write:
            return fault(FileOperation::write);
        case privatefile::Step::sync:
            return fault(FileOperation::sync);
        case privatefile::Step::rename:
            return fault(FileOperation::rename);
        case privatefile::Step::syncFolder:
            return fault(FileOperation::syncFolder);
        }
        return std::nullopt;
    };
}

} // namespace kairu
