#pragma once

#include "platform/secrets/SecretBackend.h"

namespace kairu {

// Secrets in one JSON file of their own, replaced whole on every write (mode 0600, folder 0700). Used where
// no secret service answers; never a defaults file, so settings can be shared or copied without them.
class FileSecretBackend final : public SecretBackend
{
public:
    explicit FileSecretBackend(QString path) : m_path(std::move(path)) {}

    tl::expected<QHash<QString, QString>, QString> readAll(const QStringList& keys) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    QString name() const override { return m_path; }
    // Deletes the file; an error text when it could not (a missing file is no error).
    std::optional<QString> remove();

private:
    QString m_path;
    QHash<QString, QString> m_values;
};

} // namespace kairu
