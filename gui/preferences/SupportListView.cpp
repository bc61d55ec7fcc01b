/*
 * Turns nested lists of support links into groups of clickable rows, one group for each inner list
 * and in the given order. The constructor does all the work: it builds a section's rows, makes
 * them open their address on a tap, and hands them to a group that joins the column. Nothing is
 * rebuilt later, so a change to the links needs a new page.
 */
#include "gui/preferences/SupportListView.h"

#include "app/design/Palette.h"
#include "app/model/LinkOpener.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"

#include <QVBoxLayout>

namespace kairu {

SupportListView::SupportListView(ui::Animator& animator, const QList<QList<SupportStruct>>& sections,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SupportListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    for (const QList<SupportStruct>& section : sections) {
        QList<QWidget*> rows;
        for (const SupportStruct& item : section) {
            // An item without a colour of its own gets DSGray.
            auto* row = new SettingAnyItem(animator, {.title = DisplayText(item.title),
                                                      .subtitle = DisplayText(item.subtitle),
                                                      .systemName = item.systemName,
                                                      .tintColor = item.color.value_or(DSGray()),
                                                      .itemType = SettingAnyItem::ItemType::ExternalLink,
                                                      .variant = SettingAnyItem::Variant::Base,
                                                      .withHover = false,
                                                      .indentation = 0});
            row->setObjectName(item.id());
            // The address is copied into the handler, because the sections are only borrowed for
            // the length of the constructor.
            tappable(row, [url = item.url] { openURL(url); });
            m_rows << row;
            rows << row;
        }
        // An empty section still gets a group, with no rows, so m_groups matches the sections
        // index for index.
        m_groups << new SettingGroup(std::nullopt, std::nullopt, rows, this);
        column->addWidget(m_groups.last());
    }
}

} // namespace kairu
