#pragma once

#include <QString>

namespace kairu {

// Texts typed by the user may arrive composed or decomposed ("é" as one or two code points); records compare
// them as the same text, so equality and hashing go through the canonical composed form.
bool canonicalEqual(const QString& a, const QString& b);
size_t canonicalHash(const QString& text, size_t seed = 0);

} // namespace kairu
