#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

struct sqlite3_stmt;

namespace kairu {

// A prepared statement of a context's connection, bound and read through SQLite's C API: on the paths that
// move many rows, Qt Sql's QVariant per value costs more than SQLite itself. Values keep the store's forms
// (StoredValue.h): given text is never NULL, dates are UTC milliseconds or NULL. Parameters and columns
// count from 0, as in Qt Sql.
class NativeStatement
{
public:
    explicit NativeStatement(sqlite3_stmt* statement) : m_statement(statement) {}

    void bindText(int index, const QString& text);
    void bindText(int index, const std::optional<QString>& text); // absent: NULL
    void bindDate(int index, const QDateTime& date);              // invalid: NULL
    void bindDate(int index, const std::optional<QDateTime>& date);
    void bindBlob(int index, QByteArrayView bytes); // empty bytes are an empty blob, not NULL
    void bindNull(int index);
    // A value as Qt Sql binds it: text, whole and real numbers, bytes; NULL for a null variant, text or
    // bytes.
    void bindVariant(int index, const QVariant& value);

    bool isNull(int column) const;
    QString text(int column) const; // NULL reads as a null QString
    // The column's text as the store holds it (UTF-8), valid until the next step; NULL reads as a null view.
    QByteArrayView utf8(int column) const;
    std::optional<QString> optionalText(int column) const;
    QByteArray blob(int column) const; // NULL reads as a null QByteArray
    qint64 int64(int column) const;
    // A stored date as `storedDate` reads the value Qt Sql gives for the column: whole milliseconds, or
    // absent for NULL and for a value that is not a number.
    std::optional<QDateTime> date(int column) const;

private:
    sqlite3_stmt* m_statement;
};

} // namespace kairu
