#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace kairu {

// A column of equally tall rows in a scroll area (the enclosing one, found through the parents) of which only
// those within one viewport height of the visible part are placed: a long list costs the rows on screen, not
// all of them. The owner makes and keeps the rows; `rowAt` hands over the row for an index (made on first
// asking), and rows that go out of reach are hidden, not deleted.
class LazyRowColumn : public QWidget
{
    Q_OBJECT

public:
    using RowAt = std::function<QWidget*(int index)>;

    LazyRowColumn(int rowHeight, RowAt rowAt, QWidget* parent = nullptr);

    int count() const { return m_count; }
    // A new number of rows, or rows that now stand for other indices: everything in reach is placed again.
    void setCount(int count);
    // The rows placed now, by index; only these exist on screen.
    const QList<int>& placedIndices() const { return m_placedIndices; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachToScrollArea();
    // The indices within reach of what shows, first and past-the-last.
    std::pair<int, int> reach() const;
    void refresh();

    int m_rowHeight;
    RowAt m_rowAt;
    int m_count = 0;
    QPointer<QScrollArea> m_scrollArea;
    QList<int> m_placedIndices;
    QList<QPointer<QWidget>> m_placed;
};

} // namespace kairu
