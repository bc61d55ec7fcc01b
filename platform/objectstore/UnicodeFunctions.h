#pragma once

class QSqlDatabase;

namespace kairu {

// SQL functions that SQLite lacks for text beyond ASCII, registered on every connection:
//   unicode_contains(text, part)  1 when `text` contains `part` ignoring case (full Unicode case
//                                  folding; accents still count), 0 otherwise or when either is NULL.
// SQLite's own lower() and LIKE fold ASCII letters only.
bool registerUnicodeFunctions(QSqlDatabase& database);

} // namespace kairu
