#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <tl/expected.hpp>

class QIODevice;

namespace kairu {

// Writes an exported file in one piece: to a temporary file beside it that then replaces it, so a failure
// leaves the old file as it was; straight into the file only where its folder refuses a temporary file.
class ExportFileWriter
{
public:
    // Writes `bytes` to `device`, giving the bytes written or -1; tests stand in a full disk here.
    using Write = std::function<qint64(QIODevice& device, QByteArrayView bytes)>;

    explicit ExportFileWriter(Write write = {});

    // Why the file could not be written, in the system's words, on failure.
    tl::expected<void, QString> write(const QString& path, const QByteArray& bytes) const;

private:
    Write m_write;
};

} // namespace kairu
