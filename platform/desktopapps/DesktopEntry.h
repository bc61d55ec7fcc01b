#pragma once

#include <QString>

namespace kairu {

// One installed application as its desktop entry describes it.
struct DesktopEntry
{
    // The desktop-file id: the path below an "applications" folder with "/" turned into "-", ".desktop" kept off.
    QString id;
    // Name in the user's language, else the plain Name.
    QString name;
    QString icon;
    QString startupWMClass;
    // The program of Exec: its first word, unquoted ("firefox", "/opt/app/bin/app").
    QString execProgram;
    bool noDisplay = false;
    bool hidden = false;
    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

} // namespace kairu
