/*
 * Percent-encodes the id into the link text, so "a&b" becomes "a%26b", then parses it strictly and
 * drops an invalid result.
 */
#include "widgets/project/ProjectLink.h"

namespace kairu {

std::optional<QUrl> projectStartLink(const QString& categoryId)
{
    const QString text = QStringLiteral("kairu:///start?categoryId=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(categoryId));
    const QUrl link(text, QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}

} // namespace kairu
