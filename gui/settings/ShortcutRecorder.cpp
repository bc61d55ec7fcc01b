/*
 * Paints a key-combination field by hand and turns mouse, key and focus events into calls on a
 * model that holds the mode, the combination and whether it is recording. A click starts
 * recording, key presses go to the model, and a second click or the loss of focus stops it. The
 * model's changed signal leads to sync(), which refreshes the child widgets and asks for a
 * repaint, and painting reads the model afresh. The widget keeps no copy of the recording state.
 */
#include "gui/settings/ShortcutRecorder.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/shell/ShortcutRecorderModel.h"
#include "gui/design/DSButton.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

// Prompts are grey and regular; a real combination is medium and keeps the default colour of the
// text style.
ui::TextStyle fieldStyle(bool placeholder)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::BASE;
    style.weight = placeholder ? ui::FontWeight::regular : ui::FontWeight::medium;
    style.alignment = ui::TextAlignment::center;
    style.lineLimit = 1;
    if (placeholder)
        style.color = DSDarkGray();
    return style;
}

} // namespace

ShortcutRecorder::ShortcutRecorder(ShortcutRecorderModel* model, ui::Animator& animator,
                                   const AppTheme& theme, QWidget* parent)
    : QWidget(parent), m_model(model), m_theme(theme)
{
    // The recorder becomes the model's parent and deletes it, so the model must be on the heap and
    // have no other owner.
    m_model->setParent(this);
    setObjectName(QStringLiteral("ShortcutRecorder"));
    // Focus comes with a click, so moving through the window with Tab does not land on the
    // recorder.
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The field is painted by the recorder itself over this space.
    m_fieldSpace = new QWidget(this);
    m_fieldSpace->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fieldSpace->setFixedSize(fieldWidth, fieldHeight);
    column->addWidget(m_fieldSpace, 0, Qt::AlignRight);
    m_configure = new DSButton(animator, theme,
                               {.text = QStringLiteral("$open_desktop_shortcut_settings"),
                                .type = ButtonType::secondary,
                                .action = [this] { m_model->configure(); },
                                .extended = false},
                               this);
    column->addWidget(m_configure, 0, Qt::AlignRight);
    ui::TextStyle messageStyle;
    messageStyle.size = CONSTANT::FONT_SIZE::SM;
    messageStyle.color = DSRed();
    messageStyle.alignment = ui::TextAlignment::trailing;
    m_message = new ui::Text({}, messageStyle, this);
    m_message->setMaximumWidth(2 * fieldWidth);
    column->addWidget(m_message, 0, Qt::AlignRight);
    // Connected once the button and the message exist, as sync() uses both. The direct call after
    // it shows the starting state, for which no signal has been received.
    connect(m_model, &ShortcutRecorderModel::changed, this, &ShortcutRecorder::sync);
    sync();
}

// The prompt for recording wins over everything, even a combination already set. Otherwise a
// combination wins over the hint of its mode: in record mode an empty one gives the record prompt,
// a set one its own text. Pending and unavailable have no hint and fall through to the dash.
QString ShortcutRecorder::fieldText() const
{
    using Mode = ShortcutRecorderModel::Mode;
    if (m_model->isRecording())
        return localizedString(QStringLiteral("$press_shortcut"));
    const QString combination = m_model->combinationText();
    switch (m_model->mode()) {
    case Mode::record:
        return combination.isEmpty() ? localizedString(QStringLiteral("$record_shortcut")) : combination;
    case Mode::desktop:
        return combination.isEmpty() ? localizedString(QStringLiteral("$set_in_desktop_settings"))
                                     : combination;
    case Mode::pending:
    case Mode::unavailable:
        break;
    }
    return combination.isEmpty() ? QStringLiteral("—") : combination;
}

QString ShortcutRecorder::messageText() const
{
    return m_message->text();
}

QRect ShortcutRecorder::fieldRect() const
{
    // Already in the recorder's coordinates, because the space is its direct child. Painting and
    // the click test both use it, so the visible field and the clickable area agree.
    return m_fieldSpace->geometry();
}

void ShortcutRecorder::sync()
{
    using Mode = ShortcutRecorderModel::Mode;
    QString message = m_model->message();
    // Where the desktop keeps the combinations and offers no dialog, the user is pointed to its settings.
    if (m_model->mode() == Mode::desktop && !m_model->canConfigure() && message.isEmpty())
        message = localizedString(QStringLiteral("$change_in_desktop_keyboard_settings"));
    m_message->setText(message);
    // A hidden row takes no room in the column, so an empty message leaves no gap.
    m_message->setVisible(!message.isEmpty());
    m_configure->setVisible(m_model->canConfigure());
    setCursor(m_model->mode() == Mode::record ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(m_model->mode() == Mode::record ? localizedString(QStringLiteral("$record_shortcut_hint"))
                                               : QString());
    // Showing or hiding rows changes the size hint, and the hand-painted field is redrawn only
    // when the recorder itself is updated.
    updateGeometry();
    update();
}

void ShortcutRecorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF field = QRectF(fieldRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool recording = m_model->isRecording();
    p.setPen(QPen(ui::color(recording ? DSRed() : DSDarkGray(), this), recording ? 1.5 : 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field, cornerRadius, cornerRadius);
    // Matches fieldText(): whenever that returns a prompt or the dash, the text is drawn in the
    // placeholder style.
    const bool placeholder = recording || m_model->combinationText().isEmpty();
    const ui::TextStyle style = fieldStyle(placeholder);
    p.setFont(style.font());
    p.setPen(ui::color(style.color, this));
    // The 12 taken off the elision width are the two side insets of 6. A field 160 wide is 159
    // after the half-unit insets, leaving 147 for text.
    p.drawText(field.adjusted(6, 0, -6, 0), Qt::AlignCenter,
               p.fontMetrics().elidedText(fieldText(), Qt::ElideRight, int(field.width()) - 12));
}

// Toggles recording, but only inside the field and in record mode; other presses get the default
// handling.
void ShortcutRecorder::mousePressEvent(QMouseEvent* event)
{
    if (!fieldRect().contains(event->position().toPoint()) ||
        m_model->mode() != ShortcutRecorderModel::Mode::record) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Focus is taken before recording starts, because key presses go to the focused widget and
    // losing focus is what ends a recording.
    setFocus(Qt::MouseFocusReason);
    if (m_model->isRecording())
        m_model->stopRecording();
    else
        m_model->startRecording();
}

bool ShortcutRecorder::event(QEvent* event)
{
    // While listening, Tab and the window's own shortcuts are keys to record, not moves or commands.
    if (m_model->isRecording() && event->type() == QEvent::ShortcutOverride) {
        // Accepting the override tells Qt to deliver the key as an ordinary press instead of
        // triggering a matching shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// The model says whether it used the key; one it declines gets the default handling.
void ShortcutRecorder::keyPressEvent(QKeyEvent* event)
{
    if (!m_model->keyPressed(event->keyCombination()))
        QWidget::keyPressEvent(event);
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event)
{
    // Called without checking for a recording, so the model must accept a stop when none is
    // running.
    m_model->stopRecording();
    QWidget::focusOutEvent(event);
}

} // namespace kairu
