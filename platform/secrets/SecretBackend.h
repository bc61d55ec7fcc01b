#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// Where secrets are kept between runs: the desktop's secret service, or a private file. Error texts never
// hold a secret.
class SecretBackend
{
public:
    using WriteDone = std::function<void(std::optional<QString> error)>;

    virtual ~SecretBackend() = default;
    // The stored values of `keys`; a key with nothing stored is left out. An error when the store did not
    // answer at all.
    virtual tl::expected<QHash<QString, QString>, QString> readAll(const QStringList& keys) = 0;
    // Stores one value; `done` follows, at once or later, with an error text when it was not stored.
    virtual void write(const QString& key, const QString& value, WriteDone done) = 0;
    // Names the store in messages (never a secret).
    virtual QString name() const = 0;
};

} // namespace kairu
