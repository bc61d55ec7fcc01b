#include "platform/objectstore/NativeStatement.h"

#include "platform/objectstore/StoredValue.h"

#include <array>
#include <sqlite3.h>

namespace kairu {

void NativeStatement::bindText(int index, const QString& text)
{
    // The store keeps text as UTF-8: handed UTF-16, SQLite would convert it again, with an allocation, on
    // every insert and comparison. Null text has no data, which SQLite would bind as NULL, and stored text
    // is never NULL.
    // Ids, kinds and most names are short ASCII: narrowed on the stack, they cost no allocation of their own
    // (SQLite copies them anyway). Anything else goes through Qt's encoder, which alone decides how a stray
    // surrogate is written.
    std::array<char, 128> ascii;
    if (text.size() <= qsizetype(ascii.size())) {
        const auto* units = reinterpret_cast<const char16_t*>(text.constData());
        qsizetype i = 0;
        for (; i < text.size() && units[i] < 0x80; ++i)
            ascii[size_t(i)] = char(units[i]);
        if (i == text.size()) {
            sqlite3_bind_text(m_statement, index + 1, ascii.data(), int(i), SQLITE_TRANSIENT);
            return;
        }
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_statement, index + 1, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()),
                      SQLITE_TRANSIENT);
}

void NativeStatement::bindText(int index, const std::optional<QString>& text)
{
    if (text)
        bindText(index, *text);
    else
        bindNull(index);
}

void NativeStatement::bindDate(int index, const QDateTime& date)
{
    if (date.isValid())
        sqlite3_bind_int64(m_statement, index + 1, date.toMSecsSinceEpoch());
    else
        bindNull(index);
}

void NativeStatement::bindDate(int index, const std::optional<QDateTime>& date)
{
    if (date)
        bindDate(index, *date);
    else
        bindNull(index);
}

void NativeStatement::bindBlob(int index, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        sqlite3_bind_zeroblob(m_statement, index + 1, 0);
    else
        sqlite3_bind_blob(m_statement, index + 1, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

void NativeStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index + 1);
}

void NativeStatement::bindVariant(int index, const QVariant& value)
{
    // Qt Sql binds a null text or null bytes as NULL too.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()) ||
        (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull())) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        bindBlob(index, value.toByteArray());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(m_statement, index + 1, value.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(m_statement, index + 1, value.toDouble());
        return;
    default:
        bindText(index, value.toString());
        return;
    }
}

bool NativeStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString NativeStatement::text(int column) const
{
    if (isNull(column))
        return QString();
    // The store keeps text as UTF-8: read as such it comes without SQLite's conversion and its allocation,
    // which cost more than the row itself on the long reads of the event log.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return data && bytes > 0 ? QString::fromUtf8(data, bytes) : QString(QLatin1StringView(""));
}

QByteArrayView NativeStatement::utf8(int column) const
{
    if (isNull(column))
        return QByteArrayView();
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(data ? data : "", sqlite3_column_bytes(m_statement, column));
}

std::optional<QString> NativeStatement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

qint64 NativeStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::optional<QDateTime> NativeStatement::date(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return QDateTime::fromMSecsSinceEpoch(int64(column), Qt::UTC);
    // The rest as Qt Sql hands them over: a real number, bytes or text.
    case SQLITE_FLOAT:
        return storedDate(QVariant(sqlite3_column_double(m_statement, column)));
    case SQLITE_BLOB:
        return storedDate(QVariant(blob(column)));
    default:
        return storedDate(QVariant(text(column)));
    }
}

QByteArray NativeStatement::blob(int column) const
{
    if (isNull(column))
        return QByteArray();
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return QByteArray(data ? data : "", bytes);
}

} // namespace kairu
