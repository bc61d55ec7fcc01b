/*
 * Tracks the index of the page on show, with moveTo as the single place that changes it and
 * signals. Only next and previous check the page count; shift and jump take any index, so their
 * callers keep it in range.
 */
#include "app/analytics/types/PagePosition.h"

namespace kairu {

PagePosition::PagePosition(int index, QObject* parent) : QObject(parent), m_index(index) {}

void PagePosition::setPageCount(int count)
{
    m_pageCount = std::max(count, 0);
}

void PagePosition::shift(int n)
{
    moveTo(m_index + n, false);
}

void PagePosition::next()
{
    if (m_index + 1 < m_pageCount)
        moveTo(m_index + 1, true);
}

void PagePosition::previous()
{
    if (m_index > 0)
        moveTo(m_index - 1, true);
}

void PagePosition::jump(int index, bool animated)
{
    moveTo(index, animated);
}

void PagePosition::moveTo(int index, bool animated)
{
    // Moving to the page already on show emits nothing.
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT changed(animated);
}

} // namespace kairu
