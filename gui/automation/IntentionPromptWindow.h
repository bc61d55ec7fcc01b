#pragma once

#include "app/automation/IntentionPromptable.h"

#include <QPromise>
#include <QWidget>
#include <memory>

class QLabel;

namespace kairu {

class NativeTextField;
class Scheduler;

// The one-line prompt for a new intention: the question above a field holding the current intention.
// Return answers with the field's text; Escape or closing the window answers nothing. Shown over other
// windows, without the main window.
class IntentionPromptWindow final : public QWidget, public IntentionPromptable
{
    Q_OBJECT

public:
    explicit IntentionPromptWindow(Scheduler& scheduler, QWidget* parent = nullptr);
    ~IntentionPromptWindow() override;

    QFuture<std::optional<QString>> ask(const QString& text, const QString& current) override;
    void dismiss() override;

    QLabel* question() const { return m_question; }
    NativeTextField* field() const { return m_field; }
    QString text() const { return m_text; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void end(const std::optional<QString>& answer);

    QLabel* m_question = nullptr;
    NativeTextField* m_field = nullptr;
    QString m_text;
    std::shared_ptr<QPromise<std::optional<QString>>> m_open;
};

} // namespace kairu
