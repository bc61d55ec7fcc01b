#pragma once

#include "app/growth/CreatingProfileModel.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

namespace kairu {

class Scheduler;
class TextLoadingToCheckmarkView;
class ThemeProvider;

namespace ui {
class Animator;
class Text;
class TransitionSlot;
} // namespace ui

// The onboarding step shown while the profile is prepared: a heading and five lines that come one after
// another, each loading and then checked; after the fifth, `onNext`.
class CreatingProfileBasedOnView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int topPadding = 60;
    static constexpr int columnSpacing = 40;
    // The lines' texts, in order; each is its own translation key.
    static const QList<const char*>& lineKeys();

    CreatingProfileBasedOnView(ui::Animator& animator, Scheduler& scheduler, const ThemeProvider& appTheme,
                               int curr, std::function<void()> onNext, QWidget* parent = nullptr);
    ~CreatingProfileBasedOnView() override;

    int curr() const { return m_model->curr(); }
    ui::Text* heading() const { return m_heading; }
    // The line at `index` (0 to 4) while it shows, else none.
    TextLoadingToCheckmarkView* line(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLines(int curr);

    ui::Animator& m_animator;
    Scheduler& m_scheduler;
    const ThemeProvider& m_appTheme;
    std::shared_ptr<CreatingProfileModel> m_model;
    ui::Text* m_heading;
    QList<ui::TransitionSlot*> m_lines;
    bool m_appeared = false;
};

} // namespace kairu
