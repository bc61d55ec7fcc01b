#include "gui/input/MiniPlayerProjectTypeahead.h"

#include "app/design/Palette.h"
#include "app/design/types/KeydownHandler.h"
#include "app/model/project/ProjectServicable.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/NativeTextField.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PopoverWindow.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int listWidth = 220;
constexpr int rowHeight = 28;

} // namespace

MiniPlayerProjectTypeahead::MiniPlayerProjectTypeahead(AppState& appState, const ProjectServicable& projects,
                                                       Scheduler& scheduler,
                                                       MiniPlayerProjectTypeaheadArgs args, QWidget* parent)
    : QWidget(parent), m_appState(appState), m_projects(projects), m_args(std::move(args))
{
    auto handler = std::make_shared<KeydownHandler>();
    handler->onEnter = [this](const QString&) {
        pick(m_list->currentRow() >= 0 ? m_list->currentRow() : 0);
        return true;
    };
    handler->onUp = [this] { return moveSelection(-1); };
    handler->onDown = [this] { return moveSelection(1); };
    handler->onEscape = [this] {
        if (m_args.isActive.set)
            m_args.isActive.set(false);
        return true;
    };
    m_field = new NativeTextField(scheduler,
                                  {.text = m_args.text,
                                   .makeFirstResponder = true,
                                   .placeholder = QStringLiteral("$category"),
                                   .onTextChange = [this](const QString&, const QString& now) { fetch(now); },
                                   .keydownHandler = handler,
                                   .fontSize = 12},
                                  this);
    setFocusProxy(m_field);
    const TypeaheadInputStyling& styling = m_args.styling;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(styling.paddingHorizontal), int(styling.paddingVertical),
                               int(styling.paddingHorizontal), int(styling.paddingVertical));
    layout->addWidget(m_field);
    disableShortcutsWhileFocused(m_field->textField(), appState);
    ui::onFocusChange(m_field->textField(), [this](bool focused) {
        m_focused = focused;
        if (focused)
            placeList();
    });

    // The list is a window of its own that never takes the keyboard, so typing stays in the field.
    m_listWindow =
        std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_listWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* listLayout = new QVBoxLayout(m_listWindow.get());
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(m_listWindow.get());
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    listLayout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick(m_list->row(item)); });
    fetch(m_args.text.get ? m_args.text.get() : QString());
}

MiniPlayerProjectTypeahead::~MiniPlayerProjectTypeahead()
{
    // Destroyed mid-edit, the field never loses focus: give the shortcuts back.
    if (m_focused)
        m_appState.setTemporarilyDisableKeyboardShortcut(false);
}

void MiniPlayerProjectTypeahead::fetch(const QString& text)
{
    m_matches.clear();
    m_list->clear();
    for (const ProjectSuggestionBoxVariant& row : fetchProjectTypeahead(m_projects, text)) {
        if (const Project* project = row.existingProject()) {
            m_matches << *project;
            m_list->addItem(project->title);
        }
    }
    placeList();
}

void MiniPlayerProjectTypeahead::placeList()
{
    if (m_matches.isEmpty() || !isVisible()) {
        m_listWindow->hide();
        return;
    }
    const QSize size(listWidth, rowHeight * int(m_matches.size()) + 4);
    const QRect anchor(mapToGlobal(QPoint()), this->size());
    m_listWindow->setGeometry(
        ui::PopoverWindow::placement(anchor, size, window()->screen()->availableGeometry()));
    m_listWindow->show();
}

bool MiniPlayerProjectTypeahead::moveSelection(int step)
{
    if (m_matches.isEmpty())
        return false;
    const int row = std::clamp(m_list->currentRow() + step, 0, int(m_matches.size()) - 1);
    m_list->setCurrentRow(row);
    return true;
}

void MiniPlayerProjectTypeahead::pick(int row)
{
    if (row < 0 || row >= m_matches.size())
        return;
    const Project chosen = m_matches[row];
    m_listWindow->hide();
    if (m_args.onProjectClick)
        m_args.onProjectClick(chosen);
}

void MiniPlayerProjectTypeahead::hideEvent(QHideEvent* event)
{
    m_listWindow->hide();
    QWidget::hideEvent(event);
}

void MiniPlayerProjectTypeahead::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const TypeaheadInputStyling& styling = m_args.styling;
    ui::fillRoundedRect(painter, box, styling.cornerRadius, ui::color(styling.backgroundColor, this));
    ui::strokeRoundedRect(painter, box, styling.cornerRadius, QPen(ui::color(styling.borderColor, this), 1),
                          ui::StrokeAlignment::Centred);
}

} // namespace kairu
