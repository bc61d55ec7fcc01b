/*
 * Lays out one survey question as a heading, a scrolling list of answers and a button, and keeps
 * the list in step with the model. A click on a tile or on the button goes straight to the model,
 * and the model's answersChanged signal brings rebuilt tiles and a fresh state of the button. The
 * question itself is copied once in the constructor, so only the answers can change while the
 * slide lives.
 */
#include "gui/growth/SurveyQuestionSlide.h"

#include "app/design/AppTheme.h"
#include "app/design/ColorWeight.h"
#include "app/model/Localization.h"
#include "gui/design/DSButton.h"
#include "gui/design/TextStyles.h"
#include "gui/growth/SurveyItemView.h"
#include "gui/growth/SurveyShellView.h"
#include "platform/ui/Text.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int headingSpacing = 12;
constexpr int tileSpacing = 8;

} // namespace

QString SurveyQuestionSlide::hintKey(SurveyPage::SelectionType type)
{
    return type == SurveyPage::SelectionType::multiple
               ? QStringLiteral("You can select more than one.")
               : QStringLiteral("Select one which represents you best.");
}

// A slide the model has no question page for gets a default-made SurveyPage. The list and its
// layout must exist before rebuildTiles runs, and the button before answersChanged can arrive.
SurveyQuestionSlide::SurveyQuestionSlide(ui::Animator& animator, const AppTheme& appTheme, SurveyModel& model,
                                         SurveyModel::Slide slide, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_model(model), m_slide(slide),
      m_page(model.questionPage(slide).value_or(SurveyPage{}))
{
    setObjectName(QStringLiteral("SurveyQuestionSlide"));

    auto* heading = new QWidget;
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(headingSpacing);
    // The page's title is shown as written; only the hint is looked up.
    headingLayout->addWidget(new ui::Text(m_page.title, onboardingSurveyTitleStyle(), heading));
    headingLayout->addWidget(new ui::Text(localizedString(hintKey(m_page.selectionType)),
                                          onboardingSurveySubtitleStyle(), heading));

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(tileSpacing);
    m_scroll->setWidget(m_list);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The shell measures the scroll area by its size hint, and this floor keeps 120 of height when
    // the list is short.
    m_scroll->setMinimumHeight(120);

    m_next = new DSButton(animator, appTheme,
                          {.text = QStringLiteral("Next"),
                           .isDisabled = !model.canGoToNextPage(slide),
                           .action = [this] { m_model.questionNext(m_slide); }});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no null among the three, the shell centres the whole column: 100 of spare height moves
    // it 50 down.
    layout->addWidget(new SurveyShellView({heading, m_scroll, m_next}, SURVEY_SHELL_DEFAULT_SPACING, this));

    rebuildTiles();
    connect(&model, &SurveyModel::answersChanged, this, [this] {
        rebuildTiles();
        m_next->setIsDisabled(!m_model.canGoToNextPage(m_slide));
    });
}

void SurveyQuestionSlide::rebuildTiles()
{
    // Tiles hold their mark's state, so a change of the answers lays a fresh set where the old one was.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The click that changes an answer can come from one of these tiles, so they are hidden now
    // but deleted only once control is back in the event loop.
    for (SurveyItemView* tile : std::as_const(m_tiles)) {
        tile->hide();
        tile->deleteLater();
    }
    for (SurveyItemView* tile : std::as_const(m_tiles))
        m_listLayout->removeWidget(tile);
    m_tiles.clear();
    // With the tiles gone, only the stretch of the last round is left; without this loop each
    // rebuild would leave another one in the list.
    while (QLayoutItem* rest = m_listLayout->takeAt(0))
        delete rest;
    const auto variant = m_page.selectionType == SurveyPage::SelectionType::single
                             ? BaseCheckmarkView::Variant::radiobox
                             : BaseCheckmarkView::Variant::checkbox;
    for (qsizetype index = 0; index < m_page.content.size(); ++index) {
        const SurveyItem& item = m_page.content.at(index);
        const QString key = item.id();
        auto* tile = new SurveyItemView(
            m_animator, item, m_model.checkIsActive(m_slide, key), getColorByIndex(index, ColorWeight::w600),
            variant, [this, key] { m_model.toggleAction(m_slide, key); }, m_list);
        tile->setObjectName(QStringLiteral("SurveyItem:") + key);
        m_listLayout->addWidget(tile);
        m_tiles.append(tile);
    }
    m_listLayout->addStretch(1);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void SurveyQuestionSlide::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_scrolled)
        return;
    // Set before the lookup, so a first show without a target or a matching tile also uses up the
    // one jump, and a later show leaves the user's scroll position alone.
    m_scrolled = true;
    const std::optional<QString> target = m_model.scrollToId(m_slide);
    if (!target)
        return;
    for (SurveyItemView* tile : std::as_const(m_tiles)) {
        if (tile->item().id() == *target) {
            // The list is sized first, because ensureWidgetVisible works from the tiles' positions
            // in it.
            m_list->adjustSize();
            m_scroll->ensureWidgetVisible(tile, 0, 0);
            return;
        }
    }
}

} // namespace kairu
