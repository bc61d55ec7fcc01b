/*
 * Splits version texts at their dots and reads the pieces as numbers, for three uses: a padded
 * text that shows whether a version changed, an ordering, and a test for a major or minor step.
 * The first two read a bad piece as 0, while the last refuses the whole version.
 */
#include "app/shell/VersionChecker.h"

#include "Environment/ProcessEnvironment.h"

#include <limits>

namespace kairu {

QStringList VersionChecker::pieces(const QString& version)
{
    return version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

std::optional<qint64> VersionChecker::wholeNumber(const QString& piece)
{
    qsizetype i = 0;
    bool negative = false;
    if (!piece.isEmpty() && (piece.front() == u'+' || piece.front() == u'-')) {
        negative = piece.front() == u'-';
        i = 1;
    }
    // An empty piece or a lone sign has no digits and is no number.
    if (i == piece.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, as signed overflow is undefined. At 922337203685477580 a
        // further 7 still fits and gives the largest qint64, while an 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

QString VersionChecker::appendVersionSectionWithPadding(const QString& version)
{
    QString padded;
    for (const QString& piece : pieces(version))
        padded += QString::asprintf("%03lld", static_cast<long long>(wholeNumber(piece).value_or(0)));
    // Three digits are a minimum, so 1.1000 gives 0011000. Such texts serve to test for equality,
    // not order.
    return padded;
}

std::optional<QString> VersionChecker::bundleShortVersion()
{
    return ProcessEnv::infoValue(QStringLiteral("CFBundleShortVersionString"));
}

tl::expected<QString, VersionError>
VersionChecker::getLocalVersionString(const std::optional<QString>& shortVersion)
{
    if (!shortVersion)
        return tl::unexpected(VersionError::invalidBundleInfo());
    return appendVersionSectionWithPadding(*shortVersion);
}

int VersionChecker::compareVersions(const QString& a, const QString& b)
{
    const QStringList left = pieces(a);
    const QStringList right = pieces(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? wholeNumber(left.at(i)).value_or(0) : 0;
        const qint64 r = i < right.size() ? wholeNumber(right.at(i)).value_or(0) : 0;
        // The first differing piece decides: 1.10 against 1.9 ties on 1, then 10 beats 9 and the
        // result is 1.
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool VersionChecker::isMajorOrMinorAhead(const QString& local, const QString& remote)
{
    const auto numbers = [](const QString& version) -> std::optional<QList<qint64>> {
        const QStringList parts = pieces(version);
        if (parts.size() < 2)
            return std::nullopt;
        QList<qint64> values;
        for (const QString& part : parts) {
            const auto value = wholeNumber(part);
            if (!value)
                return std::nullopt;
            values.append(*value);
        }
        return values;
    };
    const auto l = numbers(local);
    const auto r = numbers(remote);
    if (!l || !r)
        return false;
    // The minor numbers count only when the majors are equal: from 1.9 to 2.0 is ahead, from 2.5
    // to 1.9 is not, and neither is 1.2.3 to 1.2.9.
    return r->at(0) > l->at(0) || (r->at(0) == l->at(0) && r->at(1) > l->at(1));
}

} // namespace kairu
