/*
 * Lays out a heading, a rounded field holding the text editor, and the recent notes in one column.
 * The editor reads and writes the model's notes through a binding, so the panel keeps no copy of
 * the text. Two model signals drive it: changed notes schedule a sync of the current editor, while
 * a new rerender id replaces the editor altogether.
 */
#include "gui/todo/ScratchpadPanel.h"

#include "app/design/Palette.h"
#include "app/todo/ScratchpadViewModel.h"
#include "gui/design/TextArea.h"
#include "gui/design/TextStyles.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/RecentNotes.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The editor's field: the background colour with rounded corners, the editor laid out over it.
class RoundedField final : public QWidget
{
public:
    explicit RoundedField(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::fillRoundedRect(painter, QRectF(rect()), ScratchpadPanel::editorCornerRadius,
                            ui::color(DSBackground(), this));
    }
};

} // namespace

ScratchpadPanel::ScratchpadPanel(const ViewContext& context, ScratchpadViewModel& model, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* upper = new QVBoxLayout;
    upper->setSpacing(headingSpacing);
    ui::TextStyle title = textStyle(CONSTANT::FONT_SIZE::XXXL, DSBlack());
    title.lineLimit = 1;
    m_heading = new ui::Text(qtTrId("$notes"), title, this);
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(headingHorizontalPadding, 0, headingHorizontalPadding, 0);
    headingRow->addWidget(m_heading);
    headingRow->addStretch(1);
    upper->addLayout(headingRow);

    m_field = new RoundedField(this);
    m_field->setMinimumHeight(editorMinimumHeight);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(editorHorizontalPadding, 0, editorHorizontalPadding, 0);
    fieldRow->addWidget(m_field);
    upper->addLayout(fieldRow, 1);
    // The upper part alone has stretch, so it takes whatever height the fixed-height recent notes
    // leave.
    column->addLayout(upper, 1);

    m_recentNotes = new RecentNotesContainer(context, 0, this);
    column->addWidget(m_recentNotes);

    rebuildEditor();
    connect(&m_model, &ScratchpadViewModel::rerenderIdChanged, this, &ScratchpadPanel::rebuildEditor);
    // The editor re-reads the notes it is bound to on its next sync.
    connect(&m_model, &ScratchpadViewModel::notesChanged, this, [this] {
        if (m_editor)
            ui::scheduleSync(m_editor);
    });
}

TextArea* ScratchpadPanel::editor() const
{
    return m_editor;
}

// Runs once from the constructor, when there is no editor yet, and again for each new rerender id.
// The field and its layout must exist before it, as the editor is placed in them.
void ScratchpadPanel::rebuildEditor()
{
    if (m_editor) {
        // The change may come from inside the editor's own edit.
        m_editor->hide();
        // The hidden editor stays in the layout until the event loop deletes it, but takes no
        // space there. m_editor moves on to the new one below, so later syncs go to that alone.
        m_editor->deleteLater();
    }
    TextArea::Params params;
    params.placeholder = QStringLiteral("$write_your_thoughts_placeholder");
    // Both functions hold the model's address and not the panel, so they stay valid as long as the
    // model does.
    params.text = {[model = &m_model] { return model->notes(); },
                   [model = &m_model](const QString& text) { model->setNotes(text); }};
    params.autoFocus = true;
    m_editor = new TextArea(m_context.scheduler(), std::move(params), m_field);
    m_field->layout()->addWidget(m_editor);
}

void ScratchpadPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Whole pixels, rounded down: a panel 601 high gives 300 to the recent notes.
    m_recentNotes->setFixedHeight(height() / 2);
}

} // namespace kairu
