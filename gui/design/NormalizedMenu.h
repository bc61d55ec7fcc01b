#pragma once

#include "app/design/Palette.h"

#include <QList>
#include <QMargins>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

namespace kairu {

// A clickable label with a small menu trigger (the "ellipsis.circle" symbol) pinned to its top trailing
// corner: a click on the label runs the fallback action, a click on the trigger opens the menu of `content`.
// The menu is built once and opened without a nested event loop.
class NormalizedMenu : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal triggerSymbolSize = 13; // the desktop's body text, as a menu label's symbol

    struct Props
    {
        QWidget* label = nullptr;
        std::function<void()> fallbackAction{};
        QList<QAction*> content{}; // the menu takes them over
        qreal macPadding = 2;      // above and below the trigger; 2 less at its sides
        ui::NamedColor macTextColor = DSBlack();
    };

    explicit NormalizedMenu(Props props, QWidget* parent = nullptr);

    QWidget* label() const { return m_label; }
    QWidget* trigger() const { return m_trigger; }
    QMenu* menu() const { return m_menu; }

    // Where the trigger goes in a label of `size`: its symbol plus padding, at the top trailing corner.
    static QRectF triggerFrame(const QSizeF& size, qreal macPadding);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_label;
    QWidget* m_trigger;
    QMenu* m_menu;
    qreal m_macPadding;
};

} // namespace kairu
