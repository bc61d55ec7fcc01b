/*
 * Builds the rows of the floating destination list and keeps them in step with the app state and
 * the timer. Changes in either schedule a sync; the sync rebuilds the rows only when the list of
 * destinations differs, then applies the timer's state to whatever rows stand. Clicks go to
 * clickFloatingTabBarRow, and each row that has a shortcut character gets a key chord beside its
 * click handler. The row class does its own layout arithmetic, which painting and the size hint
 * share.
 */
#include "gui/main/FloatingTabBarItems.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/main/TabBarMenu.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/AssetImages.h"
#include "gui/design/KSRoot.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextStyles.h"
#include "gui/design/ViewModifiers.h"
#include "gui/main/MenuEntry.h"
#include "platform/ui/Focus.h"
#include "platform/ui/LayerMask.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Sync.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

ui::TextStyle rowTitleStyle()
{
    return textStyle(CONSTANT::FONT_SIZE::LG, DSBlack());
}

} // namespace

ui::KeyChord commandChordFor(QChar character)
{
    using ui::EventModifier;
    if (character == u':')
        return ui::keyChord(Qt::Key_Semicolon, EventModifier::command | EventModifier::shift);
    // Qt's key codes equal the character codes for digits, so '7' (0x37) becomes Key_7. Letters
    // match only in upper case; a lower-case one would give a wrong key.
    return ui::keyChord(Qt::Key(character.unicode()), EventModifier::command);
}

FloatingTabBarRow::FloatingTabBarRow(MainMenuSelector menu, QWidget* parent)
    : QWidget(parent), m_menu(std::move(menu))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(rowHeight));
    preventCrashMask(this, ui::LayerMask::roundedRect(cornerRadius));
}

QRectF FloatingTabBarRow::iconRect() const
{
    const qreal side = FloatingTabBarItems::ICON_SIZE;
    // With a height of 44 and a side of 16 the icon starts at x 12, y 14 and ends at x 28.
    return QRectF(sidePadding, (rowHeight - side) / 2, side, side);
}

QRectF FloatingTabBarRow::titleRect() const
{
    // The title starts at 28 + 8 = 36. In a row 200 wide it gets 200 - 12 - 36 = 152; in a row
    // narrower than 48 the width stops at 0 instead of going negative.
    const qreal left = iconRect().right() + spacerLength;
    return QRectF(left, 0, std::max(0.0, width() - sidePadding - left), rowHeight);
}

QSize FloatingTabBarRow::sizeHint() const
{
    const qreal title = ui::measureText(localizedString(m_menu.label()), rowTitleStyle()).width();
    // The fixed parts add up to 24 + 16 + 8 = 48 points. Rounding the sum up keeps a fractional
    // text width from being cut off.
    return QSize(int(std::ceil(2 * sidePadding + FloatingTabBarItems::ICON_SIZE + spacerLength + title)),
                 int(rowHeight));
}

void FloatingTabBarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One colour serves both icon and title, so a disabled row fades as a whole.
    const QColor text =
        ui::color(isEnabled() ? DSBlack() : DSBlack().withOpacity(MenuEntry::disabledOpacity), this);
    paintTemplateAsset(painter, iconRect(), m_menu.iconName(), text);
    const QRectF box = titleRect();
    const ui::TextLayout title(localizedString(m_menu.label()), rowTitleStyle(), box.width());
    title.draw(painter, QPointF(box.left(), box.center().y() - title.size().height() / 2), text);
}

FloatingTabBarItems::FloatingTabBarItems(AppState& appState, SessionMachineObservable& store, QWidget* parent)
    : QWidget(parent), m_appState(appState), m_store(store)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(padding, padding, padding, padding);
    const auto later = [this] { ui::scheduleSync(this); };
    ui::onSync(this, [this] { sync(); });
    connect(&appState, &AppState::tabBarItemSelectorsChanged, this, later);
    connect(&store, &SessionMachineObservable::stateChanged, this, later);
    // The signals report only changes, so the first rows are built here.
    sync();
}

void FloatingTabBarItems::sync()
{
    const QList<MainMenuSelector> items = floatingTabBarRows(m_appState.tabBarItemSelectors());
    // m_items starts empty, so an empty first list would look unchanged; m_built makes the first
    // pass build regardless.
    if (!m_built || items != m_items)
        rebuild(items);
    // This runs even when the rows were kept, because a change in the timer's state alone also
    // brings a sync.
    for (FloatingTabBarRow* row : std::as_const(m_rows))
        followMenuNavigation(row, m_store.state());
}

void FloatingTabBarItems::rebuild(const QList<MainMenuSelector>& items)
{
    // Runs from a sync, never inside a row's own click, so the old rows can go at once.
    qDeleteAll(std::exchange(m_rows, {}));
    m_items = items;
    m_built = true;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const MainMenuSelector& menu = items.at(i);
        // Row and handlers are made together for one destination. The click handler copies menu,
        // so it does not depend on the list that a later rebuild replaces.
        auto* row = new FloatingTabBarRow(menu, this);
        // The side padding lies outside what takes the click.
        tappable(row, [this, menu] {
            clickFloatingTabBarRow(m_appState, menu);
        })->setHitTest([row](const QPointF& at) {
            // In a row 200 wide, clicks from x 12 to x 188 count, both ends included.
            return at.x() >= FloatingTabBarRow::sidePadding &&
                   at.x() <= row->width() - FloatingTabBarRow::sidePadding;
        });
        // The character depends on the row's position, not its destination; a position without one
        // gets no shortcut.
        if (const std::optional<QChar> key = floatingRowShortcutCharacter(int(i)))
            new KSRoot(m_appState, row, commandChordFor(*key), true, {});
        ui::newFocusable(row, false);
        layout()->addWidget(row);
        m_rows << row;
    }
}

} // namespace kairu
