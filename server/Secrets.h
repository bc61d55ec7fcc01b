#pragma once

#include <QByteArray>
#include <QString>

namespace kairu::server::secrets {

// Bytes from the operating system's CSPRNG.
QByteArray randomBytes(int count);

// A bearer token: 256 random bits as unpadded base64url (43 characters).
QString newToken();
// What the database keeps of a token: its SHA-256. Tokens are random, so no salt or stretching is needed.
QByteArray tokenHash(QStringView token);

// A one-time sign-in code: ten characters of Crockford's base32 ("0-9", "A-Z" without I, L, O, U), 50 bits.
// Its first four characters pick the stored row; the whole code is checked against a salted PBKDF2 hash.
inline constexpr int loginCodeLength = 10;
inline constexpr int loginCodeSelectorLength = 4;
QString newLoginCode();
// The code as typed, upper-cased and trimmed; empty when it cannot be a code at all.
QString normalizedLoginCode(QStringView typed);
QByteArray loginCodeHash(QStringView code, const QByteArray& salt, int iterations);

// Compares without stopping at the first difference.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b);

QString base64Url(const QByteArray& bytes);

} // namespace kairu::server::secrets
