/*
 * Converts a map of settings to typed JSON text and back, and measures entries in the same text
 * form. Values pass through normalized() before anything else, because encode() knows just the
 * eight kinds it returns. serialize() then joins the entryText() pieces between kHead and kTail,
 * while parse() checks the envelope and hands each member to decode(). entryBytes() measures the
 * same entryText() output, so the sizes it gives stay in step with what serialize() writes.
 */
#include "platform/defaults/DefaultsFileFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace kairu::defaultsfile {

namespace {

// kHead is built from this during static initialization, so it has to stay defined above kHead.
const QString kFormat = QStringLiteral("kairu-defaults");
constexpr int kVersion = 1;

QString dateText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

QJsonValue tagged(const char* type, const QJsonValue& value)
{
    return QJsonObject{{QStringLiteral("type"), QLatin1StringView(type)}, {QStringLiteral("value"), value}};
}

// JSON has no number for these and Qt would write null, so they travel as strings that decode()
// matches word for word.
QJsonValue encodeDouble(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return d;
}

// Expects a value that went through normalized(): a plain int, for example, has a type id that
// matches no case here. Containers recurse, so each nested item carries a tag of its own.
QJsonValue encode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return tagged("bool", value.toBool());
    case QMetaType::LongLong:
        return tagged("int", QString::number(value.toLongLong()));
    case QMetaType::Double:
        return tagged("double", encodeDouble(value.toDouble()));
    case QMetaType::QString:
        return tagged("string", value.toString());
    case QMetaType::QByteArray:
        return tagged("data", QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QDateTime:
        return tagged("date", dateText(value.toDateTime()));
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(encode(item));
        return tagged("array", array);
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encode(it.value()));
        return tagged("dictionary", object);
    }
    default:
        return QJsonValue(QJsonValue::Null); // never reached: values are normalized before they are stored
    }
}

tl::expected<QVariant, QString> decode(const QJsonValue& json, int depth = 0)
{
    // The outermost value has depth 0, so a scalar inside 64 containers sits at depth 64 and still
    // passes. normalizedAt() never lets a container reach depth 64, which keeps everything it
    // accepts within this limit.
    if (depth > kDeepestNesting)
        return tl::unexpected(QStringLiteral("values nested too deeply"));
    if (!json.isObject())
        return tl::unexpected(QStringLiteral("a value is not an object"));
    const QJsonObject object = json.toObject();
    const QString type = object.value(QStringLiteral("type")).toString();
    const QJsonValue v = object.value(QStringLiteral("value"));
    // Each branch needs both the tag and a fitting JSON kind. A tag of bool over the text "1"
    // matches nothing and ends at the malformed error below.
    if (type == u"bool" && v.isBool())
        return QVariant(v.toBool());
    if (type == u"int" && v.isString()) {
        bool ok = false;
        // Text beyond 64 bits, such as 9223372036854775808, clears ok and falls through to the
        // error instead of being clamped.
        const qint64 i = v.toString().toLongLong(&ok);
        if (ok)
            return QVariant(i);
    }
    if (type == u"double") {
        if (v.isDouble())
            return QVariant(v.toDouble());
        const QString text = v.toString();
        if (text == u"nan")
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (text == u"inf")
            return QVariant(std::numeric_limits<double>::infinity());
        if (text == u"-inf")
            return QVariant(-std::numeric_limits<double>::infinity());
    }
    if (type == u"string" && v.isString())
        return QVariant(v.toString());
    if (type == u"data" && v.isString()) {
        // Without the abort option Qt skips invalid characters and would return altered bytes as
        // if they were the stored ones.
        auto bytes =
            QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (bytes)
            return QVariant(*bytes);
    }
    if (type == u"date" && v.isString()) {
        // A text with an offset is accepted too: 02:00 at +02:00 becomes midnight UTC, the form
        // normalizedAt() produces.
        const QDateTime date = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (date.isValid())
            return QVariant(date.toUTC());
    }
    if (type == u"array" && v.isArray()) {
        QVariantList list;
        for (const QJsonValue& item : v.toArray()) {
            auto decoded = decode(item, depth + 1);
            if (!decoded)
                return decoded;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    if (type == u"dictionary" && v.isObject()) {
        QVariantMap map;
        const QJsonObject entries = v.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            auto decoded = decode(it.value(), depth + 1);
            if (!decoded)
                return decoded;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    return tl::unexpected(QStringLiteral("a value of type \"%1\" is malformed").arg(type));
}

// Folds related types into one: the smaller integers widen to qint64, float to double, string
// lists to variant lists and hashes to maps. An invalid result means refusal and travels up
// through the recursion, so one item that cannot be stored refuses the whole container.
QVariant normalizedAt(const QVariant& value, int depth)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return QVariant(value.toLongLong());
    case QMetaType::ULongLong:
        // 9223372036854775807 still fits; one more would turn negative in the signed form, so it
        // is refused.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return {};
        return QVariant(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
        return value;
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime().toUTC();
        // Only a date that reads back as itself: the text form has four-digit years.
        if (!date.isValid() || QDateTime::fromString(dateText(date), Qt::ISODateWithMs) != date)
            return {};
        return QVariant(date);
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        // Tested with >= where decode() uses >: a container at depth 64 is refused even when
        // empty, while a scalar at that depth is kept.
        if (depth >= kDeepestNesting)
            return {};
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            const QVariant n = normalizedAt(item, depth + 1);
            if (!n.isValid())
                return {};
            list.append(n);
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        if (depth >= kDeepestNesting)
            return {};
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            const QVariant n = normalizedAt(it.value(), depth + 1);
            if (!n.isValid())
                return {};
            map.insert(it.key(), n);
        }
        return map;
    }
    default:
        return {};
    }
}

