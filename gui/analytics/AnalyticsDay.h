#pragma once

#include "app/analytics/AnalyticsDayContainer.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// One row of a day list: a tick, the day's name over its category dots, the 24 hour bars lit in each
// category's colour under an hour axis with the day's mood line and intentions below, and a caret. It
// only draws; nothing in it reacts to the pointer.
class AnalyticsDay : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSizeF tickSize{12, 2};
    static constexpr int columnWidth = 40;
    static constexpr int columnLeading = 12;
    static constexpr int bodyLeading = 16;
    static constexpr int bodyMaxWidth = 400;
    static constexpr QSizeF caretSize{5, 10};
    static constexpr int caretTrailing = 24;

    explicit AnalyticsDay(AnalyticsDayData data, QWidget* parent = nullptr);

    const AnalyticsDayData& data() const { return m_data; }
    ui::Text* nameText() const { return m_name; }
    ui::Text* descriptionText() const { return m_description; }
    // Absent while the day has no intentions.
    ui::Text* tasksText() const { return m_tasks; }
    QWidget* strip() const { return m_strip; }
    QWidget* dots() const { return m_dots; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnalyticsDayData m_data;
    ui::Text* m_name;
    QWidget* m_dots;
    QWidget* m_strip;
    ui::Text* m_description;
    ui::Text* m_tasks = nullptr;
};

} // namespace kairu
