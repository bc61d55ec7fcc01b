/*
 * Holds the coders for scalar values, the step between JSON bytes and QJsonValue, and the app's
 * snake-case coder settings. Decoding checks the JSON type first and returns a mismatch as an
 * error value without coercing, so the string "1" is not read as a number. Errors made here leave
 * the path empty, because the record, list and map coders that call in through encodeJson and
 * decodeJson add it on the way out. The one state kept between calls is a per-thread cache of
 * converted keys.
 */
#include "platform/codable/Json.h"

#include <QJsonParseError>
#include <QVariant>
#include <charconv>

namespace kairu {

namespace json::detail {

CodingError typeMismatch(const char* expected, const QJsonValue& found)
{
    static const char* const names[] = {"null", "a bool", "a number", "a string", "an array", "an object"};
    // The type's number indexes the table; Undefined lies outside it and is reported as "nothing".
    const int t = found.type();
    const char* foundName = t >= 0 && t < 6 ? names[t] : "nothing";
    return CodingError{CodingError::Kind::typeMismatch,
                       QStringLiteral("expected %1, found %2").arg(QLatin1StringView(expected),
                                                                   QLatin1StringView(foundName)),
                       {}};
}

// Brings an incoming key into the form in which record fields are matched. A key without an
// underscore comes back as it is, so "startDate" is accepted under snake case as well.
QString convertedKey(const QString& key, KeyCoding keys)
{
    if (keys == KeyCoding::useDefaultKeys || !key.contains(u'_'))
        return key;
    thread_local QHash<QString, QString> cache;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Keys come from the input, so the cache is emptied once it passes 4096 entries and cannot
    // grow without end. Results are returned by value, so clearing leaves no caller with a
    // dangling reference.
    if (cache.size() > 4096)
        cache.clear();
    return *cache.insert(key, fromSnakeCase(key));
}

} // namespace json::detail

using json::detail::typeMismatch;

JsonResult<bool> JsonCoder<bool>::decode(const QJsonValue& json, const CodingContext&)
{
    if (!json.isBool())
        return tl::unexpected(typeMismatch("a bool", json));
    return json.toBool();
}

JsonResult<QJsonValue> JsonCoder<double>::encode(double v, const CodingContext&)
{
    // JSON has no form for NaN or infinity, so they fail here and never reach QJsonValue.
    if (!std::isfinite(v))
        return tl::unexpected(CodingError{CodingError::Kind::invalidValue, QStringLiteral("number is not finite"), {}});
    return QJsonValue(v);
}

// A float is written with the shortest digits that read back as the same float, so 0.3f is "0.3" and not
// the digits of its widened double.
JsonResult<QJsonValue> JsonCoder<float>::encode(float v, const CodingContext& c)
{
    // Hands a non-finite value on so that it fails with the same error as a double.
    if (!std::isfinite(v))
        return JsonCoder<double>::encode(v, c);
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    // Reading the short digits back gives the double nearest to 0.3, which is written as "0.3";
    // widening 0.3f directly would write 0.30000001192092896.
    double widened = 0;
    std::from_chars(buffer, end, widened);
    return JsonCoder<double>::encode(widened, c);
}

JsonResult<double> JsonCoder<double>::decode(const QJsonValue& json, const CodingContext&)
{
    if (!json.isDouble())
        return tl::unexpected(typeMismatch("a number", json));
    return json.toDouble();
}

JsonResult<qint64> JsonCoder<qint64>::decode(const QJsonValue& json, const CodingContext&)
{
    if (!json.isDouble())
        return tl::unexpected(typeMismatch("a number", json));
    // Integers parsed from text are held exactly; only real doubles go through the range check below.
    const QVariant exact = json.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    // A whole number held as a double passes, such as 1e3, while 3.5 fails. The range must be
    // tested before the cast, which is undefined for values that qint64 cannot hold.
    const double d = json.toDouble();
    // 2^63 itself is out of range, so compare against it exclusively.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted, QStringLiteral("number is not an integer"), {}});
    return json.toInteger(qint64(d));
}

JsonResult<int> JsonCoder<int>::decode(const QJsonValue& json, const CodingContext& c)
{
    // Going through qint64 reuses its whole-number test, and the limits are checked before
    // narrowing: 3000000000 is refused and does not wrap.
    auto wide = JsonCoder<qint64>::decode(json, c);
    if (!wide)
        return tl::unexpected(wide.error());
    if (*wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max())
        return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted, QStringLiteral("number out of range"), {}});
    return int(*wide);
}

