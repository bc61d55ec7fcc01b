/*
 * Builds the widget tree for one entry. The family fixes the size and picks the shape: one centred
 * title on a surface that is itself the link, or a column of rows that each carry their own.
 * Widgets are made without a parent and gain one when they join the surface's layout, so the
 * returned pointer owns the whole tree.
 */
#include "widgets/project/ProjectEntryView.h"

#include "widgets/project/ProjectLink.h"
#include "widgets/project/ProjectWidgetViews.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kairu {

ProjectEntryView::ProjectEntryView(SimpleEntry entry, WidgetFamily widgetFamily)
    : entry(std::move(entry)), widgetFamily(widgetFamily)
{
}

Project ProjectEntryView::shownProject() const
{
    return entry.project.isEmpty() ? Project::makeDefault() : entry.project.first();
}

QList<ProjectRow> ProjectEntryView::rows() const
{
    QList<ProjectRow> made;
    made.reserve(entry.project.size());
    // A project whose id gives no valid link still gets its row; clicking it does nothing.
    for (const Project& project : entry.project)
        made.append({project.id, project.title, project.color(), projectStartLink(project.id)});
    return made;
}

namespace {

QVBoxLayout* stack(QWidget& surface)
{
    auto* layout = new QVBoxLayout(&surface);
    const int inset = int(ProjectEntryView::inset);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(int(ProjectEntryView::spacing));
    layout->setAlignment(Qt::AlignCenter);
    return layout;
}

QLabel* plainText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText); // a title is shown as written, never read as markup
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // the click belongs to the widget's link
    return label;
}

} // namespace

std::unique_ptr<QWidget> ProjectEntryView::body(AppChannel& channel) const
{
    const QSize size = widgetSize(widgetFamily).toSize();
    switch (widgetFamily) {
    case WidgetFamily::systemSmall: {
        const Project shown = shownProject();
        auto surface = std::make_unique<ProjectWidgetSurface>(size, channel, projectStartLink(shown.id));
        stack(*surface)->addWidget(plainText(shown.title));
        return surface;
    }
    case WidgetFamily::systemMedium:
    case WidgetFamily::systemLarge: {
        // The surface has no link here, so a click on the inset or in the gap between rows opens
        // nothing.
        auto surface = std::make_unique<ProjectWidgetSurface>(size, channel, std::nullopt);
        QVBoxLayout* layout = stack(*surface);
        // Equal stretch shares the height evenly: on a surface 110 high, three rows split 110 - 2
        // * 8 - 2 * 2 = 90 into 30 each.
        for (const ProjectRow& row : rows())
            layout->addWidget(new ProjectRowView(row.title, row.fill, channel, row.link), 1);
        return surface;
    }
    }
    // Reached only for a family value outside the three cases above.
    auto surface = std::make_unique<ProjectWidgetSurface>(size, channel, std::nullopt);
    stack(*surface)->addWidget(plainText(qtTrId("Unsupported")));
    return surface;
}

} // namespace kairu
