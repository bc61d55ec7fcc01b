#pragma once

#include "platform/time/Scheduler.h"
#include "platform/ui/Animated.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kairu {

class AppTheme;
class MainButton;

namespace ui {
class Animator;
}

enum class CarousellState { idle, dragging };

// Which page of `pageCount` a carousel shows and how it moves. Swipes, arrows and the main button never wrap;
// the timer wraps from the last page to the first and does nothing during a drag. Without pages the index
// stays 0.
struct CarousellPager
{
    int pageCount = 0;
    int currentIndex = 0;
    CarousellState state = CarousellState::idle;

    void navigateNext();
    void navigatePrev();
    void autoNavigateTimer();
    bool isInitialIndex() const { return currentIndex == 0; }
    bool isLastIndex() const { return currentIndex + 1 == pageCount; }
    // The end of a drag that moved `width` horizontally, in a carousel `areaWidth` wide: a twelfth of the
    // width either way turns the page.
    void endDrag(qreal width, qreal areaWidth);
};

// Where the parts of a carousel go in an area of `size`.
struct CarousellGeometry
{
    QRectF page; // the first page's box; page i lies i area widths to the right
    QList<QRectF> dots;
    QRectF button;        // empty without a main button
    QRectF previousArrow; // the 24-point click squares
    QRectF nextArrow;
};
CarousellGeometry carousellGeometry(const QSizeF& size, int pageCount, std::optional<QSizeF> buttonSize);

// Full-width pages one at a time: drag sideways or click the arrows to turn them, dots below mark the page,
// an optional main button leads through the pages ("$next") and ends the sequence on the last
// ("$start_session", calling `onEndAction`), and an optional timer turns the pages every 5 s while the
// carousel is shown. The strip springs to each new position (response 0.5, damping 1).
class Carousell final : public QWidget
{
    Q_OBJECT

public:
    static constexpr Scheduler::Duration timerInterval{5000};
    static constexpr qreal dragStartDistance = 10;

    Carousell(ui::Animator& animator, Scheduler& scheduler, const AppTheme& theme,
              std::vector<std::unique_ptr<QWidget>> pages, std::function<void()> onEndAction,
              bool withTimer = false, QWidget* parent = nullptr);
    ~Carousell() override;

    const CarousellPager& pager() const { return m_pager; }
    void navigateNext();
    void navigatePrev();
    void autoNavigateTimer();

    // The strip's horizontal offset now.
    qreal stripOffset() const { return m_stripOffset.value(); }
    MainButton* mainButton() const { return m_button; }
    QWidget* previousArrow() const { return m_previous; }
    QWidget* nextArrow() const { return m_next; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void changed();
    void rebuildButton();
    void relayout();
    qreal targetOffset() const;

    ui::Animator& m_animator;
    Scheduler& m_scheduler;
    const AppTheme& m_theme;
    std::vector<QWidget*> m_pages;
    std::function<void()> m_onEndAction;
    bool m_withTimer;
    CarousellPager m_pager;
    qreal m_dragOffset = 0;
    std::optional<QPointF> m_pressedAt;
    QWidget* m_strip;
    QPointer<MainButton> m_button;
    std::optional<bool> m_buttonOnLastPage;
    QWidget* m_previous;
    QWidget* m_next;
    ui::Animated<double> m_stripOffset;
    Cancellable m_timer;
};

} // namespace kairu
