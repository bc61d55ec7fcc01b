/*
 * Shows the form that adds or edits a category: its name, colour, identifier and actions. The
 * constructor chooses the sections from the intent and the original project, and from then on the
 * controls write to one shared m_state: typing sets the text, a swatch the active colour, archive
 * and delete the alert to show. Save merges that state with the original and hands the result to a
 * callback. Archive hands over a project or shows a refusal. Delete counts the sessions, asks, and
 * only then dispatches its event.
 */
#include "gui/preferences/EditProject.h"

#include "app/design/Constant.h"
#include "app/design/ErrorReporting.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/LinkOpener.h"
#include "app/model/Localization.h"
#include "app/store/SessionTaskQueryServiceable.h"
#include "app/sync/types/EventDispatchable.h"
#include "gui/design/AlertPresenter.h"
#include "gui/design/AssetImages.h"
#include "gui/design/FormStyles.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/SmallButton.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextStyles.h"
#include "gui/design/UnderlinedText.h"
#include "gui/design/XButton.h"
#include "gui/preferences/ColorSwatchView.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The name field's capsule: grey at 5 % behind the field, 8 points above and below it and 16 at the sides.
class NameCapsule final : public QWidget
{
public:
    explicit NameCapsule(QLineEdit* field)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 8, 16, 8);
        layout->addWidget(field);
        // Focus given to the capsule goes on to the field inside it.
        setFocusProxy(field);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::fillRoundedRect(painter, QRectF(rect()), EditProject::nameFieldRadius,
                            ui::color(DSGray().withOpacity(0.05), this));
    }
};

// A plain text button of the action row: 4 points above and below, 8 at the sides, clicked inside a
// rectangle rounded by 4.
ui::Text* textButton(const QString& key, const ui::NamedColor& color, std::function<void()> action)
{
    auto* button = new ui::Text(localizedString(key), lineStyle(CONSTANT::FONT_SIZE::BASE, color));
    button->setContentsMargins(8, 4, 8, 4);
    button->setCursor(Qt::PointingHandCursor);
    // Fixed, so that a layout with room to spare does not stretch the button and its clickable
    // area with it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* press = tappable(button, std::move(action));
    // The rectangle is read at each test, so it follows the button's size. A point in a corner
    // outside the curve does not count as a click.
    press->setHitTest([button](const QPointF& at) {
        return ui::continuousRoundedRect(QRectF(button->rect()), 4).contains(at);
    });
    return button;
}

// The copy icon: the clipboard image in grey, a square as tall as the explanatory text.
class CopyIcon final : public QWidget
{
public:
    explicit CopyIcon(std::function<void()> action)
    {
        const int side = int(CONSTANT::FONT_SIZE::BASE);
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        // A click on the icon leaves the keyboard focus where it was, for example in the name
        // field.
        setFocusPolicy(Qt::NoFocus);
        tappable(this, std::move(action));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintTemplateAsset(painter, QRectF(rect()), QStringLiteral("clipboard"), ui::color(DSGray(), this));
    }
};

} // namespace

// The state is opened from m_props because `props` has already been moved from by then. This needs
// m_props to be declared before m_state.
EditProject::EditProject(EditProjectServices services, Props props, QWidget* parent)
    : QWidget(parent), m_services(services), m_props(std::move(props)),
      m_state(EditProjectState::opening(m_props.originalProject))
{
    auto* form = new QVBoxLayout(this);
    // The close button sits 8 points further right than the padding.
    form->setContentsMargins(padding, padding, padding - 8, padding);
    form->setSpacing(0);
    form->addWidget(buildHeader());
    form->addSpacing(24);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // Gives back the 8 points taken off the form's right padding, so the body ends at the full
    // padding and only the header reaches further.
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(buildNameSection());
    column->addWidget(buildPalette(), 0, Qt::AlignHCenter);
    if (m_props.intent == ProjectListIntent::Edit)
        column->addWidget(buildIdentifier(), 0, Qt::AlignHCenter);
    column->addWidget(buildActions());
    // Deleting is offered only for a category that was already archived when the form opened; the
    // status is read once, here.
    if (m_props.intent == ProjectListIntent::Edit &&
        m_props.originalProject.status == ProjectStatus::archived) {
        auto* remove = textButton(QStringLiteral("$delete"), DSRed(), [this] { askToDelete(); });
        m_controls.insert(QStringLiteral("delete"), remove);
        column->addWidget(remove, 0, Qt::AlignLeft);
    }
    form->addWidget(body);
    form->addStretch();
    // Has to come after buildPalette, which fills the lists it walks.
    showMarks();
}

EditProject::~EditProject()
{
    // The alert is opened over the window and not over this editor, so it is taken down by hand.
    // Deleting a null pointer does nothing.
    delete m_alertBox;
}

// Gives null for a control this form did not build, such as "archive" while adding.
QWidget* EditProject::control(const QString& name) const
{
    return m_controls.value(name);
}

