#pragma once

#include "app/model/project/Project.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace kairu {

class ProjectService;
class ProjectTagItem;

// The category list of its sheet: the active categories, in their order, each as its tag; a click on one
// calls `onClick` with it. Follows the categories as they change. Creating, editing and ordering categories
// come with their own screens.
class ProjectListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;
    static constexpr int rowSpacing = 8;

    struct Props
    {
        std::function<void(const Project&)> onClick{};
        std::function<void(const QList<Project>&)> onMultiClick{}; // none: one category at a time
        QSet<QString> initialSelection{};
    };

    // The service outlives the view.
    ProjectListView(const ProjectService& projectService, Props props, QWidget* parent = nullptr);

    const QList<ProjectTagItem*>& rows() const { return m_rows; }

private:
    void showProjects(const QList<Project>& projects);

    Props m_props;
    QVBoxLayout* m_list;
    QList<ProjectTagItem*> m_rows;
};

} // namespace kairu
