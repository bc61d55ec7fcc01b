/*
 * Checks the decoded query of a URL-scheme call and turns it into typed fields. Texts are tested
 * for length and control characters, the category id for its alphabet, and the duration for its
 * range. The first failure ends the check, so a caller gets either a complete set or one error.
 * The duration helpers also serve callers outside this query, so text and numeric minutes share
 * the same bounds.
 */
#include "app/automation/types/URLSchemeParams.h"

#include <algorithm>

namespace kairu {

namespace {

constexpr qsizetype maxTitleLength = 500;
constexpr qsizetype maxNotesLength = 10'000;
constexpr qsizetype maxCategoryIdLength = 128;
constexpr qsizetype maxPasswordLength = 256;
constexpr qint64 maxDurationMinutes = 7 * 24 * 60;

// Which control characters a text may hold.
enum class Controls { refused, lineBreaksOnly, allowed };

// Counts code points rather than UTF-16 units, so an emoji stored as a surrogate pair uses up one
// character of the limit, not two.
qsizetype characterCount(const QString& text)
{
    return text.toUcs4().size();
}

bool hasControlCharacter(const QString& text, Controls controls)
{
    if (controls == Controls::allowed)
        return false;
    for (const QChar c : text) {
        if (controls == Controls::lineBreaksOnly && (c == u'\n' || c == u'\r'))
            continue;
        // This category also covers tab, NUL and DEL, so a tab is refused even where line breaks
        // are let through.
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString tooLong(const QString& name, qsizetype limit)
{
    return QStringLiteral("\"%1\" is longer than %2 characters").arg(name).arg(limit);
}

// Two layers of result: an error means refused, an empty optional means the name was absent. A
// name present with an empty value passes and comes back as an empty text, not as absent.
tl::expected<std::optional<QString>, QString>
checkedText(const QHash<QString, QString>& params, const QString& name, qsizetype limit, Controls controls)
{
    const auto it = params.constFind(name);
    if (it == params.constEnd())
        return std::nullopt;
    if (characterCount(*it) > limit)
        return tl::unexpected(tooLong(name, limit));
    if (hasControlCharacter(*it, controls))
        return tl::unexpected(QStringLiteral("\"%1\" holds a control character").arg(name));
    return *it;
}

tl::expected<std::optional<QString>, QString> checkedCategoryId(const QHash<QString, QString>& params)
{
    const QString name = QStringLiteral("categoryId");
    const auto it = params.constFind(name);
    if (it == params.constEnd())
        return std::nullopt;
    // Plain size is enough here, because an id that passes the loop below is pure ASCII, with one
    // unit per character.
    if (it->size() > maxCategoryIdLength)
        return tl::unexpected(tooLong(name, maxCategoryIdLength));
    for (const QChar c : *it)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return tl::unexpected(
                QStringLiteral("\"categoryId\" may hold only printable ASCII without blanks"));
    return *it;
}

} // namespace

tl::expected<std::optional<qint64>, QString> checkedDurationSecond(const std::optional<QString>& minutes)
{
    if (!minutes || minutes->isEmpty())
        return std::nullopt;
    // Only one sign is dropped, so "++5" still holds a "+" and fails the digit test.
    const QStringView digits =
        minutes->startsWith(u'+') ? QStringView(*minutes).mid(1) : QStringView(*minutes);
    // The emptiness test catches a lone "+", as all_of holds for an empty range. The ASCII bound
    // is needed because isDigit also accepts the digits of other scripts.
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c.isDigit() && c.unicode() < 0x80;
    });
    bool ok = false;
    const qint64 value = allDigits ? digits.toLongLong(&ok) : 0;
    // Text that is no number, or one too large for 64 bits, is passed on as 0. That lies below the
    // lower bound, so it gets the same error as "0" or "10081".
    return checkedMinutesInSeconds(ok ? value : 0, QStringLiteral("duration"));
}

tl::expected<qint64, QString> checkedMinutesInSeconds(qint64 minutes, const QString& name)
{
    // The range is tested before multiplying, so the product cannot overflow: the largest accepted
    // value, 10,080, gives 604,800 seconds.
    if (minutes < 1 || minutes > maxDurationMinutes)
        return tl::unexpected(
            QStringLiteral("\"%1\" must be whole minutes from 1 to %2").arg(name).arg(maxDurationMinutes));
    return minutes * 60;
}

tl::expected<URLSchemeParams, QString> URLSchemeParams::check(const QHash<QString, QString>& params)
{
    URLSchemeParams checked;
    // Stores an accepted value and returns an empty string, or returns the error and leaves the
    // target alone. An empty string therefore means success in the chain below, and the texts of
    // errors must not be empty.
    const auto text = [&](const char* name, qsizetype limit, Controls controls,
                          std::optional<QString>& into) {
        auto value = checkedText(params, QString::fromLatin1(name), limit, controls);
        if (value)
            into = std::move(*value);
        return value.has_value() ? QString() : value.error();
    };
    QString error = text("intent", maxTitleLength, Controls::refused, checked.intent);
    if (error.isEmpty())
        error = text("categoryName", maxTitleLength, Controls::refused, checked.categoryName);
    if (error.isEmpty())
        error = text("notes", maxNotesLength, Controls::lineBreaksOnly, checked.notes);
    if (error.isEmpty())
        error = text("password", maxPasswordLength, Controls::allowed, checked.password);
    if (!error.isEmpty())
        return tl::unexpected(error);
    auto categoryId = checkedCategoryId(params);
    if (!categoryId)
        return tl::unexpected(categoryId.error());
    checked.categoryId = std::move(*categoryId);
    const auto duration = params.constFind(QStringLiteral("duration"));
    // A missing parameter becomes an empty optional, which the helper reads like an empty value:
    // no length, no error.
    auto durationSecond = checkedDurationSecond(
        duration == params.constEnd() ? std::nullopt : std::optional<QString>(*duration));
    if (!durationSecond)
        return tl::unexpected(durationSecond.error());
    checked.durationSecond = *durationSecond;
    return checked;
}

} // namespace kairu
