#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace kairu {

class AppState;
class AppTheme;
class MainWindowObserver;
class ProfileListModel;
class SettingAnyItem;
class SettingButton;
class SettingGroup;
class SettingPageScrolling;

namespace ui {
class Animator;
}

// The Profile settings page, in its own scrolling frame: the heading with examples while the user has few
// profiles, the default profile's row with its durations, then a row per profile of the user with its rules
// in one line, and the button that adds one. A row opens the editor sheet on its profile. It follows the
// profile store: every stored change builds the rows again.
class SettingProfileView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerSpacing = 20;
    static constexpr qreal exampleSize = 12; // CONSTANT.FONT_SIZE.BASE
    static constexpr int exampleSpacing = 8;
    inline static const QString rowSymbol = QStringLiteral("square.stack.3d.up");

    struct Services
    {
        ui::Animator& animator;
        const AppTheme& appTheme;
        const AppState& appState;
        const MainWindowObserver& mainWindowObserver;
    };

    // Everything in `services` outlives the page; it owns the model. `examples` are keys, in order.
    SettingProfileView(const Services& services, std::unique_ptr<ProfileListModel> model,
                       const QStringList& examples, QWidget* parent = nullptr);
    ~SettingProfileView() override;

    ProfileListModel& model() const { return *m_model; }
    SettingPageScrolling* frame() const { return m_frame; }
    // Shown only while the model says so.
    QWidget* exampleList() const { return m_examples; }
    SettingAnyItem* defaultRow() const { return m_defaultRow; }
    // The user's profiles, in order.
    const QList<SettingAnyItem*>& profileRows() const { return m_profileRows; }
    SettingButton* addButton() const { return m_addButton; }

private:
    void rebuild();
    // Puts `group` in place of the one `holder` shows; the old one goes once its events are done, since
    // the press that changed the store may still be running inside it.
    void replaceGroup(QVBoxLayout* holder, SettingGroup*& current, SettingGroup* group);

    Services m_services;
    std::unique_ptr<ProfileListModel> m_model;
    SettingPageScrolling* m_frame = nullptr;
    QWidget* m_examples = nullptr;
    QVBoxLayout* m_defaultHolder = nullptr;
    QVBoxLayout* m_profilesHolder = nullptr;
    SettingGroup* m_defaultGroup = nullptr;
    SettingGroup* m_profilesGroup = nullptr;
    SettingAnyItem* m_defaultRow = nullptr;
    QList<SettingAnyItem*> m_profileRows;
    SettingButton* m_addButton = nullptr;
};

} // namespace kairu
