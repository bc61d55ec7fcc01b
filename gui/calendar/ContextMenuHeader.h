#pragma once

#include "app/timeline/TimelineItemModel.h"
#include "gui/timeline/TimelineRowServices.h"

#include <QWidget>

class QScrollArea;

namespace kairu {

class TimelineItem;

// The top of a block's menu: the item again as a compact timeline row, 24 points above and below it. With
// long notes the padded row scrolls, between 40 and 200 points high. The row is laid out for the width the
// menu gets, and again when that changes.
class ContextMenuHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int verticalPadding = 24;
    static constexpr int minimumScrollHeight = 40;
    static constexpr int maximumScrollHeight = 200;

    ContextMenuHeader(TimelineItemModel model, bool scrolls, TimelineRowServices services,
                      QWidget* parent = nullptr);

    TimelineItem* row() const { return m_row; }
    // None when the row is shown as it is.
    QScrollArea* scrollArea() const { return m_scroll; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The padded row's height at `width`.
    int paddedRowHeight(int width) const;
    int rowWidth(int width) const;
    void buildRow(int width);

    TimelineItemModel m_model;
    TimelineRowServices m_services;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowHolder = nullptr;
    TimelineItem* m_row = nullptr;
    int m_builtWidth = -1;
};

} // namespace kairu
