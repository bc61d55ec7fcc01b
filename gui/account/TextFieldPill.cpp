/*
 * Puts a borderless line edit on a painted capsule and ties it to a bound string in both
 * directions. Typing goes out through the binding's setter, and sync() brings the bound text back
 * into the field.
 */
#include "gui/account/TextFieldPill.h"

#include "app/model/Localization.h"
#include "gui/design/FormStyles.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/Theme.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace kairu {

namespace {

// The desktop's grey at 5 %: barely there in either appearance.
const ui::NamedColor& pillFill()
{
    static const ui::NamedColor fill{QColor(142, 142, 147, 13), QColor(152, 152, 157, 13)};
    return fill;
}

} // namespace

TextFieldPill::TextFieldPill(Props props, QWidget* parent)
    : QWidget(parent), m_props(std::move(props)), m_field(new QLineEdit(this))
{
    // The size is fixed, so the field's geometry can be set once by hand below, with no layout or
    // resize handling.
    setFixedSize(sizeHint());
    formField(m_field);
    m_field->setPlaceholderText(localizedString(m_props.placeholder));
    m_field->setGeometry(horizontalPadding, 0, int(width) - 2 * horizontalPadding, int(height));
    showBoundText(m_field, m_props.text);
    // Qt emits textEdited for the user's edits and not for setText(), so text set from code does
    // not come back through the setter.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_props.text.set)
            m_props.text.set(text);
        if (m_props.onEdited)
            m_props.onEdited();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_props.onCommit)
            m_props.onCommit();
    });
    // The whole capsule is the field's hit area.
    setFocusProxy(m_field);
}

void TextFieldPill::sync()
{
    showBoundText(m_field, m_props.text);
}

QSize TextFieldPill::sizeHint() const
{
    return {int(width), int(height)};
}

void TextFieldPill::mousePressEvent(QMouseEvent* event)
{
    // The field covers x from 24 to 216, so a press on either end lands here and is passed on as
    // focus.
    m_field->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TextFieldPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The smaller of 32 and 38 / 2 = 19 wins, which makes both ends full half circles.
    const qreal radius = std::min(cornerRadius, height / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(pillFill(), this));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace kairu
