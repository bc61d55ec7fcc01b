#pragma once

#include "gui/design/EditingFocus.h"
#include "platform/color/NamedColor.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Binding.h"

#include <QPlainTextEdit>
#include <functional>
#include <optional>

namespace kairu {

// The text view inside a text area: draws a grey placeholder over itself while it is empty, focused or
// not, and lets Tab and Shift-Tab both move on to the next focusable widget instead of typing a tab.
class PlaceholderTextView : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Where the placeholder stands inside the view.
    static constexpr int placeholderInsetX = 16;
    static constexpr int placeholderInsetY = 12;

    explicit PlaceholderTextView(QWidget* parent = nullptr);

    // Drawn while the text is empty; nothing is drawn without one.
    std::optional<QString> placeholderString = QStringLiteral("...");
    // Where the placeholder goes, in the view's own coordinates (not its viewport's).
    QRect placeholderRect() const;
    // Lines start `x` in from the sides and `y` from the top and bottom.
    void setTextInsets(int x, int y) { setViewportMargins(x, y, x, y); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The multi-line input of notes, reflections and the scratchpad. Edits go to the bound text at once; each
// update re-reads the binding, tells `onChange` what the view shows and replaces the view's text only when
// the two differ, so the caret and the undo history survive. Leaving the screen forgets the undo history.
// Only `onChange` may be replaced after creation; everything else is fixed.
class TextArea : public QWidget
{
    Q_OBJECT

public:
    // The text's container is inset this far from the view's edges, and a line starts `linePadding` further
    // in: where the placeholder stands, so the first character typed does not jump.
    static constexpr int textInset = 12;
    static constexpr int linePadding = 4;

    struct Params
    {
        std::optional<QString> placeholder{}; // a localisation key
        ui::Binding<QString> text{};
        // Written true when editing begins and false when it ends, one turn later; never read.
        ui::Binding<bool> isFocused = ui::Binding<bool>::constant(false);
        std::function<void(const QString&)> onChange{};
        std::function<void()> onFocus{}; // one turn after editing begins
        std::function<void()> onBlur{};  // one turn after editing ends
        // Takes keyboard focus 0.1 s after creation, the caret at the end of the text, when it is on screen
        // by then.
        bool autoFocus = false;
        ui::NamedColor backgroundColor = ui::NamedColor::fixed(Qt::transparent);
    };

    TextArea(Scheduler& scheduler, Params params, QWidget* parent = nullptr);

    PlaceholderTextView* textView() const { return m_view; }
    void setOnChange(std::function<void(const QString&)> onChange)
    {
        m_params.onChange = std::move(onChange);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What an update of the owner does: only when the bound text changed since the last one.
    void updateFromOwner();
    void placeCaretAtEnd();
    void editingChanged(bool editing);

    Params m_params;
    PlaceholderTextView* m_view;
    std::optional<QString> m_seen; // the bound text at the last update
    Cancellable m_autoFocus;
    EditingFocus m_editing;
};

} // namespace kairu
