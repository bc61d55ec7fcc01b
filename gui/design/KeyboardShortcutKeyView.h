#pragma once

#include "platform/ui/TextStyle.h"

#include <QString>
#include <QWidget>

namespace kairu {

// One key of a shortcut drawn as a small white cap with a thin grey outline and a bold label; "+" between two
// caps is a bare label. The modifier caps carry the names of this desktop's keys: the app's command key is
// Ctrl, option is Alt, control is Super.
class KeyboardShortcutKeyView : public QWidget
{
    Q_OBJECT

public:
    // The key shown. Equal by case, and a raw key by its text; the text on the cap identifies it.
    class Variant
    {
    public:
        enum class Kind { Raw, Command, Shift, Opt, Ctrl, Return, Esc, Plus, Left, Right, Up, Down };

        Variant(Kind kind) : m_kind(kind) {} // NOLINT: a kind is a variant
        static Variant Raw(QString text);

        Kind kind() const { return m_kind; }
        // The text on the cap, shown as it stands (never looked up): a raw key in capitals.
        QString id() const;

        friend bool operator==(const Variant&, const Variant&) = default;

    private:
        Kind m_kind;
        QString m_raw;
    };

    static constexpr qreal minimumWidth = 28;
    static constexpr qreal verticalPadding = 4;
    static constexpr qreal horizontalPadding = 6;
    static constexpr qreal outlineWidth = 1;

    static ui::TextStyle labelStyle();
    // The cap's size: its label padded, never narrower than 28 points; the bare label for "+".
    static QSizeF capSize(const Variant& variant);

    explicit KeyboardShortcutKeyView(Variant variant, QWidget* parent = nullptr);

    const Variant& variant() const { return m_variant; }
    void setVariant(Variant variant);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintUnderlay(QPainter& painter);
    bool hasCap() const { return m_variant.kind() != Variant::Kind::Plus; }

    Variant m_variant;
};

} // namespace kairu
