#pragma once

#include "gui/design/EditingFocus.h"
#include "platform/ui/Binding.h"

#include <QWidget>
#include <functional>

class QLineEdit;

namespace kairu {

// The design system's single-line field inside settings rows: 14-point text at the right edge, 12 points of
// room above and below, no border or background. Every keystroke goes straight into the bound text; the
// owner's own changes come in with `ui::scheduleSync`.
class DSTextField : public QWidget
{
    Q_OBJECT

public:
    // Both look and behave alike here; changing it on a shown field replaces the line edit (the text stays:
    // it lives in the binding).
    enum class Variant { Base, NumPad };

    static constexpr int verticalPadding = 12;

    struct Params
    {
        ui::Binding<QString> text{};
        QString title{};       // kept for the row around it; not drawn
        QString placeholder{}; // a localisation key
        // True when editing begins, false when it ends.
        std::function<void(bool)> onEditingChanged = [](bool) {};
        // Return pressed in the field.
        std::function<void()> onCommit = [] {};
        Variant variant = Variant::Base;
    };

    explicit DSTextField(Params params, QWidget* parent = nullptr);

    const Params& params() const { return m_params; }
    QLineEdit* lineEdit() const { return m_lineEdit; }
    void setVariant(Variant variant);
    // Brings the bound text into the field now.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLineEdit();

    Params m_params;
    QLineEdit* m_lineEdit = nullptr;
    EditingFocus m_editing;
};

} // namespace kairu
