#pragma once

#include <QString>

namespace kairu {

// Why a change of this device was not recorded. Nothing of it was applied: neither its log row nor its
// effect on the stores remains.
struct EventCommitError
{
    enum class Kind {
        encoding, // the record could not be written as JSON
        storage,  // the store refused the row or the change, or the save
        // The change does not apply to the stored record: a session edit whose every field a later edit
        // changed, an edit of a session, category or profile that is gone, or a deletion of the default
        // profile.
        notApplied,
    };
    Kind kind = Kind::storage;
    QString message;

    QString localizedDescription() const { return message; }
    friend bool operator==(const EventCommitError&, const EventCommitError&) = default;
};

} // namespace kairu