JsonResult<QString> JsonCoder<QString>::decode(const QJsonValue& json, const CodingContext&)
{
    if (!json.isString())
        return tl::unexpected(typeMismatch("a string", json));
    return json.toString();
}

JsonResult<QJsonValue> JsonCoder<QDateTime>::encode(const QDateTime& v, const CodingContext&)
{
    // An invalid date has no text that decode could read back, so it fails on writing.
    if (!v.isValid())
        return tl::unexpected(CodingError{CodingError::Kind::invalidValue, QStringLiteral("date is not valid"), {}});
    return QJsonValue(json::encodeDate(v));
}

JsonResult<QDateTime> JsonCoder<QDateTime>::decode(const QJsonValue& json, const CodingContext&)
{
    if (!json.isString())
        return tl::unexpected(typeMismatch("a date string", json));
    if (auto date = json::decodeDate(json.toString()))
        return *date;
    return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted,
                                      QStringLiteral("date is not in the form 2024-05-01T09:30:00Z: ") + json.toString(),
                                      {}});
}

JsonResult<QJsonValue> JsonCoder<QByteArray>::encode(const QByteArray& v, const CodingContext&)
{
    return QJsonValue(QString::fromLatin1(v.toBase64()));
}

JsonResult<QByteArray> JsonCoder<QByteArray>::decode(const QJsonValue& json, const CodingContext&)
{
    if (!json.isString())
        return tl::unexpected(typeMismatch("a Base64 string", json));
    // With this option one stray character fails the whole value; by default Qt would skip it.
    // Characters outside Latin-1 turn into "?" in toLatin1, which is not Base64 either.
    auto result = QByteArray::fromBase64Encoding(json.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted, QStringLiteral("invalid Base64 data"), {}});
    return *result;
}

JsonResult<QJsonObject> JsonCoder<QJsonObject>::decode(const QJsonValue& json, const CodingContext&)
{
    if (!json.isObject())
        return tl::unexpected(typeMismatch("an object", json));
    return json.toObject();
}

QByteArray JSONEncoder::serialize(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: wrap it in an array and strip the brackets, so Qt writes it exactly as inside a document.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts the first and last byte, so "[5]" becomes "5".
    return wrapped.mid(1, wrapped.size() - 2);
}

JsonResult<QJsonValue> JSONDecoder::parse(const QByteArray& data)
{
    QJsonParseError error;
    // Bare scalars are valid JSON too; QJsonDocument only takes objects and arrays, so parse them in an array.
    const QByteArray trimmed = data.trimmed();
    const bool container = trimmed.startsWith('{') || trimmed.startsWith('[');
    const QJsonDocument document =
        QJsonDocument::fromJson(container ? data : QByteArray('[' + data + ']'), &error);
    if (error.error != QJsonParseError::NoError)
        return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted, error.errorString(), {}});
    if (document.isObject())
        return QJsonValue(document.object());
    const QJsonArray array = document.array();
    if (container)
        return QJsonValue(array);
    // Empty input was wrapped to "[]" and "1,2" to "[1,2]". Both parse as arrays but do not hold
    // exactly one value, so they are refused.
    if (array.size() != 1)
        return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted, QStringLiteral("not a single JSON value"), {}});
    return array.first();
}

JSONEncoder encoder()
{
    return JSONEncoder{KeyCoding::snakeCase};
}

JSONDecoder decoder()
{
    return JSONDecoder{KeyCoding::snakeCase};
}

} // namespace kairu
