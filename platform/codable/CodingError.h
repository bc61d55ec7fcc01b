#pragma once

#include <QString>

namespace kairu {

// Why a value could not be written or read as JSON. `path` names the field where it happened.
struct CodingError {
    enum class Kind { invalidValue, typeMismatch, keyNotFound, valueNotFound, dataCorrupted };
    Kind kind = Kind::dataCorrupted;
    QString message;
    QString path;

    QString localizedDescription() const { return path.isEmpty() ? message : path + u": " + message; }
    CodingError at(const QString& component) const;
    friend bool operator==(const CodingError&, const CodingError&) = default;
};

} // namespace kairu
