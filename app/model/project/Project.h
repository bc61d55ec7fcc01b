#pragma once

#include "app/model/project/ColorHash.h"
#include "app/model/project/NamedColors.h"
#include "app/model/project/ProjectStatus.h"
#include "app/model/record/RecordFields.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

struct OptionalProject;
struct ProjectWithRawHexColor;

// The category id that marks a break; such a category is drawn grey whatever colour it stores.
inline const QString REST_KEY = QStringLiteral("REST_KEY_SESSION");

// A category (a project in the data).
struct Project
{
    QString id;
    QString title;
    std::optional<double> order;
    ProjectStatus status = ProjectStatus::active;
    ColorHash hexColor;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &Project::id), field("title", &Project::title),
                          field("order", &Project::order), field("status", &Project::status),
                          field("hexColor", &Project::hexColor, FieldRule::keyRequired)};
    }
    static constexpr bool isDiffable = true;
    KAIRU_RECORD_EQUALITY(Project)

    // Stands for the default category where an empty id cannot serve as a key (settings profiles match by
    // it).
    static QString& DEFAULT_PROJECT_KEY();

    // Empty id, "General", no order, active, colour one: what every component builds when it finds no
    // default.
    static Project makeDefault();
    // A new active category with a fresh upper-case UUID and, without a colour, one of the nine at random.
    static Project create(const QString& title, std::optional<ColorHash> color = std::nullopt);

    bool isDefault() const { return id.isEmpty(); }
    // Breaks are grey whatever colour their category stores.
    ui::NamedColor color() const { return id == REST_KEY ? DSGray() : hexColor.color(); }
    // Every field the overlay holds; the id always stays this category's.
    Project merge(const OptionalProject& overlay) const;
    OptionalProject toOptionalProj() const;
    ProjectWithRawHexColor toRawWithHexColor() const;
};

// The list the category store starts with: only the default category.
QList<Project> DEFAULT_PROJECT();

QList<Project> activeProjects(const QList<Project>& projects);
// Each category merged with the overlay of its id (the later of two with one id); other overlays are ignored.
QList<Project> merge(const QList<Project>& projects, const QList<OptionalProject>& optionalProjects);

} // namespace kairu
