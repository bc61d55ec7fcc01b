#pragma once

#include <QObject>

namespace kairu {

// The position of a paged view: the index of the page on show. The paged view follows it, and whoever owns
// the pages keeps its page count current so that stepping stays on a page.
class PagePosition : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int index READ index NOTIFY changed)

public:
    explicit PagePosition(int index, QObject* parent = nullptr);

    int index() const { return m_index; }
    int pageCount() const { return m_pageCount; }
    void setPageCount(int count);

    // Moves the index by `n` at once, as when pages were inserted in front of the one on show.
    void shift(int n);
    // One page on or back, animated; nothing at the last or the first page.
    void next();
    void previous();
    void jump(int index, bool animated = false);

Q_SIGNALS:
    void changed(bool animated);

private:
    void moveTo(int index, bool animated);

    int m_index;
    int m_pageCount = 0;
};

} // namespace kairu
