/*
 * Saves bytes through QSaveFile, which replaces the target only at commit. The actual write goes
 * through a replaceable function, and a failed open, write or commit comes back as the error text.
 */
#include "app/preferences/ExportFileWriter.h"

#include <QSaveFile>

namespace kairu {

ExportFileWriter::ExportFileWriter(Write write) : m_write(std::move(write))
{
    if (!m_write)
        m_write = [](QIODevice& device, QByteArrayView bytes) {
            return device.write(bytes.data(), bytes.size());
        };
}

tl::expected<void, QString> ExportFileWriter::write(const QString& path, const QByteArray& bytes) const
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return tl::unexpected(file.errorString());
    if (m_write(file, bytes) != bytes.size()) {
        // The reason is read before cancelling so that it describes the write itself. A short
        // write may set no error, hence the fixed text.
        const QString reason = file.errorString();
        file.cancelWriting();
        return tl::unexpected(reason.isEmpty() ? QStringLiteral("The file could not be written completely.")
                                               : reason);
    }
    if (!file.commit())
        return tl::unexpected(file.errorString());
    return {};
}

} // namespace kairu
