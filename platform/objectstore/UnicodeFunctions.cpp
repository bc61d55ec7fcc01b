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

// The searched part, folded once per statement: it is the same bound value for every row.
struct FoldedPart
{
    explicit FoldedPart(QByteArrayView bytes)
        : ascii(isAscii(bytes)), folded(QString::fromUtf8(bytes).toCaseFolded())
    {
        if (ascii)
            for (char c : bytes)
                lowerAscii += asciiLower(c);
    }

    bool ascii;
    QString folded;
    QByteArray lowerAscii;
};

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
    std::unique_ptr<FoldedPart> fresh;
    const auto* part = static_cast<const FoldedPart*>(sqlite3_get_auxdata(context, 1));
    if (!part) {
        fresh = std::make_unique<FoldedPart>(textBytes(argv[1]));
        part = fresh.get();
    }
    const QByteArrayView text = textBytes(argv[0]);
    const bool found = part->ascii && isAscii(text)
                           ? asciiContains(text, part->lowerAscii)
                           : QString::fromUtf8(text).toCaseFolded().contains(part->folded);
    // SQLite keeps the folded part for the next rows, or frees it at once when the argument is not constant.
    if (fresh)
        sqlite3_set_auxdata(context, 1, fresh.release(), [](void* p) { delete static_cast<FoldedPart*>(p); });
    sqlite3_result_int(context, found ? 1 : 0);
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
    return sqlite3_create_function_v2(db, "unicode_contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &unicodeContains, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace kairu
