#pragma once

#include "app/shell/types/CodableFrame.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "platform/defaults/Repository.h"

#include <QObject>
#include <QRect>
#include <memory>

namespace kairu {

class MainWindow;

// Switches the main window between its two forms, the standard window and the minimised floating one (the
// mini player), and keeps the last form and the frame of each form across launches.
class SessionWindowManager final : public QObject, public SessionWindowManagable
{
    Q_OBJECT

public:
    // The settings screen is shown at least this wide.
    static constexpr int settingsWidth = 740;

    struct Repositories
    {
        std::shared_ptr<Repository<SessionWindowState>> sessionWindowState;
        std::shared_ptr<Repository<CodableFrame>> standardWindowFrame;
        std::shared_ptr<Repository<CodableFrame>> minimizedWindowFrame;
    };

    // Gives the window the style of the stored form; its frame stays as it is. The window outlives the
    // manager.
    SessionWindowManager(MainWindow& window, Repositories repositories, QObject* parent = nullptr);

    // Each form's stored frame, put onto a connected screen; with none stored the window keeps its frame.
    void setStandardWindowFrame() override;
    void setMinimizedWindowFrame() override;
    // The floating form: title bar with the title shown and resizing only, kept above other windows, moved
    // by dragging its background.
    void setMinimizedWindowStyle() override;
    // The standard form: every title-bar button and an empty title; the level stays as it is.
    void setStandardWindowStyle() override;
    // Widens the stored standard frame to the settings width when it is narrower.
    void setWindowFrameToSetting() override;
    // Back to the stored standard frame when the window is the key window and no wider than the settings
    // width.
    void setWindowFrameFromSetting() override;
    void saveStandardWindowFrame() override;
    void saveMinimizedWindowFrame() override;
    void saveSessionWindowState(SessionWindowState state) override;
    SessionWindowState getSessionWindowState() override;

    // The form whose style the window has now.
    SessionWindowState form() const { return m_form; }

Q_SIGNALS:
    void formChanged(kairu::SessionWindowState form);

private:
    void setFrameFrom(const Repository<CodableFrame>& repository);
    void applyForm(SessionWindowState form);
    void setMenuBarShown(bool shown);

    MainWindow& m_window;
    Repositories m_repositories;
    SessionWindowState m_form = SessionWindowState::standard;
};

} // namespace kairu
