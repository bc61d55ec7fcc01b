/*
 * Lists the sounds as checkmark rows in a scroll area with a fixed done button beneath. A click on
 * a row runs select(), which hands the file to the model and then has showRows() build a new group
 * from the model's ticks. The model holds the choice and the preview; the widget only mirrors
 * them, and tells the model to stop the preview when it is hidden.
 */
#include "gui/notify/AudioList.h"

#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/MainButton.h"
#include "gui/preferences/SettingCheckmark.h"
#include "gui/preferences/SettingGroup.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

// The provider must exist before the model that takes it. As a child object it is deleted by the
// base class destructor, after the model member is gone, so the model never outlasts it.
AudioList::AudioList(ui::Animator& animator, const AppTheme& theme, AppState& appState, BackgroundNoise slot,
                     SoundSystem& sounds, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_theme(theme),
      m_provider(new AppStateBackgroundNoiseProvider(slot, appState, this)),
      m_model(std::make_unique<AudioListModel>(*m_provider, appState, sounds))
{
    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays behind the group, which goes in at index 0, and so keeps a short list at
    // the top of the viewport.
    m_rowsLayout->addStretch();
    m_scrollArea = new QScrollArea;
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(rows);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // Repeated on purpose after setWidget(), because QScrollArea turns automatic background
    // filling on for the widget it is given.
    rows->setAutoFillBackground(false);

    m_doneButton = new MainButton(animator, theme,
                                  {.text = QStringLiteral("$done"), .action = [this] { m_model->done(); }});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(m_scrollArea, 1);
    auto* button = new QHBoxLayout;
    button->setContentsMargins(buttonPadding, 0, buttonPadding, buttonPadding);
    button->addWidget(m_doneButton);
    column->addLayout(button);
    showRows();
}

AudioList::~AudioList() = default;

void AudioList::hideEvent(QHideEvent* event)
{
    // The modal closing, by "$done" or otherwise, ends the preview; a minimised window does not.
    if (!event->spontaneous())
        m_model->stopPreview();
    QWidget::hideEvent(event);
}

void AudioList::select(const QUrl& file)
{
    m_model->select(file);
    showRows();
}

// A checkmark row is drawn from its state once, so a new tick builds the group anew. The old one goes later,
// as the click that ticked may still be running in one of its rows.
void AudioList::showRows()
{
    QList<QWidget*> widgets;
    QList<SettingCheckmark*> rows;
    for (const QUrl& file : m_model->urls()) {
        auto* row = new SettingCheckmark(m_animator, m_theme,
                                         {.title = DisplayText::verbatim(AudioListModel::title(file)),
                                          .isOn = m_model->isTicked(file),
                                          .action = [this, file] { select(file); }});
        rows << row;
        widgets << row;
    }
    auto* group = new SettingGroup(std::nullopt, std::nullopt, widgets);
    if (m_group) {
        m_rowsLayout->replaceWidget(m_group, group);
        // Out of the layout but still a child of the same parent, the old group would stay visible
        // over the new one until its deletion.
        m_group->hide();
        m_group->deleteLater();
    } else {
        m_rowsLayout->insertWidget(0, group);
    }
    m_group = group;
    // Replaced together with the group, so rows() does not return rows that are about to be
    // deleted.
    m_rows = rows;
}

} // namespace kairu
