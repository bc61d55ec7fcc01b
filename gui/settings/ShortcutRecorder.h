#pragma once

#include <QWidget>

namespace kairu {

class AppTheme;
class DSButton;
class ShortcutRecorderModel;

namespace ui {
class Animator;
class Text;
} // namespace ui

// The recorder of one system-wide shortcut, at the trailing side of its row. Where the app keeps the
// combinations it is a field showing the combination: a click listens for the next key press (Escape
// cancels, Backspace clears), and leaving the field stops listening. Where the desktop keeps them it shows
// the desktop's description, with a button opening the desktop's own dialog when there is one. A refusal or
// why the shortcut does not act is written under it.
class ShortcutRecorder final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fieldWidth = 180;
    static constexpr int fieldHeight = 28;
    static constexpr qreal cornerRadius = 6;

    // Takes the model over; `theme` outlives the recorder.
    ShortcutRecorder(ShortcutRecorderModel* model, ui::Animator& animator, const AppTheme& theme,
                     QWidget* parent = nullptr);

    ShortcutRecorderModel& model() const { return *m_model; }
    // What the field shows now, and the line under it.
    QString fieldText() const;
    QString messageText() const;
    // The desktop's configure button, shown where it can configure.
    DSButton* configureButton() const { return m_configure; }
    QRect fieldRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void sync();

    ShortcutRecorderModel* m_model;
    const AppTheme& m_theme;
    QWidget* m_fieldSpace;
    ui::Text* m_message;
    DSButton* m_configure;
};

} // namespace kairu
