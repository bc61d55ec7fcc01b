/*
 * Checks how a field declared with FieldRule::keyRequired treats null and a missing key, next to a
 * plain field that refuses null. The coder for Shade turns anything that is not a string into the
 * text "none", so a null that reaches it shows up in the decoded Swatch instead of as an error.
 */
#include "platform/codable/Json.h"

#include <QTest>

using namespace kairu;

namespace {

// A value whose coder reads null as a value of its own.
struct Shade
{
    QString text;
};

struct Swatch
{
    QString id;
    Shade shade;
    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &Swatch::id), field("shade", &Swatch::shade, FieldRule::keyRequired)};
    }
};

} // namespace

// Must stand at namespace scope and before the first decode of a Swatch, which needs this
// specialization.
template <> struct kairu::JsonCoder<Shade>
{
    static JsonResult<QJsonValue> encode(const Shade& v, const CodingContext&) { return QJsonValue(v.text); }
    static JsonResult<Shade> decode(const QJsonValue& json, const CodingContext&)
    {
        return Shade{json.isString() ? json.toString() : QStringLiteral("none")};
    }
};

class TestFieldRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyRequiredHandsNullToTheCoder()
    {
        const auto swatch =
            decoder().decodeValue<Swatch>(QJsonObject{{"id", "a"}, {"shade", QJsonValue::Null}});
        QVERIFY(swatch.has_value());
        QCOMPARE(swatch->shade.text, QStringLiteral("none"));
    }

    void keyRequiredStillNeedsTheKey()
    {
        const auto swatch = decoder().decodeValue<Swatch>(QJsonObject{{"id", "a"}});
        QVERIFY(!swatch.has_value());
        QCOMPARE(swatch.error().kind, CodingError::Kind::keyNotFound);
    }

    void requiredFieldsStillRefuseNull()
    {
        // The shade is a valid string, so the null id alone causes the refusal.
        QVERIFY(!decoder().decodeValue<Swatch>(QJsonObject{{"id", QJsonValue::Null}, {"shade", "x"}}));
    }
};

QTEST_GUILESS_MAIN(TestFieldRule)
#include "test_fieldrule.moc"
