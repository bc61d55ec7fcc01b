#pragma once

#include "app/preferences/LanguageContributor.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class SettingAnyItem;
class SettingGroup;
class TemplateImageView;

namespace ui {
class Animator;
}

// The Language page. The app has no language setting of its own: it speaks the desktop's language, so the
// page sends the user to the desktop's region settings, invites them to help translate, and lists who did.
class SettingLanguageView final : public QWidget
{
    Q_OBJECT

public:
    using Contributor = LanguageContributor;

    struct Services
    {
        ui::Animator& animator; // outlives the page
        // The desktop's region and language settings program with its arguments; none leaves the row out.
        std::optional<QStringList> regionSettings;
        // Starts a program with its arguments, never through a shell.
        std::function<void(const QStringList& command)> launch;
        // The translation website; none leaves its row out.
        std::optional<QString> translationSite;
        QList<Contributor> contributors;
    };

    explicit SettingLanguageView(Services services, QWidget* parent = nullptr);

    SettingGroup* general() const { return m_general; }
    // None when the desktop has no known region settings program, or the build no translation site.
    SettingAnyItem* changeLanguage() const { return m_changeLanguage; }
    SettingAnyItem* helpTranslate() const { return m_helpTranslate; }
    // The contributors' card, and one row per contributor in list order.
    SettingGroup* translators() const { return m_translators; }
    const QList<SettingAnyItem*>& translatorRows() const { return m_translatorRows; }

private:
    SettingAnyItem* translatorRow(ui::Animator& animator, const Contributor& contributor);

    SettingGroup* m_general = nullptr;
    SettingAnyItem* m_changeLanguage = nullptr;
    SettingAnyItem* m_helpTranslate = nullptr;
    SettingGroup* m_translators = nullptr;
    QList<SettingAnyItem*> m_translatorRows;
};

} // namespace kairu
