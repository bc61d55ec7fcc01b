/*
 * Gives typed access to key-value domains that are shared per file within the process. A registry
 * maps each cleaned path to a weakly held domain, and each UserDefaults keeps its domain alive and
 * forwards reads, assignments and flushes to it. Assignments are first brought into a form the
 * file can hold. The converting readers fetch the raw value and pass it to a static conversion,
 * which picks the result by the stored type.
 */
#include "platform/defaults/UserDefaults.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/Replaceable.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <limits>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcDefaults)

namespace kairu {

namespace {

// The domains open in this process, by file, so that every UserDefaults over one file shares one copy.
struct Registry
{
    std::mutex mutex;
    // Weak pointers let a domain go with its last UserDefaults; the entry left behind is swept
    // later by domainFor().
    QHash<QString, std::weak_ptr<DefaultsDomain>> domains;
};

Registry& registry()
{
    static auto* registry = new Registry; // never destroyed: domains still flush at exit
    return *registry;
}

// The mutex is held from the lookup to the insert, so two threads asking for the same file cannot
// each make a domain.
std::shared_ptr<DefaultsDomain> domainFor(const QString& filePath, bool readOnly)
{
    // Cleaning makes different spellings share one key: "/a/b/../c.json" and "/a/c.json" both
    // become "/a/c.json".
    const QString path = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    // A read-only copy is kept apart: it must not hand its readers a writable domain, nor the other way.
    const QString key = readOnly ? QStringLiteral("ro:") + path : path;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto existing = r.domains.value(key).lock())
        return existing;
    // Entries of domains that are gone are dropped only when a new domain is made, which keeps the
    // map from growing without end.
    for (auto it = r.domains.begin(); it != r.domains.end();)
        it = it.value().expired() ? r.domains.erase(it) : std::next(it);
    auto domain = std::make_shared<DefaultsDomain>(path, readOnly);
    r.domains.insert(key, domain);
    return domain;
}

// The leading number of a text, as the converting readers take it: " 12abc" is 12, "3.5" is 3.5.
QString leadingNumber(const QString& text, bool fraction)
{
    // The integer pattern stops at the first non-digit, so "3.5" gives "3" and ".5" gives nothing.
    static const QRegularExpression integer(QStringLiteral("^\\s*([+-]?\\d+)"));
    static const QRegularExpression real(
        QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto match = (fraction ? real : integer).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

qint64 clampToInteger(double d)
{
    if (std::isnan(d))
        return 0;
    // The literal rounds to 2^63 as a double, one more than the largest qint64. The test must
    // include equality, because casting 2^63 to qint64 is undefined.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

} // namespace

UserDefaults::UserDefaults(const QString& filePath, Access access)
    : m_domain(domainFor(filePath, access == Access::readOnly))
{
}

UserDefaults::~UserDefaults() = default;

namespace {
Replaceable<UserDefaults>& standardDomain()
{
    static Replaceable<UserDefaults> domain([] {
        return std::make_shared<UserDefaults>(
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
            QStringLiteral("/defaults.json"));
    });
    return domain;
}
} // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    return standardDomain().get();
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> domain)
{
    // Only later calls of standard() see the new domain; whoever already holds the earlier pointer
    // goes on using that one.
    standardDomain().set(std::move(domain));
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const QString& suiteName, const QString& folder)
{
    return std::make_shared<UserDefaults>(folder + u'/' + suiteName + QStringLiteral(".json"));
}

std::shared_ptr<UserDefaults> UserDefaults::readOnlySuite(const QString& suiteName, const QString& folder)
{
    return std::make_shared<UserDefaults>(folder + u'/' + suiteName + QStringLiteral(".json"),
                                          Access::readOnly);
}

bool UserDefaults::isReadOnly() const
{
    return m_domain->isReadOnly();
}

QString UserDefaults::filePath() const
{
    return m_domain->path();
}

QVariant UserDefaults::object(const QString& key) const
{
    return m_domain->object(key);
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    return m_domain->dictionary();
}

bool UserDefaults::set(const QString& key, const QVariant& value)
{
    // An invalid QVariant tells the domain to remove the key. A value that cannot be normalized
    // comes back invalid too, so it has to be caught below, or a refused assignment would delete
    // what was stored.
    const bool removing = !value.isValid() || value.typeId() == QMetaType::Nullptr;
    const QVariant stored = removing ? QVariant() : defaultsfile::normalized(value);
    if (!removing && !stored.isValid()) {
        qCWarning(lcDefaults).noquote() << "Refused to store a value of type" << value.typeName() << "under"
                                        << key << "(a type, date or nesting the settings file cannot hold)";
        return false;
    }
    return m_domain->set(key, stored);
}

bool UserDefaults::flush()
{
    return m_domain->flush();
}

void UserDefaults::startWrite()
{
    m_domain->startWrite();
}

QFuture<void> UserDefaults::written()
{
    return m_domain->written();
}

bool UserDefaults::flushAll()
{
    // Strong pointers are collected under the registry mutex and flushed after it is released, so
    // a slow write does not block threads that open a domain, and no domain goes away before its
    // flush.
    QList<std::shared_ptr<DefaultsDomain>> open;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (const auto& weak : std::as_const(r.domains)) {
            if (auto domain = weak.lock())
                open.append(domain);
        }
    }
    bool all = true;
    // flush() stands on the left of && so that it still runs for the remaining domains after one
    // has failed.
    for (const auto& domain : open)
        all = domain->flush() && all;
    return all;
}

void UserDefaults::setWriteDelay(std::chrono::milliseconds delay)
{
    m_domain->setWriteDelay(delay);
}

void UserDefaults::setFaultHook(privatefile::FaultHook hook)
{
    m_domain->setFaultHook(std::move(hook));
}

bool UserDefaults::toBool(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(u"yes", Qt::CaseInsensitive) == 0 || text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"no", Qt::CaseInsensitive) == 0 || text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        // Other text counts by its leading integer: "2 items" is true, while "0" and "maybe" are
        // false.
        return toInteger(value) != 0;
    }
    default:
        return false;
    }
}

