/*
 * Copies a caller's arguments into a text table, stopping at the first unknown key or value that
 * is not text.
 */
#include "app/automation/IntentParameters.h"

#include <QMetaType>

namespace kairu {

tl::expected<QHash<QString, QString>, QString> textParameters(const QVariantMap& arguments,
                                                              const QStringList& keys)
{
    QHash<QString, QString> texts;
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        if (!keys.contains(it.key()))
            return tl::unexpected(QStringLiteral("unknown parameter \"%1\"").arg(it.key()));
        // Checks the stored type, not whether it converts: the number 25 is refused, though
        // QVariant could turn it into "25".
        if (it.value().metaType().id() != QMetaType::QString)
            return tl::unexpected(QStringLiteral("\"%1\" must be text").arg(it.key()));
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

} // namespace kairu
