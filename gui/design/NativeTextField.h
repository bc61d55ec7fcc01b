#pragma once

#include "app/design/Constant.h"
#include "app/design/types/KeydownHandler.h"
#include "gui/design/EditingFocus.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Binding.h"
#include "platform/ui/TextStyle.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;

namespace kairu {

class FocusAwareTextField;

// The single-line input of every keyboard-driven entry (intention, category typeahead, survey, category
// list, window-tracker keywords). Its owner learns of the editing commands before the field acts on them,
// of each edit with the text before and after it, and of focus and blur; it touches no app state itself.
// Everything it is made with is fixed at creation, callbacks included; only the bound text is re-read, when
// the owner calls `ui::scheduleSync` on it.
class NativeTextField : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        ui::Binding<QString> text{};
        // Receives the live line edit one event-loop turn after creation, so the owner can move focus to it
        // later; it is a guarded pointer, which becomes null when the field goes.
        ui::Binding<QPointer<QLineEdit>> tfInstance{};
        // Asks for keyboard focus once, 0.1 s after creation.
        bool makeFirstResponder = false;
        QString placeholder{}; // a localisation key
        // Leading aligns the text left; centre and trailing both align it right.
        ui::TextAlignment textAlignment = ui::TextAlignment::leading;
        // When focus is given to the field, and again, one turn later, when the user starts editing.
        std::function<void()> onFocus{};
        // One turn after editing ends, with the text at that moment.
        std::function<void(const QString&)> onBlur{};
        // After each edit, with the exact text before and after it, before the binding takes the new text.
        std::function<void(const QString& previous, const QString& current)> onTextChange{};
        std::shared_ptr<KeydownHandler> keydownHandler = std::make_shared<KeydownHandler>();
        qreal fontSize = CONSTANT::FONT_SIZE::LG;
    };

    NativeTextField(Scheduler& scheduler, Params params, QWidget* parent = nullptr);

    FocusAwareTextField* textField() const { return m_field; }
    // Brings the bound text into the field now.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QString& current);
    void showFromStart();
    // Runs `action` on the next event-loop turn unless the field is gone by then.
    void nextTurn(std::function<void()> action);

    Params m_params;
    FocusAwareTextField* m_field;
    QString m_shown; // the field's text before the edit in progress
    EditingFocus m_focus;
    bool m_edited = false; // the user has changed the text since editing began
    // The text was shown from its start while the user was elsewhere; the caret goes back to its end when
    // the field is entered other than by a click.
    bool m_caretToEndOnFocus = false;
    Cancellable m_focusRequest;
};

} // namespace kairu
