/*
 * Builds display text and resolves it for reading; verbatim text bypasses the lookup that keys go
 * through.
 */
#include "app/design/types/DisplayText.h"

namespace kairu {

DisplayText DisplayText::verbatim(QString text)
{
    DisplayText made(std::move(text));
    made.m_verbatim = true;
    return made;
}

QString DisplayText::text() const
{
    return m_verbatim ? m_key.key : m_key.text();
}

} // namespace kairu
