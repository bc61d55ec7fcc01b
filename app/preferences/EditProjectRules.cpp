/*
 * Computes what the category editor saves, archives, offers as swatches and asks, without touching
 * widgets or storing anything. The opening state is copied from the original; a save combines that
 * original with the edited state, while archiving uses the original alone, and both return a new
 * Project for the caller to store. The swatch lists are built at first use and then shared by
 * reference.
 */
#include "app/preferences/EditProjectRules.h"

#include "Environment/ProcessEnvironment.h"
#include "app/design/SettingColorMap.h"
#include "app/design/types/AlertType.h"
#include "app/model/WebsitePage.h"
#include "app/model/project/SettingColorTheme.h"

namespace kairu {

EditProjectState EditProjectState::opening(const Project& originalProject)
{
    return EditProjectState{originalProject.title, originalProject.hexColor, std::nullopt};
}

Project projectToSave(ProjectListIntent intent, const Project& originalProject, const EditProjectState& state)
{
    // Starting from the whole original keeps the fields the editor state does not hold. Unless the
    // intent is Add, that includes the status, so editing an archived category leaves it archived.
    Project project = originalProject;
    project.title = state.text;
    project.hexColor = state.activeHex;
    if (intent == ProjectListIntent::Add)
        project.status = ProjectStatus::active;
    return project;
}

std::variant<Project, EditAlertType> archiveOrRefuse(const Project& originalProject)
{
    // An empty id is what marks the default category here; its title and status are not looked at.
    if (originalProject.id.isEmpty())
        return EditAlertType::showErrorDeleteNoCategory();
    Project flipped = originalProject;
    // A status other than active becomes active, so calling this again on an archived result
    // brings the category back.
    flipped.status =
        originalProject.status == ProjectStatus::active ? ProjectStatus::archived : ProjectStatus::active;
    return flipped;
}

const QList<ColorSwatch>& basicSwatches()
{
    static const QList<ColorSwatch> swatches = [] {
        QList<ColorSwatch> made;
        for (const ColorHash& color : ColorHash::allColors())
            made << ColorSwatch{color, color.color()};
        return made;
    }();
    return swatches;
}

const QList<QList<ColorSwatch>>& extendedSwatchColumns()
{
    static const QList<QList<ColorSwatch>> columns = [] {
        QList<QList<ColorSwatch>> made;
        for (const QStringList& family : settingColorMap()) {
            QList<ColorSwatch> column;
            // Columns and their entries keep the order of the map. A name without a palette fill
            // still gets its swatch, so no row shifts.
            for (const QString& name : family)
                column << ColorSwatch{ColorHash::colorTheme(name), paletteFill(name)};
            made << column;
        }
        return made;
    }();
    return columns;
}

ui::NamedColor paletteFill(const QString& name)
{
    return settingColorTheme(name).value_or(ui::NamedColor::fixed(QColor(Qt::gray)));
}

bool isSwatchMarked(const ColorSwatch& swatch, const ColorHash& activeHex)
{
    // The fill plays no part: two swatches that both fell back to grey stay distinct through their
    // raw values.
    return swatch.rawValue() == activeHex.rawValue();
}

Alert editAlert(const EditAlertType& alertType, const QString& storedTitle, std::function<void()> onConfirm,
                std::function<void()> onCancel)
{
    switch (alertType.kind()) {
    case EditAlertType::Kind::confirmDelete:
        // The total travels as text, so 3 becomes "3" for the placeholder in the key. Each
        // callback is moved into its own button.
        return Alert{
            AlertType::deleteTitle(storedTitle),
            DisplayText(LocalizedKey{
                QStringLiteral("$associated_sessions_will_be_deleted_this_action_cant_be_reversed %lld"),
                {QString::number(alertType.total())}}),
            {AlertButton::destructive(QStringLiteral("$yes_delete_it"), std::move(onConfirm)),
             AlertButton::cancel(std::nullopt, std::move(onCancel))}};
    case EditAlertType::Kind::showErrorDeleteNoCategory:
        // Neither callback is used on this path, because the alert returned below has an empty
        // button list.
        break;
    }
    // The desktop's own single button dismisses it.
    return Alert{QStringLiteral("$no_category_archive_error_title"),
                 DisplayText(QStringLiteral("$no_category_archive_error_details")),
                 {}};
}

std::optional<QUrl> urlSchemeUrlFor(const QString& website)
{
    return websitePageUrl(website, QStringLiteral("learn/kairu-url-scheme"));
}

std::optional<QUrl> urlSchemeUrl()
{
    // Looked up on the first call and kept for the rest of the run; an absent setting is passed on
    // as an empty website.
    static const std::optional<QUrl> url =
        urlSchemeUrlFor(ProcessEnv::infoValue(QStringLiteral("WEBSITE_URL")).value_or(QString()));
    return url;
}

} // namespace kairu
