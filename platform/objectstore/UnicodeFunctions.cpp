#include "platform/objectstore/UnicodeFunctions.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace kairu {
namespace {

QString textArgument(sqlite3_value* value)
{
    const auto* data = static_cast<const QChar*>(sqlite3_value_text16(value));
    const int bytes = sqlite3_value_bytes16(value);
    return QString(data, bytes / static_cast<int>(sizeof(QChar)));
}

void unicodeContains(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const QString text = textArgument(argv[0]);
    const QString part = textArgument(argv[1]);
    sqlite3_result_int(context, text.toCaseFolded().contains(part.toCaseFolded()) ? 1 : 0);
}

} // namespace

bool registerUnicodeFunctions(QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto* db = *static_cast<sqlite3* const*>(handle.constData());
    if (!db)
        return false;
    return sqlite3_create_function_v2(db, "unicode_contains", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                      &unicodeContains, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace kairu
