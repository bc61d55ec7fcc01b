/*
 * Makes random secrets as text, hashes them for storage, and compares byte strings without an
 * early exit on their content. Tokens get a single SHA-256, while the much shorter login codes go
 * through PBKDF2 with a salt. A typed code has to be normalized first, because the hash takes the
 * text exactly as given.
 */
#include "server/Secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace kairu::server::secrets {
namespace {

constexpr QLatin1StringView codeAlphabet("0123456789ABCDEFGHJKMNPQRSTVWXYZ");

} // namespace

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString newToken()
{
    return base64Url(randomBytes(32));
}

QByteArray tokenHash(QStringView token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

QString newLoginCode()
{
    const QByteArray bytes = randomBytes(loginCodeLength);
    QString code;
    code.reserve(loginCodeLength);
    // Each byte yields one character: 0x2B is 43, and 43 % 32 = 11 picks 'B'.
    for (const char byte : bytes)
        code.append(codeAlphabet[quint8(byte) % 32]); // 256 is a multiple of 32: no bias
    return code;
}

QString normalizedLoginCode(QStringView typed)
{
    const QString code = typed.trimmed().toString().toUpper();
    // Measured after upper-casing, which can lengthen text: a German sharp s becomes "SS".
    if (code.size() != loginCodeLength)
        return {};
    for (const QChar c : code)
        if (c.unicode() > 0x7f || !codeAlphabet.contains(c))
            return {};
    return code;
}

QByteArray loginCodeHash(QStringView code, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations,
                                              32);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of all positions, so the result is known only after the last
    // byte.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace kairu::server::secrets
