#pragma once

// A defaults domain's file as another process would find it on the disk.
#include "platform/defaults/DefaultsFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace kairu::test {

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The values in the file itself; a file that does not read gives {"unreadable": why}.
inline QVariantMap readValues(const QString& path)
{
    auto parsed = defaultsfile::parse(readAll(path));
    return parsed ? *parsed : QVariantMap{{QStringLiteral("unreadable"), parsed.error()}};
}

inline void writeRaw(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace kairu::test