// `"key":{"type":…,"value":…}` exactly as the document writer spells an object's member.
QByteArray entryText(const QString& key, const QVariant& value)
{
    // A QJsonDocument holds an array or an object, not a bare string. The key is therefore wrapped
    // in an array to get Qt's own escaping, and the brackets are cut off: ["a"] becomes "a".
    QByteArray text = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
    text.chop(1);      // "]"
    text.remove(0, 1); // "["
    text += ':';
    text += QJsonDocument(encode(value).toObject()).toJson(QJsonDocument::Compact);
    return text;
}

// The document around the members, keys in the order the document writer sorts them.
const QByteArray kHead = "{\"format\":\"" + kFormat.toUtf8() + "\",\"values\":{";
const QByteArray kTail = "},\"version\":" + QByteArray::number(kVersion) + '}';

} // namespace

QVariant normalized(const QVariant& value)
{
    return normalizedAt(value, 0);
}

qint64 entryBytes(const QString& key, const QVariant& value)
{
    // The extra byte is the comma. Key a holding true takes 32 bytes, so 33 are counted; with the
    // 51 of an empty domain that makes 84, one more than serialize() writes, since the first entry
    // has no comma.
    return entryText(key, value).size() + 1;
}

qint64 emptyDomainBytes()
{
    return kHead.size() + kTail.size();
}

QByteArray serialize(const QVariantMap& values)
{
    // Written member by member: building one QJsonObject costs time growing with the square of the keys.
    QByteArray text = kHead;
    bool first = true;
    // QVariantMap iterates in key order, so equal maps give the same bytes whatever order their
    // keys were set in.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!first)
            text += ',';
        first = false;
        text += entryText(it.key(), it.value());
    }
    text += kTail;
    return text;
}

tl::expected<QVariantMap, QString> parse(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return tl::unexpected(QStringLiteral("not JSON: ") + error.errorString());
    const QJsonObject root = document.object();
    // For an array document object() returns an empty object, so reading root before this test
    // does no harm.
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != kFormat)
        return tl::unexpected(QStringLiteral("not a defaults file"));
    // toInt() gives 0 for a version that is missing or is not a number, so those are refused here
    // as well.
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        return tl::unexpected(QStringLiteral("unknown version"));
    if (!root.value(QStringLiteral("values")).isObject())
        return tl::unexpected(QStringLiteral("no values"));
    QVariantMap values;
    const QJsonObject entries = root.value(QStringLiteral("values")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto decoded = decode(it.value());
        if (!decoded)
            return tl::unexpected(it.key() + u": " + decoded.error());
        values.insert(it.key(), *decoded);
    }
    return values;
}

} // namespace kairu::defaultsfile
