#pragma once

#include <QWidget>

namespace kairu {

// An empty block one settings row high (40 points) across the available width.
class SettingSpacer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int height = 40; // SettingConfig.ITEM_HEIGHT

    explicit SettingSpacer(QWidget* parent = nullptr);
};

} // namespace kairu
