#pragma once

#include "app/settings/KairuTheme.h"
#include "app/shell/types/MainActorResettable.h"

#include <QObject>

namespace kairu {

// The colour theme until the design tokens' theme service lands: it holds the chosen theme, system at
// first, and a reset goes back to system. It reads and stores nothing.
class StandInAppTheme : public QObject, public MainActorResettable
{
    Q_OBJECT
    Q_PROPERTY(
        kairu::KairuTheme currentTheme READ currentTheme WRITE setCurrentTheme NOTIFY currentThemeChanged)

public:
    explicit StandInAppTheme(QObject* parent = nullptr) : QObject(parent) {}

    KairuTheme currentTheme() const { return m_currentTheme; }
    void setCurrentTheme(KairuTheme theme)
    {
        m_currentTheme = theme;
        Q_EMIT currentThemeChanged(theme);
    }
    void reset() override { setCurrentTheme(KairuTheme::system); }

Q_SIGNALS:
    void currentThemeChanged(kairu::KairuTheme theme);

private:
    KairuTheme m_currentTheme = KairuTheme::system;
};

} // namespace kairu
