#pragma once

#include "app/notify/AudioListModel.h"
#include "app/notify/types/BackgroundNoise.h"

#include <QList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kairu {

class AppState;
class AppStateBackgroundNoiseProvider;
class AppTheme;
class MainButton;
class SettingCheckmark;
class SettingGroup;
class SoundSystem;

namespace ui {
class Animator;
}

// The sound chooser of one slot, shown in the main window's small modal: one row per shipped sound with the
// ticked one checked, a click ticks and previews, "$done" keeps the choice and closes the modal. Gone or
// hidden, it stops its preview.
class AudioList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 40;
    static constexpr int buttonPadding = 24;

    // The app state, the theme and the sound system outlive the list.
    AudioList(ui::Animator& animator, const AppTheme& theme, AppState& appState, BackgroundNoise slot,
              SoundSystem& sounds, QWidget* parent = nullptr);
    ~AudioList() override;

    AudioListModel& model() { return *m_model; }
    // The rows now shown, in the order of the files.
    const QList<SettingCheckmark*>& rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    MainButton* doneButton() const { return m_doneButton; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void select(const QUrl& file);
    void showRows();

    ui::Animator& m_animator;
    const AppTheme& m_theme;
    AppStateBackgroundNoiseProvider* m_provider;
    std::unique_ptr<AudioListModel> m_model;
    QScrollArea* m_scrollArea;
    QVBoxLayout* m_rowsLayout;
    SettingGroup* m_group = nullptr;
    QList<SettingCheckmark*> m_rows;
    MainButton* m_doneButton;
};

} // namespace kairu
