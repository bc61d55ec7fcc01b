#include "platform/calendarstore/IcsLayout.h"

namespace kairu {

std::optional<IcsLayout> IcsLayout::of(const QByteArray& text)
{
    IcsLayout layout;
    layout.lineBreak = text.contains("\r\n") || !text.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
    int depth = 0;
    Block current;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype next = text.indexOf('\n', at);
        next = next < 0 ? text.size() : next + 1;
        // BEGIN and END lines are short and never folded by the writers we meet; a folded one does not pair
        // up and the file is refused rather than cut in the wrong place.
        QByteArray line = text.mid(at, next - at).trimmed().toUpper();
        if (at == 0 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3); // a byte order mark some writers put first
        const bool begins = line.startsWith("BEGIN:");
        const bool ends = line.startsWith("END:");
        if (begins || ends) {
            const QByteArray name = line.mid(begins ? 6 : 4).trimmed();
            if (begins) {
                if (depth == 0 && name != "VCALENDAR")
                    return std::nullopt;
                if (depth == 1)
                    current = Block{at, 0, name};
                ++depth;
            } else {
                --depth;
                if (depth < 0)
                    return std::nullopt;
                if (depth == 0) {
                    layout.calendarEnd = at;
                    return layout;
                }
                if (depth == 1) {
                    if (name != current.name)
                        return std::nullopt;
                    current.end = next;
                    layout.components.append(current);
                }
            }
        }
        at = next;
    }
    return std::nullopt;
}

} // namespace kairu
