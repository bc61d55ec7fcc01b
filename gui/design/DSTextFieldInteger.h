#pragma once

#include "app/design/TextFieldInteger.h"
#include "gui/design/DSTextField.h"

namespace kairu {

// A settings field for a whole number. It never refuses a keystroke: each change of the text, typed or set
// by the owner, tells `onValueChange` at once which number the text stands for (clamped into the range, or
// the default when it is no number); a text out of range, empty or no number is also reported to
// `onRangeViolated`. When editing ends or Return is pressed, the text is rewritten to that number on the
// next event-loop turn.
class DSTextFieldInteger : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString title{};
        QString placeholder{};
        ui::Binding<QString> text{};
        std::function<void(bool)> onEditingChanged = [](bool) {};
        std::function<void()> onCommit = [] {};
        TextFieldIntegerParams integerParams{};
        std::function<void(const IntegerRange&)> onRangeViolated = [](const IntegerRange&) {};
    };

    explicit DSTextFieldInteger(Params params, QWidget* parent = nullptr);

    DSTextField* field() const { return m_field; }
    // Judges `newValue` and reports it; with `commitNewText` the text becomes the reported number.
    void handleTextChange(const QString& newValue, bool commitNewText = false);

protected:
private:
    // The text watcher: reports a text that differs from the one seen before.
    void see(const QString& text);
    QString currentText() const;

    Params m_params;
    QString m_seen;
    DSTextField* m_field;
};

} // namespace kairu
