#include "gui/design/TutorialTooltip.h"

#include "app/growth/TutorialManager.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Actionable.h"
#include "gui/design/TutorialBadge.h"
#include "platform/ui/OverlayHost.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace kairu {

namespace {

// What takes a click of its own: a badge over it would hide its label or catch its clicks.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const Actionable*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

TutorialTooltip::TutorialTooltip(QWidget* content, TutorialItemKey key, TutorialManager& manager,
                                 QWidget* row)
    : QObject(content), m_content(content), m_row(row ? row : content), m_key(key), m_manager(manager)
{
    Q_ASSERT(m_row == m_content || m_row->isAncestorOf(m_content));
    watchInside(content);
    connect(&manager.appState(), &AppState::tutorialItemChanged, this, &TutorialTooltip::follow);
    follow();
}

TutorialTooltip::~TutorialTooltip()
{
    delete m_badge;
}

void TutorialTooltip::setKey(TutorialItemKey key)
{
    if (key == m_key)
        return;
    m_key = key;
    follow();
}

TutorialBadge* TutorialTooltip::badge() const
{
    return m_badge;
}

bool TutorialTooltip::isPending() const
{
    return !m_manager.checkIfTutorialKeyIsFinished(m_key);
}

void TutorialTooltip::follow()
{
    if (!isPending()) {
        forgetSiblings();
        delete m_badge;
        return;
    }
    if (!m_badge) {
        m_badge = new TutorialBadge([this] { m_manager.appState().setShownTutorialItem(m_key); });
    }
    rehost();
}

void TutorialTooltip::rehost()
{
    for (const QPointer<QWidget>& ancestor : std::as_const(m_ancestors))
        if (ancestor)
            ancestor->removeEventFilter(this);
    m_ancestors.clear();
    for (QWidget* ancestor = m_content->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_ancestors << ancestor;
    }
    place();
    // An ancestor that was also a neighbour lost its watch above.
    watchSiblings();
}

bool TutorialTooltip::isAncestor(const QObject* object) const
{
    return std::any_of(m_ancestors.cbegin(), m_ancestors.cend(),
                       [object](const QPointer<QWidget>& ancestor) { return ancestor.data() == object; });
}

void TutorialTooltip::place()
{
    if (!m_badge || !m_content->parentWidget())
        return;
    QWidget* window = m_content->window();
    const QRect beside(m_row->mapTo(window, QPoint(0, 0)), m_row->size());
    const QSize size = TutorialBadge::frameSize();
    QList<QRect> taken =
        controlsAround(window, beside.adjusted(-size.width(), -size.height(), size.width(), size.height()));
    taken << beside;
    const QRect place = tutorialBadgePlace(beside, size, taken, window->rect());
    // The nearest ancestor that holds the whole badge, so nothing clips it and it stays inside the control's
    // own screen layer; the window when none does.
    QWidget* host = nullptr;
    for (const QPointer<QWidget>& ancestor : std::as_const(m_ancestors)) {
        if (!ancestor)
            continue;
        host = ancestor;
        const QRect frame(host->mapFrom(window, place.topLeft()), place.size());
        // A shown ancestor may itself be cut by its own parents: only what of it can be painted counts.
        const QRegion paintable = host->isVisible() ? host->visibleRegion() : QRegion(host->rect());
        if (QRegion(frame).subtracted(paintable).isEmpty())
            break;
    }
    if (!host)
        return;
    // A widget drawn through an effect paints its layered children in a pass of its own, over anything
    // plain; the badge goes beside such a widget instead of inside it.
    for (QWidget* ancestor = host; ancestor && ancestor->parentWidget(); ancestor = ancestor->parentWidget())
        if (ancestor->graphicsEffect()) {
            host = ancestor->parentWidget();
            break;
        }
    if (m_badge->parentWidget() != host) {
        m_badge->setParent(host);
        watchSiblings();
    }
    m_badge->setGeometry(QRect(host->mapFrom(window, place.topLeft()), place.size()));
    m_badge->setVisible(m_content->isVisibleTo(host));
    raise();
}

void TutorialTooltip::placeSoon()
{
    if (m_placeQueued)
        return;
    m_placeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placeQueued = false;
            place();
        },
        Qt::QueuedConnection);
}

