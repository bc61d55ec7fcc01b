/*
 * Keeps laid-out texts by string, then by style and width, and lays out only what it lacks.
 */
#include "platform/ui/TextLayoutCache.h"

namespace kairu::ui {

std::shared_ptr<const TextLayout> TextLayoutCache::layout(const QString& text, const TextStyle& style,
                                                          qreal width)
{
    QList<Entry>& alike = m_entries[text];
    for (const Entry& entry : alike)
        if (entry.width == width && entry.style == style)
            return entry.layout;
    auto made = std::make_shared<const TextLayout>(text, style, width);
    if (m_size >= m_capacity) {
        m_entries.clear();
        m_size = 0;
        // `alike` refers into the map just cleared, so the text is looked up anew; layouts handed
        // out earlier live on.
        m_entries[text].append(Entry{style, width, made});
    } else {
        alike.append(Entry{style, width, made});
    }
    ++m_size;
    return made;
}

} // namespace kairu::ui
