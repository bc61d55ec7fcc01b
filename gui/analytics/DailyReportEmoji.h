#pragma once

#include <QString>
#include <QWidget>

namespace kairu {

class SmallCheck;

namespace ui {
class Text;
}

// One counter of the daily report: a small check, the count and the emoji on one line, the caption on one
// line under them. An inactive counter is unticked and dimmed as a whole, through one layer.
class DailyReportEmoji : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowSpacing = 6;
    static constexpr int lineSpacing = 8; // between the line and the caption
    static constexpr double inactiveOpacity = 0.6;

    // `emoji` is shown as written; `description` is a localisation key.
    DailyReportEmoji(const QString& emoji, int count, const QString& description, bool isActive,
                     QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    void setActive(bool isActive);

    SmallCheck* check() const { return m_check; }
    ui::Text* countText() const { return m_count; }
    ui::Text* emojiText() const { return m_emoji; }
    ui::Text* caption() const { return m_caption; }

private:
    bool m_isActive;
    SmallCheck* m_check;
    ui::Text* m_count;
    ui::Text* m_emoji;
    ui::Text* m_caption;
};

} // namespace kairu
