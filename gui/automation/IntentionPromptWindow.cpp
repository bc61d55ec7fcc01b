/*
 * Puts one question at a time in a small dialog that stays on top and returns the answer through a
 * future. ask() opens a promise, fills the label and the field and shows the window. Return,
 * Escape, dismiss(), closing the window and a newer ask() all meet in end(), which hides the
 * window and settles the promise. m_open is set just while a question waits for its answer.
 */
#include "gui/automation/IntentionPromptWindow.h"

#include "app/design/Palette.h"
#include "gui/design/NativeTextField.h"
#include "platform/ui/Theme.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

IntentionPromptWindow::IntentionPromptWindow(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Kairu"));
    setFixedWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    m_question = new QLabel(this);
    m_question->setWordWrap(true);
    layout->addWidget(m_question);

    NativeTextField::Params params;
    params.text = ui::Binding<QString>::to(m_text);
    params.makeFirstResponder = true;
    params.placeholder = QStringLiteral("$intention");
    params.keydownHandler = std::make_shared<KeydownHandler>(
        [this](const QString& text) {
            end(text);
            return true;
        },
        KeydownHandler::Action{}, KeydownHandler::Action{}, KeydownHandler::Action{},
        [this] {
            end(std::nullopt);
            return true;
        });
    m_field = new NativeTextField(scheduler, std::move(params), this);
    layout->addWidget(m_field);
}

IntentionPromptWindow::~IntentionPromptWindow()
{
    // A caller still waiting gets an empty answer. A QPromise destroyed unfinished would cancel
    // its future and leave it without a result.
    if (m_open) {
        m_open->addResult(std::nullopt);
        m_open->finish();
    }
}

QFuture<std::optional<QString>> IntentionPromptWindow::ask(const QString& text, const QString& current)
{
    // One prompt at a time: a newer request replaces the older one, which ends unanswered.
    end(std::nullopt);
    m_open = std::make_shared<QPromise<std::optional<QString>>>();
    m_open->start();
    m_question->setText(text);
    // The field is bound to m_text, so the new text is stored first and sync() then brings it into
    // the field.
    m_text = current;
    m_field->sync();
    show();
    raise();
    activateWindow();
    return m_open->future();
}

void IntentionPromptWindow::dismiss()
{
    end(std::nullopt);
}

void IntentionPromptWindow::end(const std::optional<QString>& answer)
{
    // Without an open question there is nothing to settle, as on the first ask() or when the
    // window closes after an answer.
    if (!m_open)
        return;
    // The promise is taken out and the window hidden before the answer is delivered. A
    // continuation may call ask() again at once; it then finds m_open empty, and no late hide()
    // covers its new prompt.
    const auto open = std::exchange(m_open, nullptr);
    hide();
    open->addResult(answer);
    open->finish();
}

void IntentionPromptWindow::closeEvent(QCloseEvent* event)
{
    end(std::nullopt);
    event->accept();
}

void IntentionPromptWindow::paintEvent(QPaintEvent*)
{
    // Colours are resolved at paint time so the prompt follows the appearance.
    QPainter painter(this);
    painter.fillRect(rect(), ui::color(DSPureWhite(), this));
    const QColor text = ui::color(DSBlack(), this);
    // Setting a palette asks for another repaint, so it is done just when the colour differs;
    // otherwise painting would keep triggering itself.
    if (m_question->palette().color(QPalette::WindowText) != text) {
        QPalette palette = m_question->palette();
        palette.setColor(QPalette::WindowText, text);
        m_question->setPalette(palette);
    }
}

} // namespace kairu