QList<QRect> TutorialTooltip::controlsAround(QWidget* window, const QRect& zone) const
{
    QList<QRect> areas;
    collectControls(window, QPoint(0, 0), window->rect(), zone, areas);
    return areas;
}

void TutorialTooltip::collectControls(QWidget* parent, const QPoint& origin, const QRect& clip,
                                      const QRect& zone, QList<QRect>& areas) const
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || qobject_cast<TutorialBadge*>(widget) ||
            !widget->isVisibleTo(parent) || widget == m_row)
            continue;
        // Children are painted only inside their parent: the rest of them is nobody's to click.
        const QPoint at = origin + widget->pos();
        const QRect shown = QRect(at, widget->size()) & clip;
        if (shown.isEmpty() || !shown.intersects(zone))
            continue;
        if (isControl(widget) && !widget->isAncestorOf(m_row))
            areas << shown;
        else
            collectControls(widget, at, shown, zone, areas);
    }
}

void TutorialTooltip::raise()
{
    if (!m_badge || !m_badge->parentWidget())
        return;
    m_badge->raise();
    // Never above the window's modals and toasts.
    QWidget* host = m_badge->parentWidget();
    if (ui::OverlayHost* overlays = ui::OverlayHost::find(host); overlays && overlays->parentWidget() == host)
        m_badge->stackUnder(overlays);
}

void TutorialTooltip::watchSiblings()
{
    forgetSiblings();
    if (m_badge && m_badge->parentWidget())
        for (QObject* child : m_badge->parentWidget()->children())
            watchSibling(child);
}

void TutorialTooltip::forgetSiblings()
{
    for (const QPointer<QWidget>& sibling : std::as_const(m_siblings))
        if (sibling && !isAncestor(sibling))
            sibling->removeEventFilter(this);
    m_siblings.clear();
}

void TutorialTooltip::watchSibling(QObject* child)
{
    auto* sibling = qobject_cast<QWidget*>(child);
    // Badges sharing a host would raise each other without end.
    if (!sibling || qobject_cast<TutorialBadge*>(sibling))
        return;
    sibling->installEventFilter(this);
    m_siblings << sibling;
}

bool TutorialTooltip::isSibling(const QObject* object) const
{
    return m_badge && object != m_badge && object->parent() == m_badge->parentWidget();
}

bool TutorialTooltip::isInside(const QObject* object) const
{
    for (; object; object = object->parent())
        if (object == m_content)
            return true;
    return false;
}

void TutorialTooltip::watchInside(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watchInside(child);
}

bool TutorialTooltip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (isInside(watched)) {
            watchInside(static_cast<QChildEvent*>(event)->child());
        } else if (m_badge && watched == m_badge->parentWidget()) {
            // A neighbour made later would cover the badge: it goes back on top once the neighbour is built.
            watchSibling(static_cast<QChildEvent*>(event)->child());
            QMetaObject::invokeMethod(this, &TutorialTooltip::raise, Qt::QueuedConnection);
        }
        break;
    case QEvent::ZOrderChange:
        // Screens restack their layers as their state changes (the root view raises its backdrop and main
        // column); a neighbour raised over the badge would hide it.
        if (isSibling(watched))
            raise();
        break;
    case QEvent::ParentChange:
        if (watched == m_content || isAncestor(watched))
            rehost();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_content || isAncestor(watched)) {
            place();
            placeSoon();
        }
        break;
    default:
        break;
    }
    if (!isInside(watched))
        return false;
    return catchClick(watched, event);
}

bool TutorialTooltip::catchClick(QObject* watched, QEvent* event)
{
    if (!m_badge)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = static_cast<QWidget*>(watched)->mapTo(m_content, mouse->position().toPoint());
        const bool clicked = m_pressed && mouse->button() == Qt::LeftButton && m_content->rect().contains(at);
        m_pressed = false;
        if (clicked)
            m_manager.appState().setShownTutorialItem(m_key);
        return true;
    }
    default:
        return false;
    }
}

TutorialTooltip* tutorial(QWidget* widget, TutorialItemKey key, TutorialManager& manager, QWidget* row)
{
    return new TutorialTooltip(widget, key, manager, row);
}

} // namespace kairu
