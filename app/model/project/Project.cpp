/*
 * Creates categories, converts them to their overlay and raw-hex forms, and filters or merges
 * lists of them. The list merge finds each category's overlay by id and hands it to the
 * single-record merge, so the result keeps the length and order of the input list.
 */
#include "app/model/project/Project.h"

#include "app/model/StringHelpers.h"
#include "app/model/project/OptionalProject.h"
#include "app/model/project/ProjectWithRawHexColor.h"
#include "app/model/project/StringId.h"
#include "app/model/record/Overlay.h"

#include <QRandomGenerator>

namespace kairu {

// The reference leads to one writable static, so an assignment through it changes the key for the
// whole process.
QString& Project::DEFAULT_PROJECT_KEY()
{
    static QString key = QStringLiteral("__DEFAULT_PROJECT__");
    return key;
}

Project Project::makeDefault()
{
    return Project{QString(), QStringLiteral("General"), std::nullopt, ProjectStatus::active, ColorHash::one};
}

Project Project::create(const QString& title, std::optional<ColorHash> color)
{
    if (!color) {
        const auto& cases = ColorHash::allCases();
        // bounded excludes its upper limit: with nine cases the index runs from 0 to 8.
        color = cases[qsizetype(QRandomGenerator::system()->bounded(quint32(cases.size())))];
    }
    return Project{uuidString(), title, std::nullopt, ProjectStatus::active, *color};
}

Project Project::merge(const OptionalProject& overlay) const
{
    return overlay::merge(*this, overlay, overlay::IdentityFrom::record);
}

OptionalProject Project::toOptionalProj() const
{
    return overlay::copyFields<Project, OptionalProject>(*this);
}

ProjectWithRawHexColor Project::toRawWithHexColor() const
{
    // Passes on the resolved hex text, so colour one leaves as "#D84343" and not as "one"; the
    // order is not carried.
    return ProjectWithRawHexColor{id, title, status, hexColor.hex()};
}

QList<Project> DEFAULT_PROJECT()
{
    return {Project::makeDefault()};
}

QList<Project> activeProjects(const QList<Project>& projects)
{
    QList<Project> out;
    for (const Project& p : projects)
        if (p.status == ProjectStatus::active)
            out.append(p);
    return out;
}

QList<Project> merge(const QList<Project>& projects, const QList<OptionalProject>& optionalProjects)
{
    // Indexed once up front, so each category costs one hash lookup instead of a scan of the
    // overlays.
    const QHash<QString, OptionalProject> overlays = keyById(optionalProjects);
    QList<Project> out;
    out.reserve(projects.size());
    for (const Project& p : projects) {
        const auto it = overlays.constFind(p.id);
        out.append(it == overlays.constEnd() ? p : p.merge(*it));
    }
    return out;
}

} // namespace kairu
