#include "platform/ui/QrCode.h"

#include <memory>
#include <qrencode.h>

namespace kairu::ui {

std::optional<QrCode> QrCode::encode(const QByteArray& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QList<bool> modules;
    modules.reserve(qsizetype(code->width) * code->width);
    // The lowest bit of each byte is the module's colour; the others tell the encoder's own bookkeeping.
    for (int i = 0; i < code->width * code->width; ++i)
        modules.append((code->data[i] & 1) != 0);
    return QrCode(code->width, std::move(modules));
}

} // namespace kairu::ui
