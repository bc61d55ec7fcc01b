#pragma once

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <memory>

namespace kairu::test {

// The app's theme over a fake session machine and the real category service; tests set its accent colour.
struct ThemeFixture
{
    explicit ThemeFixture(const ui::NamedColor& accent = ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43)))
    {
        projects = generateMockProjectService(scheduler, defaults);
        theme = std::make_unique<AppTheme>(machine, *projects, defaults);
        theme->setActiveColor(accent);
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakeSessionMachine machine{clock, scheduler};
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<AppTheme> theme;
};

// A window in a plain colour (the app's background unless told) holding controls at fixed places, with room
// around them for what they paint past their edges. Counts the presses that reach it.
class Host : public QWidget
{
public:
    explicit Host(QSize size, std::optional<ui::NamedColor> fill = DSBackground()) : m_fill(std::move(fill))
    {
        resize(size);
    }

    // Places `control` at `at` with its own size hint (or `size`).
    template <typename Control> Control* place(Control* control, QPoint at, std::optional<QSize> size = {})
    {
        control->setParent(this);
        control->setGeometry(QRect(at, size.value_or(control->sizeHint())));
        control->show();
        return control;
    }

    bool showExposed()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }

    // Moves the pointer to `at` in the host's coordinates.
    void pointTo(QPoint at) { QTest::mouseMove(windowHandle(), at); }

    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_fill)
            QPainter(this).fillRect(rect(), ui::color(*m_fill, this));
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }

private:
    std::optional<ui::NamedColor> m_fill;
};

inline QColor resolved(const ui::NamedColor& color, ui::Appearance appearance)
{
    return color.resolved(appearance == ui::Appearance::dark);
}

// `over` drawn at its alpha on the opaque `under`.
inline QColor blend(const QColor& under, const QColor& over)
{
    const double a = over.alphaF();
    const auto mix = [a](int u, int o) { return int(std::lround(u * (1 - a) + o * a)); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}

// `color` under the hover layer at `level` (0 … 1).
inline QColor darkened(const QColor& color, double level)
{
    QColor black(0, 0, 0);
    black.setAlphaF(float(0.07 * level));
    return blend(color, black);
}

} // namespace kairu::test
