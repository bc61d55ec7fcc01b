#pragma once

#include <QRectF>
#include <QWidget>

namespace kairu {

// A styling around any widget: holds it as its one content, places it where the styling's geometry says
// and paints what the styling draws around it. Follows the content's size hints as they change.
class ContentWrapper : public QWidget
{
    Q_OBJECT

public:
    QWidget* content() const { return m_content; }

protected:
    // Takes `content` as a child.
    ContentWrapper(QWidget* content, QWidget* parent);

    // Where the content goes in a wrapper of `size`.
    virtual QRectF contentRect(const QSizeF& size) const = 0;
    // Places the content again, e.g. after a state of the styling changed its geometry.
    void place();

    // The size the content takes when offered `available`: all of it along an expanding direction,
    // otherwise its preferred size, never more than offered; its height follows the width where it wraps.
    QSizeF contentSize(const QSizeF& available) const;

    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* m_content;
};

} // namespace kairu
