#pragma once

#include <QScrollArea>
#include <functional>
#include <memory>

namespace kairu {

// A vertical scroll view that tells its owner where the top of its content stands relative to the visible
// area: 0 at rest, −120 once scrolled down by 120 points. Each new position reaches `onOffsetChange` on a
// later turn of the event loop, in order, so the owner may change its own state from it. The content is drawn
// 8 points higher than its place.
class ScrollViewOffset final : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int contentShift = -8;

    ScrollViewOffset(std::function<void(qreal)> onOffsetChange, std::unique_ptr<QWidget> content,
                     QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The position as measured now.
    qreal offset() const;

private:
    void measured();

    std::function<void(qreal)> m_onOffsetChange;
    QWidget* m_content;
    qreal m_reported = 0;
};

} // namespace kairu
