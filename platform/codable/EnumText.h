#pragma once

#include <QString>
#include <optional>
#include <span>

namespace kairu {

// One row of an enumeration's stored text table.
template <typename E>
struct EnumText {
    E value;
    const char* text;
};

template <typename E>
concept TextEnum = std::is_enum_v<E> && requires(E e) { enumTextTable(e); };

template <TextEnum E>
QString enumToString(E value)
{
    for (const auto& row : enumTextTable(value))
        if (row.value == value)
            return QString::fromLatin1(row.text);
    return {};
}

// Exact, case-sensitive match; unknown text gives no value.
template <TextEnum E>
std::optional<E> enumFromString(QStringView text)
{
    for (const auto& row : enumTextTable(E{}))
        if (text == QLatin1StringView(row.text))
            return row.value;
    return std::nullopt;
}

template <TextEnum E>
QList<E> enumAllCases()
{
    QList<E> cases;
    for (const auto& row : enumTextTable(E{}))
        cases.append(row.value);
    return cases;
}

} // namespace kairu

// Declares the stored texts of an enumeration, in declaration order, with `toString(E)` and
// `E##FromString(text)` (unused ones are fine, as in a test's anonymous namespace). Use at namespace scope next
// to the enum:
//   KAIRU_ENUM_TEXT(KairuTheme, {KairuTheme::light, "light"}, {KairuTheme::dark, "dark"})
#define KAIRU_ENUM_TEXT(E, ...)                                                                                   \
    inline std::span<const ::kairu::EnumText<E>> enumTextTable(E)                                                 \
    {                                                                                                             \
        static constexpr ::kairu::EnumText<E> table[] = {__VA_ARGS__};                                            \
        return table;                                                                                             \
    }                                                                                                             \
    [[maybe_unused]] inline QString toString(E value) { return ::kairu::enumToString(value); }                   \
    [[maybe_unused]] inline std::optional<E> E##FromString(QStringView text)                                      \
    {                                                                                                             \
        return ::kairu::enumFromString<E>(text);                                                                  \
    }
