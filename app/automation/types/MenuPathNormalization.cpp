#include "app/automation/types/MenuPathNormalization.h"

#include <QStringList>

namespace kairu {

QString kebabCaseToCamelCase(const QString& value)
{
    QString result;
    for (const QStringView piece : QStringView(value).split(u'-', Qt::SkipEmptyParts))
        result += piece.left(1).toString().toUpper() + piece.mid(1).toString().toLower();
    return result;
}

QString normalizedPathToMenuRawValue(const QString& path)
{
    QStringList segments;
    for (const QStringView segment : QStringView(path).split(u'/', Qt::SkipEmptyParts))
        segments.append(kebabCaseToCamelCase(segment.toString()));
    return segments.join(u':');
}

QString camelCaseToKebabCase(const QString& value)
{
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A capital starts a piece after a small letter or digit, and ends a run of capitals when a small
        // letter follows it ("OSDistraction" → "os-distraction").
        const bool afterSmall = i > 0 && !value.at(i - 1).isUpper();
        const bool endsRun =
            i > 0 && value.at(i - 1).isUpper() && i + 1 < value.size() && value.at(i + 1).isLower();
        if (c.isUpper() && i > 0 && (afterSmall || endsRun))
            result += u'-';
        result += c.toLower();
    }
    return result;
}

} // namespace kairu
