#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QSqlDatabase;

namespace kairu {

// SQL functions that SQLite lacks for text beyond ASCII, registered on every connection:
//   unicode_contains(text, part)  1 when `text` contains `part` ignoring case (full Unicode case
//                                  folding; accents still count), 0 otherwise or when either is NULL.
// SQLite's own lower() and LIKE fold ASCII letters only.
bool registerUnicodeFunctions(QSqlDatabase& database);

// The test of unicode_contains with its `part` folded once, for looking through many texts (UTF-8).
class UnicodeContains
{
public:
    explicit UnicodeContains(QByteArrayView part);
    bool foundIn(QByteArrayView text) const;

private:
    bool m_ascii;
    QString m_folded;
    QByteArray m_lowerAscii;
};

} // namespace kairu
