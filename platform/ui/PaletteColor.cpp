#include "platform/ui/PaletteColor.h"

#include "platform/ui/Theme.h"

#include <QEvent>
#include <QHash>
#include <QWidget>

namespace kairu::ui {

namespace {

// Resolves the widget's named roles again whenever its appearance may have changed: a palette change
// reaches it from the application's theme and from a forced subtree around it, and a new parent may sit in
// another subtree.
class PaletteColors final : public QObject
{
    Q_OBJECT

public:
    explicit PaletteColors(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    static PaletteColors* of(QWidget* widget)
    {
        if (auto* existing = widget->findChild<PaletteColors*>(QString(), Qt::FindDirectChildrenOnly))
            return existing;
        return new PaletteColors(widget);
    }

    void set(QPalette::ColorRole role, const NamedColor& color)
    {
        m_colors.insert(role, color);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::ParentChange:
            apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void apply()
    {
        QPalette palette = m_widget->palette();
        bool changed = false;
        for (auto it = m_colors.cbegin(); it != m_colors.cend(); ++it) {
            const QColor wanted = color(it.value(), m_widget);
            // Only a real change sets the palette, so the change event it sends ends here.
            for (const QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                if (palette.color(group, it.key()) != wanted) {
                    palette.setColor(group, it.key(), wanted);
                    changed = true;
                }
            }
        }
        if (changed)
            m_widget->setPalette(palette);
    }

    QWidget* m_widget;
    QHash<QPalette::ColorRole, NamedColor> m_colors;
};

} // namespace

void setPaletteColor(QWidget* widget, QPalette::ColorRole role, const NamedColor& color)
{
    PaletteColors::of(widget)->set(role, color);
}

} // namespace kairu::ui

#include "PaletteColor.moc"
