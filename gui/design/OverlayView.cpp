/*
 * Presents content on a card that slides in from one edge, as a modal over a dimming backdrop or
 * as a popup with a shadow. Two motions hold the visible state: m_fade is the backdrop's strength,
 * and m_slide is the share of the hidden offset still applied, 1 at the start and 0 at rest.
 * Changes of size, place or slide lead to relayout(), which computes the geometry afresh from the
 * presenting widget. dismiss() runs both motions back, and the overlay deletes itself once neither
 * is running.
 */
#include "gui/design/OverlayView.h"

#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Animations.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/Tappable.h"
#include "gui/design/ViewModifiers.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Blur.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Layer.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ShortcutRouter.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace kairu {

namespace {

constexpr double popupShadowOpacity = 0.2;
constexpr double popupShadowRadius = 12;

// How far past the card a popup paints its shadow, and so how far its widget reaches.
qreal popupReach()
{
    // A widget cannot paint outside its own rectangle, so the reach has to cover the whole blur.
    return std::max<qreal>(OverlayView::margin, ui::blurExtent(popupShadowRadius));
}

class Backdrop final : public QWidget
{
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) {}
    void setFade(double fade)
    {
        m_fade = fade;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor black(0, 0, 0);
        // Clamped so that a fade outside 0 to 1 cannot give an alpha out of range.
        black.setAlphaF(float(OverlayView::backdropOpacity * std::clamp(m_fade, 0.0, 1.0)));
        QPainter(this).fillRect(rect(), black);
    }

private:
    double m_fade = 0;
};

// The panel: the content on the background colour, clipped to its rounded corners.
class Card final : public QWidget
{
public:
    Card(QWidget* content, QWidget* parent) : QWidget(parent)
    {
        content->setParent(this);
        preventCrashMask(this, ui::LayerMask::roundedRect(OverlayView::cornerRadius));
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                widget->setGeometry(rect());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
    }
    // A click on the panel stays on it: it never reaches the views behind.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

QSizeF contentSize(const QWidget& content, qreal width)
{
    // Content whose height depends on its width, such as wrapped text, is measured at the card's
    // final width. A plain QWidget hints a height of -1, which becomes 0.
    const qreal height =
        content.hasHeightForWidth() ? content.heightForWidth(int(width)) : content.sizeHint().height();
    return {width, std::max<qreal>(0, height)};
}

} // namespace

qreal overlayCardWidth(qreal areaWidth, qreal contentWidth, qreal maxWidth)
{
    // The maximum width includes the margins. With a margin of 10, an area of 400, a maximum of
    // 300 and content of 500, the card gets min(500, 280, 380) = 280.
    const qreal inset = 2 * OverlayView::margin;
    return std::max<qreal>(0, std::min({contentWidth, maxWidth - inset, areaWidth - inset}));
}

OverlayGeometry overlayGeometry(const QSizeF& area, const QSizeF& card, const OverlayLayout& layout)
{
    const qreal m = OverlayView::margin;
    // A card too high for the area is cut down to leave a margin above and below.
    const QSizeF size(card.width(), std::min(card.height(), std::max<qreal>(0, area.height() - 2 * m)));
    const qreal frameWidth = size.width() + 2 * m;

    qreal x = (area.width() - frameWidth) / 2;
    if (layout.alignment & Qt::AlignLeft)
        x = 0;
    else if (layout.alignment & Qt::AlignRight)
        x = area.width() - frameWidth;

    // y is the top of the card itself, whereas x is the left of a frame that includes the margins;
    // hence m is added only to x at the end.
    qreal y = (area.height() - size.height()) / 2;
    // A card that comes from the bottom rests there even if the alignment says top.
    if (layout.from == Edge::bottom || (layout.alignment & Qt::AlignBottom))
        y = area.height() - m - size.height();
    else if (layout.alignment & Qt::AlignTop)
        y = m;

    QPointF hidden;
    switch (layout.from) {
    case Edge::bottom:
        // In an area 600 high with a margin of 10, a card 200 high rests at y 390 and starts from
        // 990, below the lower edge.
        hidden = {0, area.height()};
        break;
    case Edge::top:
        // A top-aligned card 200 high with a margin of 10 rests at y 10 and starts from -210, so
        // its lower edge is at -10.
        hidden = {0, -(size.height() + 2 * m)};
        break;
    case Edge::leading:
        hidden = {-frameWidth, 0};
        break;
    case Edge::trailing:
        hidden = {frameWidth, 0};
        break;
    }
    return {QRectF(QPointF(x + m, y), size), hidden};
}

