#include "app/model/record/CanonicalText.h"

#include <QHashFunctions>

namespace kairu {

namespace {

// Text below U+0300 has no combining marks, so it is already in composed form.
bool isTriviallyComposed(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x0300)
            return false;
    return true;
}

} // namespace

bool canonicalEqual(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (isTriviallyComposed(a) && isTriviallyComposed(b))
        return false;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

size_t canonicalHash(const QString& text, size_t seed)
{
    if (isTriviallyComposed(text))
        return qHash(text, seed);
    return qHash(text.normalized(QString::NormalizationForm_C), seed);
}

} // namespace kairu
