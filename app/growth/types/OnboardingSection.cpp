/*
 * Writes checklist sections as JSON text, nesting the encoders from section down to badge and
 * item. Structure and key order are put together by hand here, while string values go through Qt's
 * writer for quoting and escaping. The key lists repeat the records' jsonFields, so a field added
 * there reaches this output only once it is added here too.
 */
#include "app/growth/types/OnboardingSection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kairu {

namespace {

// A JSON string with its quotes and escapes, as the JSON writer makes it.
QByteArray jsonString(const QString& text)
{
    // A QJsonDocument holds an array or an object, not a bare string, so the text is wrapped in an
    // array and the brackets are cut off: ["a"] has 5 bytes, and mid(1, 3) leaves "a" with its
    // quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// `"key":value` pairs in the order given.
QByteArray orderedObject(std::initializer_list<std::pair<const char*, QByteArray>> pairs)
{
    QByteArray out = "{";
    for (const auto& [key, value] : pairs) {
        // A size above 1 means a pair is already written, so commas fall only between pairs and an
        // empty list gives {}.
        if (out.size() > 1)
            out += ',';
        out += jsonString(QString::fromLatin1(key)) + ':' + value;
    }
    return out + '}';
}

template <typename T, typename F> QByteArray orderedArray(const QList<T>& elements, F encode)
{
    QByteArray out = "[";
    for (const T& element : elements) {
        if (out.size() > 1)
            out += ',';
        out += encode(element);
    }
    return out + ']';
}

QByteArray encodeBadge(const OnboardingBadge& badge)
{
    return orderedObject({{"variant", jsonString(toString(badge.variant))},
                          {"id", jsonString(badge.id)},
                          {"title", jsonString(badge.title)}});
}

QByteArray encodeItem(const OnboardingItem& item)
{
    return orderedObject({{"id", jsonString(item.id)}, {"title", jsonString(item.title)}});
}

QByteArray encodeSection(const OnboardingSection& section)
{
    return orderedObject({{"id", jsonString(section.id)},
                          {"title", jsonString(section.title)},
                          {"rewards", orderedArray(section.rewards, encodeBadge)},
                          {"stages", orderedArray(section.stages, encodeItem)}});
}

} // namespace

QByteArray encodeOnboardingSections(const QList<OnboardingSection>& sections)
{
    return orderedArray(sections, encodeSection);
}

} // namespace kairu
