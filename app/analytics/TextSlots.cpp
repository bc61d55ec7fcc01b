/*
 * Looks a text up from cheapest to dearest: a 64-entry table by address, a hash by address, then a
 * hash by characters, whose answer is stored in the first two for next time.
 */
#include "app/analytics/TextSlots.h"

namespace kairu {

qsizetype TextSlots::slotOf(const QString& text)
{
    // Texts of equal addresses and sizes are the same characters while the texts are alive.
    const void* address = text.constData();
    Recent* recent = nullptr;
    if (m_useAddress) {
        recent = &m_recent[(quintptr(address) >> 4) % m_recent.size()];
        if (recent->slot >= 0 && recent->address == address && recent->size == text.size())
            return recent->slot;
        const auto known = m_byAddress.constFind(address);
        if (known != m_byAddress.cend() && m_texts[*known].size() == text.size()) {
            *recent = {address, text.size(), *known};
            return *known;
        }
    }
    auto slot = m_byText.constFind(text);
    if (slot == m_byText.cend()) {
        // The new number is the list's size before the append, so `m_texts[slot]` is the text
        // hashed to `slot`.
        slot = m_byText.insert(text, m_texts.size());
        m_texts.append(text);
    }
    if (m_useAddress) {
        m_byAddress.insert(address, *slot);
        *recent = {address, text.size(), *slot};
    }
    return *slot;
}

} // namespace kairu
