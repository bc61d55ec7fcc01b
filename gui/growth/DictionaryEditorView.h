#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kairu {

class DictionaryEditorViewModel;

namespace ui {
class Animator;
class TransitionSlot;
} // namespace ui

// A developer editor: title, a monospaced text area 400 high that loads the stored map when it is inserted,
// the load and save buttons, and the model's status line in green, or red for an error.
class DictionaryEditorView : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;
        QString loadButton;
        QString saveButton;
    };

    QPlainTextEdit* textArea() const { return m_textArea; }
    QPushButton* loadButton() const { return m_loadButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QLabel* statusLine() const { return m_status; }

protected:
    // The view owns the model.
    DictionaryEditorView(DictionaryEditorViewModel* viewModel, const Texts& texts, ui::Animator& animator,
                         QWidget* parent);

private:
    void showText(const QString& text);
    void showStatus();

    DictionaryEditorViewModel* m_viewModel;
    ui::TransitionSlot* m_textSlot = nullptr;
    QPlainTextEdit* m_textArea = nullptr;
    QPushButton* m_loadButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace kairu
