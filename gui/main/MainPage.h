#pragma once

#include <QWidget>

namespace kairu {

class AppState;

// The Main destination's page: a click on an empty part closes the intention's suggestion list.
class MainPage : public QWidget
{
public:
    MainPage(AppState& appState, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    AppState& m_appState;
};

} // namespace kairu
