#pragma once

#include "app/design/types/KeydownHandler.h"
#include "app/input/TypeaheadInputStyling.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;

namespace kairu {

class NativeTextField;
class Scheduler;
class XButton;

namespace ui {
class Animator;
}

// The category list's search: a rounded field that takes the keyboard when shown, and a clear button over
// its trailing end, visible once the field has had focus and holds text. Only the user's edits reach
// `onSearch`; clearing empties the field without searching.
class ProjectSearchField : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal searchBarWidth = 270; // the field's limit, not the styling's
    static constexpr qreal clearButtonRadius = 20;
    static constexpr qreal clearButtonInset = 8; // from the trailing edge
    static constexpr qreal borderWidth = 1;

    // The search look every category list shows.
    static TypeaheadInputStyling styling();

    ProjectSearchField(Scheduler& scheduler, ui::Animator& animator, std::shared_ptr<KeydownHandler> keys,
                       std::function<void(const QString&)> onSearch, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    bool isActive() const { return m_isActive; }
    // Whether the clear button shows: only while active and not empty.
    bool showsClearButton() const { return m_isActive && !m_text.isEmpty(); }
    NativeTextField* field() const { return m_field; }
    XButton* clearButton() const { return m_clear; }
    QLineEdit* lineEdit() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clear();
    void refresh();

    QString m_text;
    bool m_isActive = false; // set by the first focus, never taken back
    NativeTextField* m_field;
    XButton* m_clear;
    QPointer<QLineEdit> m_lineEdit;
};

} // namespace kairu