QWidget* EditProject::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    const QString title = m_props.intent == ProjectListIntent::Edit ? QStringLiteral("$edit_category")
                                                                    : QStringLiteral("$add_category");
    row->addWidget(new ui::Text(localizedString(title), titleStyle()), 0, Qt::AlignTop);
    row->addStretch();
    auto* close = new XButton(m_services.animator, {.radius = 32, .action = [this] {
                                                        // Copied to a local before the call: the callback
                                                        // may destroy the editor and m_props with it, and
                                                        // the function being run must survive that.
                                                        if (const auto onCancel = m_props.onCancel)
                                                            onCancel();
                                                    }});
    m_controls.insert(QStringLiteral("close"), close);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* EditProject::buildNameSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_nameField = new QLineEdit;
    formField(m_nameField);
    m_nameField->setPlaceholderText(localizedString(QStringLiteral("$category_name")));
    // Filling in the opening text does not write back to the state, since textEdited reports the
    // user's edits and not setText.
    m_nameField->setText(m_state.text);
    // Return in the field has no action of its own: nothing is connected to it.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.text = text; });
    disableShortcutsWhileFocused(m_nameField, m_services.appState);
    column->addWidget(new NameCapsule(m_nameField));
    // Depends on the empty id alone and not on the intent.
    if (m_props.originalProject.id.isEmpty()) {
        ui::TextStyle note = lineStyle(CONSTANT::FONT_SIZE::SM, DSGray(), ui::FontWeight::bold);
        note.alignment = ui::TextAlignment::trailing;
        column->addWidget(new ui::Text(localizedString(QStringLiteral("$no_category")), note), 0,
                          Qt::AlignRight);
    }
    return section;
}

QWidget* EditProject::buildPalette()
{
    const auto add = [this](const ColorSwatch& swatch, QBoxLayout* into, bool focusable) {
        // The colour is copied into the closure because `swatch` is only a reference to the
        // caller's loop element.
        auto* view = new ColorSwatchView(swatch.fill, [this, color = swatch.hexColor] { choose(color); });
        // Tab stops at the basic swatches and passes over the extended grid, which is left to the
        // mouse.
        view->setFocusPolicy(focusable ? Qt::TabFocus : Qt::NoFocus);
        into->addWidget(view);
        // The two lists grow together: index i in one belongs to index i in the other, and
        // showMarks relies on it.
        m_swatches << view;
        m_swatchColors << swatch;
    };
    auto* palette = new QWidget;
    auto* column = new QVBoxLayout(palette);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* basic = new QHBoxLayout;
    basic->setSpacing(swatchSpacing);
    for (const ColorSwatch& swatch : basicSwatches())
        add(swatch, basic, true);
    column->addLayout(basic);
    auto* grid = new QHBoxLayout;
    grid->setSpacing(swatchSpacing);
    // Each family becomes one vertical strip, and the strips stand side by side.
    for (const QList<ColorSwatch>& family : extendedSwatchColumns()) {
        auto* weights = new QVBoxLayout;
        weights->setSpacing(swatchSpacing);
        for (const ColorSwatch& swatch : family)
            add(swatch, weights, false);
        grid->addLayout(weights);
    }
    column->addLayout(grid);
    return palette;
}

QWidget* EditProject::buildIdentifier()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(20);

    auto* idStack = new QVBoxLayout;
    idStack->setSpacing(4);
    idStack->addWidget(new ui::Text(localizedString(QStringLiteral("$category_id_for_url_scheme")),
                                    lineStyle(CONSTANT::FONT_SIZE::XS, DSGray())),
                       0, Qt::AlignHCenter);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(2);
    const QString id = m_props.originalProject.id;
    const ui::TextStyle idStyle = lineStyle(CONSTANT::FONT_SIZE::XS, DSBlack());
    if (id.isEmpty()) {
        idRow->addWidget(new ui::Text(localizedString(QStringLiteral("$empty_string_no_id")), idStyle));
    } else {
        // A read-only line edit instead of a plain text, so that the user can select the id.
        auto* field = new QLineEdit(id);
        field->setReadOnly(true);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setFont(idStyle.font());
        QPalette colors = field->palette();
        colors.setColor(QPalette::Text, ui::color(DSBlack(), this));
        // With no frame and a transparent base the field looks like the text around it.
        colors.setColor(QPalette::Base, Qt::transparent);
        field->setPalette(colors);
        // A line edit does not size itself to its content, so the width is measured: an id 120
        // wide gives 128, the extra 8 leaving room for the field's inner margins.
        field->setFixedWidth(QFontMetrics(idStyle.font()).horizontalAdvance(id) + 8);
        m_controls.insert(QStringLiteral("id"), field);
        idRow->addWidget(field);
    }
    auto* copy = new CopyIcon([this] { copyIdentifier(); });
    m_controls.insert(QStringLiteral("copy"), copy);
    idRow->addWidget(copy);
    idStack->addLayout(idRow);
    // Must follow addLayout, as the alignment can only be set on a layout the stack already holds.
    idStack->setAlignment(idRow, Qt::AlignHCenter);
    column->addLayout(idStack);

    // Without a website in the build there is no page to send the user to.
    if (const std::optional<QUrl> url = urlSchemeUrl()) {
        auto* link = new UnderlinedText(localizedString(QStringLiteral("$learn_more_about_url_scheme")),
                                        lineStyle(CONSTANT::FONT_SIZE::XS, DSGray()));
        link->setCursor(Qt::PointingHandCursor);
        // The address is captured as its own string, since `url` ends with this block.
        tappable(link, [address = url->toString()] { openURL(address); });
        m_controls.insert(QStringLiteral("link"), link);
        column->addWidget(link, 0, Qt::AlignHCenter);
    }
    return section;
}

