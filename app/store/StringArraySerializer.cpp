/*
 * Joins a list of texts with commas and splits it again, so blank entries and spaces around an
 * entry do not survive a round trip.
 */
#include "app/store/StringArraySerializer.h"

namespace kairu::StringArraySerializer {

QString serialize(const QStringList& values)
{
    return values.join(u',');
}

QStringList deserialize(const QString& text)
{
    QStringList values;
    for (const QString& part : text.split(u',')) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            values << trimmed;
    }
    return values;
}

} // namespace kairu::StringArraySerializer