qint64 UserDefaults::toInteger(const QVariant& value)
{
    // Types are matched by exact id. A QVariant made from a plain int fits none of the cases and
    // gives 0; integers are expected as qint64.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return clampToInteger(value.toDouble());
    case QMetaType::QString: {
        const QString digits = leadingNumber(value.toString(), false);
        if (digits.isEmpty())
            return 0;
        bool ok = false;
        const qint64 i = digits.toLongLong(&ok);
        if (ok)
            return i;
        // The pattern let only a sign and digits through, so a failed conversion means the number
        // is out of range. It is held at the nearest limit: "-99999999999999999999" gives the
        // smallest qint64.
        return digits.startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                       : std::numeric_limits<qint64>::max();
    }
    default:
        return 0;
    }
}

double UserDefaults::toDouble(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString: {
        const QString number = leadingNumber(value.toString(), true);
        return number.isEmpty() ? 0.0 : number.toDouble();
    }
    default:
        return 0.0;
    }
}

std::optional<QString> UserDefaults::toText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // The shortest form that reads back as the same double, so 0.1 gives "0.1" and not a long
        // run of digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

bool UserDefaults::boolForKey(const QString& key) const
{
    return toBool(object(key));
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return toInteger(object(key));
}

double UserDefaults::doubleForKey(const QString& key) const
{
    return toDouble(object(key));
}

std::optional<QString> UserDefaults::stringForKey(const QString& key) const
{
    return toText(object(key));
}

std::optional<QByteArray> UserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = object(key);
    // An absent key gives an invalid QVariant, which fails this test as well, so absence and a
    // wrong type look the same to the caller.
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QDateTime> UserDefaults::dateForKey(const QString& key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value.toDateTime();
}

} // namespace kairu
