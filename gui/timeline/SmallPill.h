#pragma once

#include "app/model/LocalizedKey.h"
#include "platform/ui/TextStyle.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace kairu {

// A small rounded label in the accent colours, with an optional catalogue image before its text.
class SmallPill : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal iconHeight = 12;
    static constexpr qreal spacing = 8;
    static constexpr qreal verticalPadding = 4;
    static constexpr qreal horizontalPadding = 16;
    static constexpr qreal cornerRadius = 12;

    SmallPill(LocalizedKey text, std::optional<QString> leftIcon, QWidget* parent = nullptr);

    // The text as drawn, looked up now.
    QString displayedText() const { return m_text.text(); }
    const std::optional<QString>& leftIcon() const { return m_leftIcon; }
    static ui::TextStyle textStyle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LocalizedKey m_text;
    std::optional<QString> m_leftIcon;
};

} // namespace kairu
