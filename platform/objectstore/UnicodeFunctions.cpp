#include "platform/objectstore/UnicodeFunctions.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <memory>
#include <sqlite3.h>

namespace kairu {
namespace {

QByteArrayView textBytes(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QByteArrayView(data, sqlite3_value_bytes(value));
}

bool isAscii(QByteArrayView bytes)
{
    for (char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    return true;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Only letters A to Z fold when both sides are ASCII; no character outside ASCII can take part.
bool asciiContains(QByteArrayView text, const QByteArray& lowerPart)
{
    const qsizetype last = text.size() - lowerPart.size();
    for (qsizetype start = 0; start <= last; ++start) {
        qsizetype i = 0;
        while (i < lowerPart.size() && asciiLower(text[start + i]) == lowerPart[i])
            ++i;
        if (i == lowerPart.size())
            return true;
    }
    return false;
}

void unicodeContains(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The searched part is the same bound value for every row: folded once per statement.
    std::unique_ptr<UnicodeContains> fresh;
    const auto* part = static_cast<const UnicodeContains*>(sqlite3_get_auxdata(context, 1));
    if (!part) {
        fresh = std::make_unique<UnicodeContains>(textBytes(argv[1]));
        part = fresh.get();
    }
    const bool found = part->foundIn(textBytes(argv[0]));
    // SQLite keeps the folded part for the next rows, or frees it at once when the argument is not constant.
    if (fresh)
        sqlite3_set_auxdata(context, 1, fresh.release(),
                            [](void* p) { delete static_cast<UnicodeContains*>(p); });
    sqlite3_result_int(context, found ? 1 : 0);
}

} // namespace

UnicodeContains::UnicodeContains(QByteArrayView part)
    : m_ascii(isAscii(part)), m_folded(QString::fromUtf8(part).toCaseFolded())
{
    if (m_ascii)
        for (char c : part)
            m_lowerAscii += asciiLower(c);
}

bool UnicodeContains::foundIn(QByteArrayView text) const
{
    return m_ascii && isAscii(text) ? asciiContains(text, m_lowerAscii)
                                    : QString::fromUtf8(text).toCaseFolded().contains(m_folded);
}

bool registerUnicodeFunctions(QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto* db = *static_cast<sqlite3* const*>(handle.constData());
    if (!db)
        return false;
    return sqlite3_create_function_v2(db, "unicode_contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &unicodeContains, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace kairu
