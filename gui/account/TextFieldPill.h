#pragma once

#include "platform/ui/Binding.h"

#include <QWidget>
#include <functional>

class QLineEdit;

namespace kairu {

// The rounded field of the sign-in form: 240 by 38 points, a faint grey capsule behind a borderless
// single-line field 24 points in from each end. Text goes into the binding exactly as typed, with no limit
// or filter; Return runs `onCommit`.
class TextFieldPill : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal width = 240;
    static constexpr qreal height = 38;
    static constexpr qreal cornerRadius = 32;
    static constexpr int horizontalPadding = 24;

    struct Props
    {
        QString placeholder{}; // a localisation key
        ui::Binding<QString> text{};
        std::function<void()> onCommit{};
        // After each edit, once the binding has the new text.
        std::function<void()> onEdited{};
    };

    explicit TextFieldPill(Props props, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_field; }
    // Brings the bound text into the field now.
    void sync();

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Props m_props;
    QLineEdit* m_field;
};

} // namespace kairu
