#include "app/analytics/TextSlots.h"

namespace kairu {

qsizetype TextSlots::slotOf(const QString& text)
{
    // Texts of equal addresses and sizes are the same characters while the texts are alive.
    const void* address = text.constData();
    if (m_useAddress) {
        const auto known = m_byAddress.constFind(address);
        if (known != m_byAddress.cend() && m_texts[*known].size() == text.size())
            return *known;
    }
    auto slot = m_byText.constFind(text);
    if (slot == m_byText.cend()) {
        slot = m_byText.insert(text, m_texts.size());
        m_texts.append(text);
    }
    if (m_useAddress)
        m_byAddress.insert(address, *slot);
    return *slot;
}

} // namespace kairu