// The parent is the host's overlay layer and not the presenting widget, so no layout of the latter
// places the overlay; the event filters and area() do that.
OverlayView::OverlayView(ui::Animator& animator, AppState& appState, Props props,
                         std::unique_ptr<QWidget> content, QWidget* presenting)
    : QWidget(ui::OverlayHost::of(presenting)->layer(ui::OverlayHost::overlayZ)), m_animator(animator),
      m_appState(appState), m_props(std::move(props)), m_presenting(presenting)
{
    setObjectName(QStringLiteral("OverlayView"));
    auto* host = ui::OverlayHost::of(presenting);
    followOverlayPresence(*host, appState);

    // A popup gets neither backdrop nor Escape button, so cancel() and backgroundClick() are wired
    // up for a modal only.
    if (m_props.type == OverlayType::modal) {
        auto* backdrop = new Backdrop(this);
        m_backdrop = backdrop;
        sheetTappable(backdrop, [this] { backgroundClick(); });

        auto* escape = new QPushButton(localizedString(QStringLiteral("$close_modal")), this);
        // Without a focus policy, neither Tab nor a click can move the keyboard focus to the
        // button.
        escape->setFocusPolicy(Qt::NoFocus);
        m_escape = escape;
        applyKS(KSModifier::KSEscape, escape, appState, KSDisableList{KSDisableVariant::inputIsFocused()},
                [this] { cancel(); });
    }

    // Ownership passes to the Qt parent: the card takes the content as its child just below.
    m_content = content.release();
    // A view inside with an Escape of its own (a form that may ask before closing) comes before the panel's.
    ui::markPresentedContent(m_content);
    m_card = new Card(m_content, this);
    if (m_props.type == OverlayType::popup) {
        // The card is masked to its rounded corners, so the shadow is painted as an underlay that
        // extends past it on each side.
        ui::layer(m_card)->setUnderlay(
            {QMarginsF(popupReach(), popupReach(), popupReach(), popupReach()),
             [card = m_card](QPainter& painter) {
                 QColor black(0, 0, 0);
                 black.setAlphaF(float(popupShadowOpacity));
                 ui::drawShadow(painter, card->rect(), cornerRadius, {black, popupShadowRadius, {}});
             }});
    }

    presenting->installEventFilter(this);
    parentWidget()->installEventFilter(this);
    m_card->installEventFilter(this); // the content asking for another size

    // The slide must be 1 before the first relayout, or the card would show for a moment at its
    // resting place.
    m_slide.value = 1;
    relayout();
    ui::returnFocusOnClose(this);
    show();
    raise();
    animate(m_fade, 1, ui::Anim::easeInOut(backdropFadeSeconds).ignoringSetting());
    animate(m_slide, 0, quickSpring());
}

OverlayView::~OverlayView() = default;

void OverlayView::setCallbacks(std::function<void()> onBackgroundClick, std::function<void()> onCancel)
{
    m_props.onBackgroundClick = std::move(onBackgroundClick);
    m_props.onCancel = std::move(onCancel);
}

void OverlayView::dismiss()
{
    // A second call must not restart the motions or give the focus back twice.
    if (m_leaving)
        return;
    m_leaving = true;
    // Clicks during the way out go to the views behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keys go back to where they went before at once, not once the panel has slid away.
    ui::giveBackFocus(this);
    if (m_escape) {
        // Hidden, its key binding no longer counts; deleted later, since Escape may be what closes us.
        m_escape->hide();
        m_escape->deleteLater();
        m_escape = nullptr;
    }
    animate(m_fade, 0, ui::Anim::easeInOut(backdropFadeSeconds).ignoringSetting());
    animate(m_slide, 1, quickSpring());
    finishLeavingIfDone();
}

QRect OverlayView::area() const
{
    if (!m_presenting || !parentWidget())
        return {};
    // The two widgets may be in different branches of the window, so both positions are taken in
    // window coordinates and subtracted: a presenting widget at (200, 50) and a layer at (0, 20)
    // give (200, 30).
    return QRect(m_presenting->mapTo(m_presenting->window(), QPoint()) -
                     parentWidget()->mapTo(window(), QPoint()),
                 m_presenting->size());
}

