#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace kairu {

// Numbers the distinct texts it is shown, 0, 1, 2 … in order of first sight. A text is found first by the
// address of its characters, so the many copies of one shared string (the ids in a list of sums) cost an
// integer lookup each; only a new address hashes the characters. The texts it is shown must outlive it.
class TextSlots
{
public:
    // Without `byAddress` every text is hashed: for texts that each have their own characters, such as the
    // fields of records read one by one, where addresses would only miss.
    explicit TextSlots(bool byAddress = true) : m_useAddress(byAddress) {}

    qsizetype slotOf(const QString& text);
    qsizetype size() const { return m_texts.size(); }
    // The first copy seen of the text in `slot`.
    const QString& text(qsizetype slot) const { return m_texts[slot]; }

private:
    // The slots of addresses met lately, placed by address: most look-ups end here without hashing.
    struct Recent
    {
        const void* address = nullptr;
        qsizetype size = 0;
        qsizetype slot = -1;
    };

    bool m_useAddress;
    std::array<Recent, 64> m_recent{};
    QHash<const void*, qsizetype> m_byAddress;
    QHash<QString, qsizetype> m_byText;
    QList<QString> m_texts;
};

} // namespace kairu
