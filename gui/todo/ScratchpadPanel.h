#pragma once

#include "app/design/Constant.h"

#include <QPointer>
#include <QWidget>

namespace kairu {

class RecentNotesContainer;
class ScratchpadViewModel;
class TextArea;
class ViewContext;
namespace ui {
class Text;
}

// The notes panel of the scratchpad: the "$notes" heading, the editor of the running session's notes on a
// rounded field, and under them the recent notes of past sessions in half the panel's height. The editor is
// built again, from the model's notes, whenever the model asks for it with a new rerender id.
class ScratchpadPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headingHorizontalPadding = 32;
    static constexpr int editorHorizontalPadding = 16;
    static constexpr int editorMinimumHeight = 120;
    static constexpr qreal editorCornerRadius = CONSTANT::CORNER_RADIUS::LG;
    // A stack's usual spacing, between the heading and the editor.
    static constexpr int headingSpacing = 8;

    // The context and the model outlive the panel.
    ScratchpadPanel(const ViewContext& context, ScratchpadViewModel& model, QWidget* parent = nullptr);

    ui::Text* heading() const { return m_heading; }
    // The rounded field the editor lies on.
    QWidget* editorField() const { return m_field; }
    TextArea* editor() const;
    RecentNotesContainer* recentNotes() const { return m_recentNotes; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildEditor();

    const ViewContext& m_context;
    ScratchpadViewModel& m_model;
    ui::Text* m_heading;
    QWidget* m_field;
    QPointer<TextArea> m_editor;
    RecentNotesContainer* m_recentNotes;
};

} // namespace kairu
