/*
 * Shows one status item at a time by swapping between a preferred view and a fallback built on
 * demand. The preferred view's availability signal drives the swap in choose(). Setters store each
 * value and pass it to the views that exist, and replay() hands the stored values to a new
 * fallback. Clicks on either view come out as this object's own signal.
 */
#include "gui/shell/SwitchingStatusItem.h"

#include <QMenu>

namespace kairu {

SwitchingStatusItem::SwitchingStatusItem(std::unique_ptr<StatusItemView> preferred, Factory makeFallback,
                                         QObject* parent)
    : StatusItemView(parent), m_preferred(std::move(preferred)), m_makeFallback(std::move(makeFallback))
{
    connect(m_preferred.get(), &StatusItemView::activated, this, &StatusItemView::activated);
    connect(m_preferred.get(), &StatusItemView::availabilityChanged, this, &SwitchingStatusItem::choose);
    // Nobody can be connected to this object yet, so its owner reads the first state from
    // isAvailable().
    choose();
}

SwitchingStatusItem::~SwitchingStatusItem()
{
    // The fallback goes first: it may hold the menu the preferred item also exports.
    m_fallback.reset();
}

void SwitchingStatusItem::choose()
{
    if (m_preferred->isAvailable()) {
        // Gone before anything else happens, so that the tray never shows both.
        m_fallback.reset();
    } else if (!m_fallback && m_makeFallback) {
        m_fallback = m_makeFallback();
        follow(*m_fallback);
        replay(*m_fallback);
    }
    const bool available = current().isAvailable();
    // Only a change in the overall answer is announced: when the preferred item goes and the new
    // fallback is available, true meets true and nothing is emitted.
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT availabilityChanged(available);
}

void SwitchingStatusItem::follow(StatusItemView& item)
{
    connect(&item, &StatusItemView::activated, this, &StatusItemView::activated);
    connect(&item, &StatusItemView::availabilityChanged, this, [this] {
        const bool available = current().isAvailable();
        if (available == m_available)
            return;
        m_available = available;
        Q_EMIT availabilityChanged(available);
    });
}

void SwitchingStatusItem::replay(StatusItemView& item) const
{
    // The menu goes before the image because SystemTrayStatusItem can show its icon in setImage.
    item.setMenu(m_menu);
    item.setImage(m_image);
    item.setTitle(m_title);
    item.setLength(m_length);
}

void SwitchingStatusItem::setImage(const QIcon& image)
{
    m_image = image;
    m_preferred->setImage(image);
    if (m_fallback)
        m_fallback->setImage(image);
}

void SwitchingStatusItem::setTitle(const QString& title)
{
    m_title = title;
    m_preferred->setTitle(title);
    if (m_fallback)
        m_fallback->setTitle(title);
}

void SwitchingStatusItem::setLength(std::optional<int> length)
{
    m_length = length;
    m_preferred->setLength(length);
    if (m_fallback)
        m_fallback->setLength(length);
}

void SwitchingStatusItem::setMenu(QMenu* menu)
{
    // Held in a QPointer, so a menu deleted since is replayed as null.
    m_menu = menu;
    m_preferred->setMenu(menu);
    if (m_fallback)
        m_fallback->setMenu(menu);
}

} // namespace kairu
