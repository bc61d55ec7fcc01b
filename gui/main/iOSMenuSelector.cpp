/*
 * Shows a bar of menu icons and keeps their look in step with the selection and the pointer.
 * rebuild() turns the model's destinations into entry widgets, and a click on one goes back to the
 * model. Changes of selection arrive as signals and end in applyLooks(), which only restyles the
 * existing entries. The bar reads the same entry list to paint a blurred shadow of the glyphs, so
 * the entries draw themselves through one method for both the icon and its shadow.
 */
#include "gui/main/iOSMenuSelector.h"

#include "app/design/Constant.h"
#include "app/main/ActivityMenu.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Animations.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "gui/design/Disc.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Blur.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Sync.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kairu {

namespace {

QColor white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

// The bar's surface: black under white at 15 %, clipped to a capsule, with the icons' black shadow inside.
class SelectorBar final : public QWidget
{
public:
    explicit SelectorBar(const QList<iOSMenuSelectorEntry*>& entries, QWidget* parent)
        : QWidget(parent), m_entries(entries)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(ui::continuousRoundedRect(QRectF(rect()), iOSMenuSelector::barRadius));
        painter.fillRect(rect(), Qt::black);
        painter.fillRect(rect(), white(iOSMenuSelector::backgroundWhite));
        // The image sticks out of the bar by extent() on each side, so it is drawn that far up and
        // left to line up with the icons; the clip cuts the overhang.
        painter.drawImage(-QPointF(extent(), extent()), shadow());
    }

private:
    static int extent() { return ui::blurExtent(iOSMenuSelector::shadowRadius); }

    // The entries' glyphs in black, blurred: the shadow the icons cast on the bar.
    QImage shadow() const
    {
        const int e = extent();
        // The margin leaves the blur room to spread past the bar's edge. Two entries make a bar of
        // 16 + 32 + 32 + 16 = 96 by 44, hence an image of 96 + 2e by 44 + 2e.
        QImage image(size() + QSize(2 * e, 2 * e), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the blur works on the image's pixels.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const iOSMenuSelectorEntry* entry : m_entries) {
                painter.save();
                // Entries are children of the bar, so pos() is already in bar coordinates and
                // needs only the margin added.
                painter.translate(entry->pos() + QPoint(e, e));
                entry->paintGlyphs(painter, Qt::black);
                painter.restore();
            }
        }
        ui::gaussianBlur(image, ui::blurSigma(iOSMenuSelector::shadowRadius));
        return image;
    }

    // Refers to the selector's own list, so a rebuild shows up without passing it again. The
    // selector creates the bar before that list is constructed, so the constructor here may bind
    // the reference but must not read through it.
    const QList<iOSMenuSelectorEntry*>& m_entries;
};

} // namespace

double iOSMenuSelectorEntry::iconOpacity(bool isActive, bool hovered)
{
    // The selection wins over the pointer: a hovered active icon stays at 1.0 and does not drop to
    // 0.8.
    if (isActive)
        return activeOpacity;
    return hovered ? hoveredOpacity : restingOpacity;
}

iOSMenuSelectorEntry::iOSMenuSelectorEntry(ui::Animator& animator, MainMenuSelector menu, QWidget* parent)
    : QWidget(parent), m_menu(std::move(menu)), m_iconOpacity(animator, restingOpacity, [this] {
          update();
          // The bar's shadow follows the icon.
          if (parentWidget())
              parentWidget()->update();
      })
{
    setFixedSize(size);
}

void iOSMenuSelectorEntry::setLook(bool isActive, bool hovered)
{
    if (isActive != m_isActive) {
        m_isActive = isActive;
        // The dot depends on this flag alone, so it needs a repaint even if the icon's opacity
        // does not change.
        update();
    }
    m_iconOpacity.set(iconOpacity(isActive, hovered));
}

void iOSMenuSelectorEntry::paintGlyphs(QPainter& painter, const QColor& color) const
{
    const QRectF icon = centredSquare(QRectF(QPointF(), QSizeF(size)), iconSide);
    QColor tint = color;
    // Scales the caller's alpha instead of replacing it, so the white icon and its black shadow
    // fade together: an opaque colour at rest gets 1.0 * 0.6.
    tint.setAlphaF(float(color.alphaF() * m_iconOpacity.value()));
    paintTemplateAsset(painter, icon, m_menu.iconName(), tint);
    if (!m_isActive)
        return;
    // The dot's square sits on the icon's bottom edge, moved 8 points down.
    QColor dot = color;
    dot.setAlphaF(float(color.alphaF() * dotOpacity));
    // With the 16-point icon centred in the 32 by 44 entry, its centre is x = 16 and its bottom y
    // = 30. The dot then covers x 14 to 18 and y 34 to 38.
    const QRectF frame(icon.center().x() - 2, icon.bottom() - 4 + 8, 4, 4);
    paintDisc(painter, frame, 4, dot);
}

void iOSMenuSelectorEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlyphs(painter, Qt::white);
}

iOSMenuSelector::iOSMenuSelector(ui::Animator& animator, AppState& appState, ActivityMenu& workingMenu,
                                 Variant variant, bool isDoublePaneMode, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_model(appState, workingMenu, variant, isDoublePaneMode),
      m_bar(new SelectorBar(m_entries, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, int(CONSTANT::MENU_SELECTOR::BOTTOM_PADDING));
    column->addWidget(m_bar, 0, Qt::AlignHCenter | Qt::AlignTop);
    auto* row = new QHBoxLayout(m_bar);
    row->setSpacing(0);
    row->setContentsMargins(barPadding, 0, barPadding, 0);

    // The signals below only refresh the looks. The list of destinations is resolved anew just in
    // rebuild(), which the two setters call.
    ui::onSync(this, [this] { applyLooks(); });
    const auto later = [this] { ui::scheduleSync(this); };
    connect(&appState, &AppState::activeMenuChanged, this, later);
    connect(&appState, &AppState::doublePaneWorkingChanged, this, later);
    connect(&workingMenu, &ActivityMenu::activeMenuChanged, this, later);
    // Comes after the row layout is set on the bar, because rebuild() adds the entries to it.
    rebuild();
}

void iOSMenuSelector::setVariant(Variant variant)
{
    m_model.setVariant(variant);
    rebuild();
}

void iOSMenuSelector::setIsDoublePaneMode(bool isDoublePaneMode)
{
    m_model.setIsDoublePaneMode(isDoublePaneMode);
    rebuild();
}

iOSMenuSelector::~iOSMenuSelector()
{
    // Done while the members are still alive. Left to the base class destructor, the entries would
    // go after the list and the hovered item, and a late hover report would reach members already
    // destroyed.
    removeEntries();
}

// An entry that goes away under the pointer reports the pointer leaving; by then it is off the list.
void iOSMenuSelector::removeEntries()
{
    // The list is emptied before the first delete, so a hover report that leads to applyLooks()
    // meanwhile loops over nothing instead of over deleted entries.
    qDeleteAll(std::exchange(m_entries, {}));
}

void iOSMenuSelector::rebuild()
{
    removeEntries();
    // Reset directly and not through setHoveredItem(), as there are no entries left whose look
    // could animate.
    m_hoveredItem.reset();
    const QList<MainMenuSelector> items = m_model.resolveItems();
    if (m_model.showsBar()) {
        for (const MainMenuSelector& menu : items) {
            auto* entry = new iOSMenuSelectorEntry(m_animator, menu, m_bar);
            const auto inShape = [entry](const QPointF& at) {
                return ui::continuousRoundedRect(QRectF(entry->rect()), iOSMenuSelectorEntry::hitRadius)
                    .contains(at);
            };
            // The callbacks hold their own copy of the destination, since the resolved list is
            // gone when this method returns.
            auto* hover = new ui::Hover(entry, [this, menu](bool hovered) {
                setHoveredItem(hovered ? std::optional(menu) : std::nullopt);
            });
            hover->setHitTest(inShape);
            tappable(entry, [this, menu] { m_model.handleClickMenu(menu); })->setHitTest(inShape);
            ui::newFocusable(entry, false);
            m_bar->layout()->addWidget(entry);
            m_entries << entry;
        }
    }
    m_bar->setVisible(m_model.showsBar());
    // New entries start inactive and at resting opacity; this gives the selected one its dot and
    // full white.
    applyLooks();
    updateGeometry();
}

void iOSMenuSelector::setHoveredItem(const std::optional<MainMenuSelector>& item)
{
    // The looks are applied inside the animation scope, so the opacity changes take up the spring.
    newWithAnimation(m_animator.settings(), quickSpring(), [&] {
        m_hoveredItem = item;
        applyLooks();
    });
}

void iOSMenuSelector::applyLooks()
{
    // An empty hovered item equals no destination, so without a pointer each entry gets its active
    // or resting look.
    for (iOSMenuSelectorEntry* entry : std::as_const(m_entries))
        entry->setLook(m_model.isActive(entry->menu()), m_hoveredItem == entry->menu());
}

} // namespace kairu