QWidget* EditProject::buildActions()
{
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_props.intent == ProjectListIntent::Edit) {
        const bool archived = m_props.originalProject.status == ProjectStatus::archived;
        // Only the label depends on the status. Both labels run the same action, and
        // archiveOrRefuse works out the outcome from the project.
        auto* flip = textButton(archived ? QStringLiteral("$unarchive") : QStringLiteral("$archive"),
                                DSBlack(), [this] { archive(); });
        m_controls.insert(QStringLiteral("archive"), flip);
        row->addWidget(flip, 0, Qt::AlignVCenter);
    }
    // Pushes save to the right edge, also when adding, where it is the only button in the row.
    row->addStretch();
    auto* save = new SmallButton(m_services.animator, m_services.theme,
                                 {.type = SmallButtonType::Primary,
                                  .size = SmallButton::SizeVariant::base,
                                  .text = QStringLiteral("$save"),
                                  .action = [this] { this->save(); }});
    m_controls.insert(QStringLiteral("save"), save);
    row->addWidget(save, 0, Qt::AlignVCenter);
    return actions;
}

void EditProject::choose(const ColorHash& color)
{
    m_state.activeHex = color;
    showMarks();
}

void EditProject::showMarks()
{
    // Every swatch is tested again, so the same pass clears the old mark and sets the new one.
    for (qsizetype i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setMarked(isSwatchMarked(m_swatchColors[i], m_state.activeHex));
}

// The form does not close itself; that is left to the callback, which is copied first because it
// may destroy the editor.
void EditProject::save()
{
    if (const auto onSaveClick = m_props.onSaveClick)
        onSaveClick(projectToSave(m_props.intent, m_props.originalProject, m_state));
}

void EditProject::archive()
{
    // Works on the project as it was opened: a name or colour changed in the form but not saved is
    // not part of what is archived.
    const auto outcome = archiveOrRefuse(m_props.originalProject);
    if (const auto* refusal = std::get_if<EditAlertType>(&outcome)) {
        m_state.alertType = *refusal;
        showAlert();
        return;
    }
    // The refusal has returned above, so the outcome holds a project here and std::get does not
    // throw.
    if (const auto onArchive = m_props.onArchive)
        onArchive(std::get<Project>(outcome));
}

void EditProject::copyIdentifier()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The default category's id is empty, and that is what goes on the clipboard.
    clipboard->setText(m_props.originalProject.id);
    m_services.toastQueue.add(ToastMessage{std::nullopt, QStringLiteral("$copied_to_clipboard"), {}});
}

void EditProject::askToDelete()
{
    // Counted now, on the main context: what the user confirms is what is there at the click.
    const auto sessions = m_services.sessionTaskQueryService.getAllByProject(m_props.originalProject.id);
    // The count serves the alert only; the delete event carries the project's id and no list of
    // sessions.
    m_state.alertType = EditAlertType::confirmDelete(int(sessions.size()));
    showAlert();
}

void EditProject::confirmDelete()
{
    // Closing the popup may end this editor: what follows it is taken first.
    Instrumentable& instr = m_services.instr;
    const auto deleted = m_services.eventControllerRepository.dispatchWithResult(
        EventObject::Project(ProjectType::DeleteProject{DeleteSessionPayload{m_props.originalProject.id}}));
    // Refused by the event log: nothing was deleted, so the editor stays and says why.
    if (!deleted) {
        handleErrorToToast(deleted.error(), m_services.toastQueue);
        return;
    }
    // No member may be touched after this call, as the editor can be gone. That is why the
    // callback is a local copy and `instr` a reference taken earlier. The event is tracked last,
    // so a refused delete is not recorded.
    if (const auto closePopup = m_props.closePopup)
        closePopup();
    instr.track(UsageInstrumentation::EventName::DeleteProject, std::nullopt);
}

void EditProject::showAlert()
{
    // While one alert is up a second is not opened, and without an alert type there is nothing to
    // show.
    if (!m_state.alertType || m_alertBox)
        return;
    // The closures hold a guarded pointer, which turns null when the editor is destroyed, so a
    // late button press does nothing instead of reaching a dead object.
    const QPointer<EditProject> self(this);
    // The alert is given the title the category was opened with, not the text now in the name
    // field.
    const Alert alert = editAlert(*m_state.alertType, m_props.originalProject.title,
                                  [self] {
                                      if (self)
                                          self->confirmDelete();
                                  },
                                  {});
    // Any button clears the alert before its own action runs.
    m_alertBox = openAlertBox(alert, window(), [self] {
        if (self)
            self->m_state.alertType.reset();
    });
}

} // namespace kairu
