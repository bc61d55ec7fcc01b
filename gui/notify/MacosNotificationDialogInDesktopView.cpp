/*
 * Paints an imitated menu bar and places the notification banner, a child widget, below it. The
 * bar's geometry is computed afresh from the current width for the size hint, the resize and the
 * painting, so nothing is cached. The host's callbacks go straight to the banner, which handles
 * the clicks; this view handles none.
 */
#include "gui/notify/MacosNotificationDialogInDesktopView.h"

#include "gui/design/MaybeSystemImage.h"
#include "gui/notify/MacosNotificationDialogView.h"
#include "platform/ui/Icons.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal barSpacing = 12;
constexpr qreal barVerticalPadding = 8;
constexpr qreal barHorizontalPadding = 16;
constexpr qreal symbolFontSize = 14;
constexpr qreal clockFontSize = 12;

ui::TextStyle clockStyle()
{
    ui::TextStyle style;
    style.size = clockFontSize;
    return style;
}

} // namespace

// Lays the bar out from the trailing edge inwards. At width 396, with a clock 100 wide and symbols
// 18 wide, the clock starts at 396 - 16 - 100 = 280 and the symbols, from right to left, at 250,
// 220 and 190.
DesktopMenuBarGeometry desktopMenuBarGeometry(qreal width)
{
    DesktopMenuBarGeometry g;
    const qreal symbolSide = ui::Icons::boxSide(symbolFontSize);
    const QSizeF clock = ui::TextLayout(MacosNotificationDialogInDesktopView::clockText, clockStyle()).size();
    const qreal rowHeight = std::ceil(std::max(symbolSide, clock.height()));
    g.bar = QRectF(0, 0, width, barVerticalPadding + rowHeight + barVerticalPadding);
    const qreal clockLeft = width - barHorizontalPadding - std::ceil(clock.width());
    g.clock = QRectF(QPointF(clockLeft, barVerticalPadding + (rowHeight - clock.height()) / 2), clock);
    qreal right = clockLeft - barSpacing;
    const qsizetype count = MacosNotificationDialogInDesktopView::barSymbols.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Prepending restores reading order, so that index i here matches index i in the list of
        // symbol names when painting.
        g.symbols.prepend(QRectF(right - symbolSide, barVerticalPadding + (rowHeight - symbolSide) / 2,
                                 symbolSide, symbolSide));
        right -= symbolSide + barSpacing;
    }
    return g;
}

MacosNotificationDialogInDesktopView::MacosNotificationDialogInDesktopView(
    ui::Animator& animator, const ui::AnimationSettings& settings, std::function<void()> onAllowClick,
    std::function<void()> onDontAllowClick, QWidget* parent)
    : QWidget(parent),
      m_dialog(new MacosNotificationDialogView(animator, settings, false, std::move(onAllowClick),
                                               std::move(onDontAllowClick), this))
{
}

QSize MacosNotificationDialogInDesktopView::sizeHint() const
{
    // Room for the banner and its trailing gap plus the bar's padding on both sides: 340 + 24 + 32
    // = 396.
    const qreal width =
        MacosNotificationDialogView::preferredWidth + trailingPadding + 2 * barHorizontalPadding;
    const DesktopMenuBarGeometry g = desktopMenuBarGeometry(width);
    return QSize(int(width), int(std::ceil(g.bar.height())) + m_dialog->sizeHint().height());
}

void MacosNotificationDialogInDesktopView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const DesktopMenuBarGeometry g = desktopMenuBarGeometry(width());
    const int dialogWidth = int(MacosNotificationDialogView::preferredWidth);
    // The banner keeps its preferred width however wide the view is; at 396 its left edge is 396 -
    // 24 - 340 = 32. Its height includes the menu's room even while the menu is closed, so opening
    // needs no new layout.
    m_dialog->setGeometry(int(width() - trailingPadding) - dialogWidth, int(std::ceil(g.bar.bottom())),
                          dialogWidth, m_dialog->heightForWidth(dialogWidth));
}

void MacosNotificationDialogInDesktopView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesktopMenuBarGeometry g = desktopMenuBarGeometry(width());
    // Black at 10 %, as over any wallpaper; the symbols and clock keep the text colour.
    painter.fillRect(g.bar, QColor(0, 0, 0, 26));
    const QColor text = ui::color(ui::TextStyle().color, this);
    for (qsizetype i = 0; i < g.symbols.size(); ++i)
        paintSystemImage(painter, g.symbols[i], barSymbols[i], symbolFontSize, text);
    ui::TextLayout(clockText, clockStyle()).draw(painter, g.clock.topLeft(), text);
}

} // namespace kairu
