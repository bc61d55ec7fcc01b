#pragma once

#include "app/growth/SurveyModel.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kairu {

class AppTheme;
class DSButton;
class SurveyItemView;

namespace ui {
class Animator;
}

// A question of the onboarding survey: the page's title as written and the hint of its selection type, one
// answer tile per item in a scroll area, and "Next", enabled while the slide can be left. The tiles follow
// the answers as they change; the list scrolls once, when first shown, to the model's chosen answer.
class SurveyQuestionSlide : public QWidget
{
    Q_OBJECT

public:
    // The animator, the theme and the model outlive the slide.
    SurveyQuestionSlide(ui::Animator& animator, const AppTheme& appTheme, SurveyModel& model,
                        SurveyModel::Slide slide, QWidget* parent = nullptr);

    static QString hintKey(SurveyPage::SelectionType type);

    const QList<SurveyItemView*>& tiles() const { return m_tiles; }
    DSButton* nextButton() const { return m_next; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildTiles();

    ui::Animator& m_animator;
    SurveyModel& m_model;
    SurveyModel::Slide m_slide;
    SurveyPage m_page;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QList<SurveyItemView*> m_tiles;
    DSButton* m_next;
    bool m_scrolled = false;
};

} // namespace kairu
