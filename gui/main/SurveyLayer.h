#pragma once

#include <QWidget>

namespace kairu {

class PageArea;
class ViewContext;

// The onboarding survey with the main toast over its top: during the survey the page area is absent, so its
// toast shows here.
class SurveyLayer : public QWidget
{
public:
    explicit SurveyLayer(const ViewContext& context, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_survey = nullptr;
    PageArea* m_toasts = nullptr;
};

} // namespace kairu
