#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace kairu {

namespace ui {
class Text;
}

// One tab of a row of tabs: its label centred across the width it is given, bold and underlined while it is
// the selected one; a click runs its action.
class TabItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int verticalPadding = 12;
    static constexpr qreal underlineHeight = 2;

    // `label` is a localisation key.
    TabItem(bool isActive, QString label, std::function<void()> action, QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    const QString& label() const { return m_label; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    ui::Text* text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isActive;
    QString m_label;
    std::function<void()> m_action;
    ui::Text* m_text;
};

} // namespace kairu
