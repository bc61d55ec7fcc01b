/*
 * Builds the scrolling tutorial page once, in the constructor, and its block of rows anew each
 * time the model emits `changed`. The title, the finish button's group and the closing stretch
 * stay in the column for good; rebuildItems() swaps the group between title and button. Clicks on
 * the finish button and the guide row go straight to the model. Rows and ticks got from the
 * accessors belong to the current group, so they have to be fetched again after a rebuild.
 */
#include "gui/growth/TutorialView.h"

#include "app/design/Constant.h"
#include "app/growth/TutorialViewModel.h"
#include "app/model/LocalizedKey.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingTitle.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

TutorialView::TutorialView(const ViewContext& context, TutorialViewModel& model, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setAutoFillBackground(false);
    // The viewport has a fill of its own, so both have to be off for the background behind to
    // show.
    m_scrollArea->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scrollArea);

    auto* page = new QWidget;
    auto* centred = new QHBoxLayout(page);
    centred->setContentsMargins(sidePadding, int(CONSTANT::MAIN_LAYOUT::PADDING_TOP_WITH_SYNC_INDICATOR),
                                sidePadding, 0);
    m_column = new QWidget(page);
    // Given no alignment, the layout centres the column once it hits this limit: a page 640 wide
    // leaves 592 inside the side padding, so 76 stay free on either side of the 440.
    m_column->setMaximumWidth(maxColumnWidth);
    centred->addWidget(m_column);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(spacing);
    m_columnLayout->addWidget(new SettingTitle(
        QStringLiteral("$kairu_help_you_manage_your_time_and_keep_you_in_the_zone"), std::nullopt));

    const ViewServices& services = context.services();
    m_finishButton =
        new SettingButton(context.animator(), services.appTheme, QStringLiteral("$skip_or_finish_tutorial"),
                          SettingButton::Variant::Primary, false, [&model] { model.finish(); });
    m_columnLayout->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_finishButton}));
    m_columnLayout->addStretch();
    // The page was made without a parent; the scroll area owns it from here.
    m_scrollArea->setWidget(page);
    // The scroll area fills its page with the palette; the page shows the window's background instead.
    page->setAutoFillBackground(false);

    // Needs the title in the column already, since the rows go in at index 1. The signal reports
    // later changes only, so the first fill is called directly.
    rebuildItems();
    connect(&model, &TutorialViewModel::changed, this, &TutorialView::rebuildItems);
}

LocalizedKey TutorialView::guideTitle()
{
    return {QStringLiteral("$get_started_with_kairu_on %@"), {QStringLiteral("Linux")}};
}

void TutorialView::rebuildItems()
{
    // Rebuilt whole: every row is new, so a changed checklist flag redraws its step from scratch too.
    if (m_items) {
        // Deletion waits for the event loop, so a rebuild set off from one of the group's own rows
        // does not destroy a widget whose handler is still running. Until then the old group is
        // still in the layout, and hiding it makes the layout give it no space.
        m_items->hide();
        m_items->deleteLater();
    }
    // Both lists hold bare pointers into the old group, so they are emptied before the new rows go
    // in.
    m_itemRows.clear();
    m_ticks.clear();
    ui::Animator& animator = m_context.animator();
    const ViewServices& services = m_context.services();
    QList<QWidget*> rows;
    for (const TutorialSchema& item : m_model.items()) {
        auto* tick = new KairuCheckmarkView(animator, services.appTheme, item.isActive.value_or(false));
        auto* row = new SettingAnyItem(animator, {.title = item.name,
                                                  .subtitle = DisplayText(item.desc),
                                                  .itemType = SettingAnyItem::ItemType::Base,
                                                  .withHover = false,
                                                  .indentation = 0,
                                                  .content = tick});
        row->setObjectName(item.id);
        m_itemRows << row;
        m_ticks << tick;
        rows << row;
    }
    // Added to the group but not to m_itemRows: with three model items, the group has four rows
    // and itemRows() three.
    m_guideRow = new SettingAnyItem(
        animator, {.title = guideTitle(),
                   .subtitle = DisplayText(QStringLiteral("$get_started_with_kairu_on_details")),
                   .itemType = SettingAnyItem::ItemType::ExternalLink,
                   .withHover = false});
    tappable(m_guideRow, [this] { m_model.openGuide(); });
    rows << m_guideRow;
    m_items = new SettingGroup(std::nullopt, std::nullopt, rows, m_column);
    // Index 1 is right below the title. On a rebuild the old group moves to index 2 and leaves the
    // layout when it is deleted, so the order of title, rows and button holds.
    m_columnLayout->insertWidget(1, m_items);
}

} // namespace kairu
