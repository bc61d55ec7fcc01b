#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace kairu::ui {

// The modules of a QR code, row by row, without its quiet zone; true is a dark module.
class QrCode
{
public:
    // The smallest code that holds `text` as bytes at error correction level M; none for empty text or text
    // too long for any code.
    static std::optional<QrCode> encode(const QByteArray& text);

    int size() const { return m_size; }
    bool isDark(int x, int y) const { return m_modules.at(y * m_size + x); }

    // Light modules every code needs on each side before a reader finds it.
    static constexpr int quietZone = 4;

private:
    QrCode(int size, QList<bool> modules) : m_size(size), m_modules(std::move(modules)) {}

    int m_size;
    QList<bool> m_modules;
};

} // namespace kairu::ui
