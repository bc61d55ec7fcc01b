/*
 * Looks the key up as written and only then upper-cases the text found.
 */
#include "app/design/FormItemLabel.h"

#include "app/model/Localization.h"

#include <QLocale>

namespace kairu {

QString formItemLabel(const QString& key)
{
    return QLocale().toUpper(localizedString(key));
}

} // namespace kairu
