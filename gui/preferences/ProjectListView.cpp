#include "gui/preferences/ProjectListView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/store/ProjectService.h"
#include "gui/design/ProjectTagItem.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Text.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace kairu {

ProjectListView::ProjectListView(const ProjectService& projectService, Props props, QWidget* parent)
    : QWidget(parent), m_props(std::move(props))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, padding, 0, 0);
    column->setSpacing(padding);

    ui::TextStyle title;
    title.size = CONSTANT::FONT_SIZE::XL;
    title.weight = ui::FontWeight::semibold;
    title.color = DSBlack();
    title.lineLimit = 1;
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(padding, 0, padding, 0);
    heading->addWidget(new ui::Text(localizedString(QStringLiteral("$select_category")), title));
    column->addLayout(heading);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    m_list = new QVBoxLayout(rows);
    m_list->setContentsMargins(padding, 0, padding, padding);
    m_list->setSpacing(rowSpacing);
    m_list->addStretch();
    scroll->setWidget(rows);
    // The sheet's card shows through.
    rows->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    connect(&projectService, &ProjectService::activeProjectsChanged, this, &ProjectListView::showProjects);
    showProjects(projectService.activeProjects());
}

void ProjectListView::showProjects(const QList<Project>& projects)
{
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const Project& project : projects) {
        auto* row = new ProjectTagItem({.project = project});
        row->setCursor(Qt::PointingHandCursor);
        tappable(row, [this, project] {
            if (m_props.onClick)
                m_props.onClick(project);
        });
        m_list->insertWidget(int(m_rows.size()), row, 0, Qt::AlignLeft);
        m_rows << row;
    }
}

} // namespace kairu
