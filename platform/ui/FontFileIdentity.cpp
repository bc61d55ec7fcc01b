#include "platform/ui/FontFileIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QtEndian>

namespace kairu::ui {

namespace {

// The table `tag` of the sfnt font file at `path` (TrueType or OpenType), read through its table directory;
// empty when the file is not one or has no such table.
QByteArray sfntTable(const QString& path, const QByteArray& tag)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(12);
    if (header.size() != 12)
        return {};
    const quint16 tables = qFromBigEndian<quint16>(header.constData() + 4);
    const QByteArray directory = file.read(qint64(tables) * 16);
    if (directory.size() != qsizetype(tables) * 16)
        return {};
    for (quint16 i = 0; i < tables; ++i) {
        const char* record = directory.constData() + i * 16;
        if (QByteArray(record, 4) != tag)
            continue;
        const quint32 offset = qFromBigEndian<quint32>(record + 8);
        const quint32 length = qFromBigEndian<quint32>(record + 12);
        if (!file.seek(offset))
            return {};
        const QByteArray table = file.read(length);
        return table.size() == qsizetype(length) ? table : QByteArray();
    }
    return {};
}

} // namespace

bool FontFileIdentity::isInstalledAsIs() const
{
    QFile file(systemPath);
    if (file.size() != size || !file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return hash.addData(&file) && hash.result().toHex() == sha1.toLower();
}

bool FontFileIdentity::isOfferedBySystem() const
{
    const QByteArray head = sfntTable(systemPath, QByteArrayLiteral("head"));
    if (head.isEmpty())
        return false;
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setPixelSize(13);
    // A missing face would be stood in for by another font: its tables are not this file's.
    font.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(font).fontTable("head") == head;
}

} // namespace kairu::ui
