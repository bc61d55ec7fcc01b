#include "platform/ui/FontFileIdentity.h"

#include <QCryptographicHash>
#include <QFile>

namespace kairu::ui {

bool FontFileIdentity::isInstalledAsIs() const
{
    QFile file(systemPath);
    if (file.size() != size || !file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return hash.addData(&file) && hash.result().toHex() == sha1.toLower();
}

} // namespace kairu::ui
