#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/PopoverWindow.h"

#include <QPointer>
#include <QWidget>

namespace kairu {

class Actionable;
class MiniPlayerViewModel;
class ViewContext;

namespace ui {
class Text;
} // namespace ui

// The coloured dot of the category pill.
class CategoryDot : public QWidget
{
    Q_OBJECT

public:
    static constexpr int diameter = 6;

    explicit CategoryDot(QWidget* parent = nullptr);
    const ui::NamedColor& color() const { return m_color; }
    void setColor(const ui::NamedColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::NamedColor m_color;
};

// The mini player's block for a session without a todo: "$whats_next" in breaks, then the intention line and
// the category pill, each turning into its editor while the model's popover names it. The line and the pill
// take clicks only in the floating window; Ctrl+I and Ctrl+Shift+C open the editors in both forms unless a
// text input has the keyboard.
class MiniPlayerFreeBlock : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the block.
    MiniPlayerFreeBlock(const ViewContext& context, QWidget* parent = nullptr);
    ~MiniPlayerFreeBlock() override;

    ui::Text* whatsNext() const { return m_whatsNext; }
    Actionable* line() const { return m_line; }
    Actionable* pill() const { return m_pill; }
    ui::Text* lineText() const { return m_lineText; }
    ui::Text* pillTitle() const { return m_pillTitle; }
    CategoryDot* dot() const { return m_dot; }
    // The intention input or the category typeahead while open.
    QWidget* intentionInput() const { return m_intentionInput; }
    QWidget* projectTypeahead() const { return m_projectTypeahead; }

private:
    void follow();
    void showIntentionInput(bool shown);
    void showProjectTypeahead(bool shown);

    const ViewContext& m_context;
    MiniPlayerViewModel& m_model;
    QWidget* m_whatsNextRow;
    ui::Text* m_whatsNext;
    Actionable* m_line;
    ui::Text* m_lineText;
    Actionable* m_pill;
    CategoryDot* m_dot;
    ui::Text* m_pillTitle;
    QPointer<QWidget> m_intentionInput;
    QPointer<QWidget> m_projectTypeahead;
};

// What the mini player shows after a session: the question, and the notes field that opens the notes in a
// popover (floating window only). It starts the reflection's input when made and closes any popover when it
// goes.
class MiniPlayerReflectionBlock : public QWidget
{
    Q_OBJECT

public:
    static constexpr int popoverMinimumWidth = 320;
    static constexpr int popoverMinimumHeight = 120;

    // The context outlives the block.
    MiniPlayerReflectionBlock(const ViewContext& context, QWidget* parent = nullptr);
    ~MiniPlayerReflectionBlock() override;

    Actionable* notesField() const { return m_field; }
    ui::Text* notes() const { return m_notes; }
    ui::PopoverWindow* popover() const { return m_popover; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void followPopover();

    const ViewContext& m_context;
    MiniPlayerViewModel& m_model;
    Actionable* m_field;
    ui::Text* m_notes;
    QWidget* m_editIcon;
    QPointer<ui::PopoverWindow> m_popover;
};

// Blocks of the left section that are small enough to build in one function.
QWidget* buildMiniPlayerIdleBlock(const ViewContext& context, bool todoRow, QWidget* parent);
QWidget* buildMiniPlayerSessionTodoBlock(const ViewContext& context, QWidget* parent);
// The breathing text, with Escape abandoning and Return skipping the exercise.
QWidget* buildMiniPlayerBreathingBlock(const ViewContext& context, QWidget* parent);

} // namespace kairu
