#pragma once

#include "app/design/types/Alert.h"
#include "app/model/project/Project.h"
#include "app/preferences/EditAlertType.h"
#include "app/preferences/ProjectListIntent.h"
#include "platform/color/NamedColor.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <optional>
#include <variant>

namespace kairu {

// The rules of the category editor, apart from its widgets.

// What the editor's state starts from at every opening: the name and colour it was handed.
struct EditProjectState
{
    QString text;
    ColorHash activeHex;
    std::optional<EditAlertType> alertType;

    static EditProjectState opening(const Project& originalProject);
    friend bool operator==(const EditProjectState&, const EditProjectState&) = default;
};

// The category a save hands back: the name exactly as typed (never trimmed or checked) and the chosen
// colour over the original's id and order; a new category is always active.
Project projectToSave(ProjectListIntent intent, const Project& originalProject,
                      const EditProjectState& state);

// Archiving flips the original's status and keeps its stored name, order and colour, so edits not saved are
// never part of it. The default category is refused with its alert.
std::variant<Project, EditAlertType> archiveOrRefuse(const Project& originalProject);

// One colour the editor offers: what it stores and what it is filled with.
struct ColorSwatch
{
    ColorHash hexColor;
    ui::NamedColor fill;

    // The stored raw value: "one" … "nine", or the palette name.
    QString rawValue() const { return hexColor.rawValue(); }
};

// The basic row: the nine numbered colours.
const QList<ColorSwatch>& basicSwatches();
// The extended grid, one column per family of `settingColorMap`, weights 400 to 900 from the top; a name
// missing from the palette is filled grey.
const QList<QList<ColorSwatch>>& extendedSwatchColumns();
// The fill of a palette name; grey for a name the palette lacks.
ui::NamedColor paletteFill(const QString& name);
// A swatch is marked when its raw value equals the chosen colour's, whichever row it is in.
bool isSwatchMarked(const ColorSwatch& swatch, const ColorHash& activeHex);

// The editor's alert: the deletion asks with the stored title and the count as arguments of their keys
// (filled in one pass, so a "%1" in a title stays as typed); the default category's refusal only informs.
Alert editAlert(const EditAlertType& alertType, const QString& storedTitle, std::function<void()> onConfirm,
                std::function<void()> onCancel);

// The help page on the URL scheme on the product's website; none when the build names no website.
std::optional<QUrl> urlSchemeUrlFor(const QString& website);
std::optional<QUrl> urlSchemeUrl();

} // namespace kairu
