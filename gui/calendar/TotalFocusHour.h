#pragma once

#include "app/calendar/TotalFocusHourTexts.h"

#include <QDateTime>
#include <QWidget>
#include <memory>

namespace kairu {

namespace ui {
class Text;
}

class Clock;
class Context;
class SessionTaskFetchRequestProvider;

// The day's mood counts and focus time in one line, kept current from a live fetch of the day's stored
// sessions: a session added, edited or deleted shows at once; one still running counts once it is stored.
class TotalFocusHour : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal spacing = 8;

    // The store's context and the clock outlive the view.
    TotalFocusHour(Context& context, const Clock& clock, const QDateTime& date, QWidget* parent = nullptr);
    ~TotalFocusHour() override;

    const QDateTime& date() const { return m_date; }
    // Another day: a new fetch over its window.
    void setDate(const QDateTime& date);

    const TotalFocusHourTexts& texts() const { return m_texts; }
    ui::Text* moodText() const { return m_mood; }
    ui::Text* focusText() const { return m_focus; }

private:
    void render();

    Context& m_context;
    const Clock& m_clock;
    QDateTime m_date;
    DayWindow m_window;
    std::unique_ptr<SessionTaskFetchRequestProvider> m_provider;
    TotalFocusHourTexts m_texts;
    ui::Text* m_mood;
    ui::Text* m_focus;
};

} // namespace kairu
