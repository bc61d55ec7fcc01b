#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/SystemAppearance.h"

#include <QObject>
#include <QPalette>
#include <memory>
#include <optional>

class QWidget;

namespace kairu::ui {

// The appearance every named colour resolves against when it is painted: light, dark or the desktop's. Only
// the kit decides what counts as dark; a change repaints every window and gives the application a matching
// palette.
class Theme : public QObject
{
    Q_OBJECT

public:
    // Becomes the current theme until it is destroyed; the composition root builds one before the first
    // window.
    explicit Theme(std::unique_ptr<SystemAppearance> system, QObject* parent = nullptr);
    ~Theme() override;
    static Theme* current();

    AppearancePreference preference() const { return m_preference; }
    void setPreference(AppearancePreference preference);
    // What the application shows now.
    Appearance appearance() const { return m_appearance; }

    // The appearance a widget is painted in: the nearest forced subtree around it, else the current theme's
    // (light while there is none).
    static Appearance appearanceOf(const QWidget* widget);
    // Forces one widget and everything inside it into an appearance; no value hands it back to the theme.
    static void forceAppearance(QWidget* widget, std::optional<Appearance> appearance);
    static QPalette palette(Appearance appearance);

Q_SIGNALS:
    void appearanceChanged(kairu::ui::Appearance appearance);

private:
    void refresh();
    Appearance wanted() const;

    std::unique_ptr<SystemAppearance> m_system;
    AppearancePreference m_preference = AppearancePreference::system;
    Appearance m_appearance = Appearance::light;
};

// A named colour as it looks where `widget` is painted.
QColor color(const NamedColor& named, const QWidget* widget = nullptr);

} // namespace kairu::ui