bool OverlayView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The card is watched as well, but its own moves and resizes are left out: relayout()
        // causes them and would call itself again.
        if (watched == m_presenting || watched == parentWidget())
            relayout();
        break;
    case QEvent::LayoutRequest:
        relayout();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayView::animate(Motion& motion, double target, const ui::Anim& animation)
{
    motion.run = {};
    // Set before start(), so that a completion reported from inside start() is not overwritten; a
    // flag left at true would keep the overlay from being deleted.
    motion.running = true;
    // Starting from the value reached so far avoids a jump: a dismissal halfway through the slide
    // in goes from 0.5 back to 1 and is at 0.75 when its progress is 0.5.
    const double from = motion.value;
    motion.run = m_animator.start(
        animation,
        [this, &motion, from, target](double progress) {
            motion.value = from + (target - from) * progress;
            // A popup has no backdrop, so there a fade step only lays out again.
            if (&motion == &m_fade && m_backdrop)
                static_cast<Backdrop*>(m_backdrop)->setFade(motion.value);
            else
                relayout();
        },
        [this, &motion] {
            motion.running = false;
            finishLeavingIfDone();
        });
}

void OverlayView::finishLeavingIfDone()
{
    // Both motions must have ended, whichever is last. Asking for the deletion more than once does
    // no harm in Qt.
    if (m_leaving && !m_fade.running && !m_slide.running)
        deleteLater();
}

void OverlayView::relayout()
{
    const QRect covered = area();
    // Once the presenting widget is gone there is nothing to measure, so the last geometry stays.
    if (covered.isEmpty() && !m_presenting)
        return;
    const qreal width =
        overlayCardWidth(covered.width(), m_content->sizeHint().width(), m_props.layout.maxWidth);
    const OverlayGeometry g = overlayGeometry(covered.size(), contentSize(*m_content, width), m_props.layout);
    const QPointF offset = g.hiddenOffset * m_slide.value;
    // Rounded outwards, so that fractional sizes do not cut the content.
    const QRect card = g.card.translated(offset).toAlignedRect();

    if (m_props.type == OverlayType::modal) {
        // The modal covers the whole area, so the card's coordinates within the area are also
        // those within this widget.
        setGeometry(covered);
        m_backdrop->setGeometry(rect());
        if (m_escape) {
            m_escape->adjustSize();
            m_escape->move(rect().center() - m_escape->rect().center());
        }
        m_card->setGeometry(card);
    } else {
        // A popup covers only the card and its shadow, leaving the rest of the area to the views
        // behind. With a reach of 24, a 200 × 80 card at (100, 50) gives a 248 × 128 widget at
        // (76, 26), then moved by the area's origin.
        const int reach = int(popupReach());
        const QRect frame = card.adjusted(-reach, -reach, reach, reach);
        setGeometry(frame.translated(covered.topLeft()));
        m_card->setGeometry(QRect(QPoint(reach, reach), card.size()));
    }
}

void OverlayView::cancel()
{
    if (m_leaving)
        return;
    // A copy: the callback may replace the callbacks or close this overlay.
    if (const auto onCancel = m_props.onCancel)
        onCancel();
}

void OverlayView::backgroundClick()
{
    if (m_leaving)
        return;
    // Both are copied before either runs, since the first may replace them or close the overlay.
    // The second still runs then, and no member is touched after the first call.
    const auto onBackgroundClick = m_props.onBackgroundClick;
    const auto onCancel = m_props.onCancel;
    if (onBackgroundClick)
        onBackgroundClick();
    if (onCancel)
        onCancel();
}

void followOverlayPresence(ui::OverlayHost& host, AppState& appState)
{
    // The address of the app state is part of the property's name, so a host is connected once for
    // each app state however many overlays it shows.
    const QByteArray followed = "kairu-overlay-presence-" + QByteArray::number(quintptr(&appState), 16);
    if (host.property(followed.constData()).toBool())
        return;
    host.setProperty(followed.constData(), true);
    // The count spans all windows, so closing an overlay in one window leaves the flag set while
    // another still shows one.
    const auto refresh = [&appState] {
        appState.setAnyOverlayViewisShown(ui::OverlayHost::shownOverlaysInAllWindows() > 0);
    };
    QObject::connect(&host, &ui::OverlayHost::shownOverlayCountChanged, &appState, refresh);
    // A window that goes while showing an overlay takes its count with it.
    QObject::connect(&host, &QObject::destroyed, &appState, refresh, Qt::QueuedConnection);
}

} // namespace kairu
