#pragma once

#include <QRectF>
#include <QSizeF>
#include <QWidget>

namespace kairu {

// How a page bar lays out its three slots.
enum class BarNavigationWrapperVariant {
    strict,   // three columns, the centre exactly half the width; 64 high even when empty
    flexible, // the centre across the whole width under the sides; gone when all three slots are empty
};

// The slots of one bar. A slot left null is empty; any widget counts as present, whatever it draws.
struct BarSlots
{
    QWidget* leading = nullptr;
    QWidget* center = nullptr;
    QWidget* trailing = nullptr;

    // False exactly when all three slots are empty.
    bool hasView() const { return leading || center || trailing; }
};

// Where a bar `width` wide puts what its slots hold, given each slot's preferred size.
struct BarGeometry
{
    qreal height = 0;
    QRectF leading;
    QRectF center;
    QRectF trailing;
    QRectF centerColumn; // what the centre slot is offered
};

inline constexpr qreal barHeight = 64;
inline constexpr qreal barSidePadding = 16;
inline constexpr qreal barSpacing = 8; // between a strict bar's columns

BarGeometry barGeometry(BarNavigationWrapperVariant variant, qreal width, const QSizeF& leading,
                        const QSizeF& center, const QSizeF& trailing, bool hasView);

// Page chrome: a bar across the top, the content centred between, a bar across the bottom, all over a
// background. It holds no state and handles no input; it arranges what it is given and owns it.
class BaseNavigationWrapper : public QWidget
{
    Q_OBJECT

public:
    struct Props
    {
        BarNavigationWrapperVariant topBarVariant = BarNavigationWrapperVariant::strict;
        BarNavigationWrapperVariant bottomBarVariant = BarNavigationWrapperVariant::strict;
        BarSlots top{};
        BarSlots bottom{};
        QWidget* background = nullptr; // spans the whole wrapper, bars included
        QWidget* content = nullptr;    // required
    };

    explicit BaseNavigationWrapper(Props props, QWidget* parent = nullptr);

    QWidget* topBar() const { return m_topBar; }
    QWidget* bottomBar() const { return m_bottomBar; }
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutChildren();

    QWidget* m_topBar;
    QWidget* m_bottomBar;
    QWidget* m_background;
    QWidget* m_content;
};

} // namespace kairu
