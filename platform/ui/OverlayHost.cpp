/*
 * Stacks layers over a window's content and decides which clicks they take. The host filters the
 * events of the window, of its layers and of the widgets put into them; a change in what is shown,
 * or where, ends in refresh(). That recomputes each layer's click region, joins them into the
 * host's own, and reports a changed number of shown overlays. A click therefore has to pass the
 * host's region first and then the layer's.
 */
#include "platform/ui/OverlayHost.h"

#include <QApplication>
#include <QChildEvent>
#include <QRegion>

namespace kairu::ui {

class OverlayHost::Layer final : public QWidget
{
public:
    Layer(int z, QWidget* parent) : QWidget(parent), m_z(z) {}
    int z() const { return m_z; }
    bool takesAllClicks = false;

    // Where this layer takes clicks, in its own coordinates.
    QRegion clickRegion() const
    {
        // Holds even with no child shown, so an empty layer told to take all clicks still blocks
        // what lies below it.
        if (takesAllClicks)
            return rect();
        QRegion region;
        for (QObject* object : children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && child->isVisibleTo(this) &&
                !child->testAttribute(Qt::WA_TransparentForMouseEvents))
                region += child->geometry();
        }
        return region & rect();
    }

private:
    int m_z;
};

namespace {

// Clicks reach a widget only inside `region`; with none it lets every click through to what lies below.
// A mask clips painting as well, which is why a layer's region covers all its shown children.
void takeClicksIn(QWidget& widget, const QRegion& region)
{
    widget.setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (region.isEmpty() || region == QRegion(widget.rect()))
        widget.clearMask();
    else
        widget.setMask(region);
}

} // namespace

OverlayHost::OverlayHost(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("kairu-overlay-host"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    // There are no layers yet, so every click goes through the host until refresh() finds a
    // region.
    takeClicksIn(*this, {});
    raise();
    show();
}

OverlayHost* OverlayHost::find(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly);
}

OverlayHost* OverlayHost::of(QWidget* widget)
{
    if (OverlayHost* existing = find(widget))
        return existing;
    return new OverlayHost(widget->window());
}

int OverlayHost::layerOf(const QWidget* widget)
{
    // The walk ends at the first window, so a popup with a window of its own counts as 0 even when
    // its parent sits in a layer.
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* layer = dynamic_cast<const Layer*>(w))
            return layer->z();
    }
    return 0;
}

int OverlayHost::shownOverlaysInAllWindows()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (const OverlayHost* host = find(window))
            count += host->shownOverlayCount();
    }
    return count;
}

QWidget* OverlayHost::layer(int z)
{
    if (auto it = m_layers.find(z); it != m_layers.end())
        return it->second;
    auto* made = new Layer(z, this);
    made->setGeometry(rect());
    // Installed before anyone can add a child, so eventFilter() sees each ChildAdded and starts
    // watching the child.
    made->installEventFilter(this);
    m_layers.emplace(z, made);
    for (const auto& [_, layer] : m_layers)
        layer->raise(); // ascending z: the last raised is on top
    made->show();
    refresh();
    return made;
}

void OverlayHost::setTakesAllClicks(int z, bool takesAll)
{
    // Makes the layer if there is none yet. The cast holds because m_layers contains nothing but
    // Layer objects.
    static_cast<Layer*>(layer(z))->takesAllClicks = takesAll;
    refresh();
}

void OverlayHost::watch(QObject* child)
{
    // ChildAdded can arrive while the child is still being constructed, so only its widget flag is
    // asked, not its class.
    if (child->isWidgetType())
        child->installEventFilter(this);
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* window = parentWidget();
    if (watched == window) {
        if (event->type() == QEvent::Resize)
            setGeometry(window->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise(); // content added after the host stays below it
        return false;
    }
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        refresh();
        break;
    case QEvent::ChildRemoved:
    // The ToParent events come even while the window itself is hidden, which matches the
    // isVisibleTo() tests in clickRegion() and refresh().
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        refresh();
        break;
    default:
        break;
    }
    return false;
}

void OverlayHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const auto& [_, layer] : m_layers)
        layer->setGeometry(rect());
    refresh();
}

void OverlayHost::refresh()
{
    QRegion all;
    for (const auto& [_, layer] : m_layers) {
        const QRegion region = layer->clickRegion();
        takeClicksIn(*layer, region);
        all += region.translated(layer->pos());
    }
    takeClicksIn(*this, all);

    int shownOverlays = 0;
    if (auto it = m_layers.find(overlayZ); it != m_layers.end()) {
        for (QObject* object : it->second->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Unlike clickRegion(), this also counts children that let the mouse through: they are
            // shown all the same.
            shownOverlays += child && !child->isWindow() && child->isVisibleTo(it->second) ? 1 : 0;
        }
    }
    // refresh() runs on every move and resize, so the signal is held back unless the number
    // differs.
    if (shownOverlays != m_shownOverlays) {
        m_shownOverlays = shownOverlays;
        Q_EMIT shownOverlayCountChanged(shownOverlays);
    }
}

} // namespace kairu::ui
