#!/usr/bin/env bash
# Installs the desktop entry of a build tree for this user, pointing at that tree's program, and makes Kairu the
# handler of its URL scheme only when no other program handles the scheme yet; also the widget host's entry and
# its autostart entry, which start the host at login, and the tree's D-Bus service files, through which the
# session bus starts Kairu and the intents program on a call. `make run` calls it.
# Usage: scripts/install-desktop-entry.sh <build tree>
set -euo pipefail

tree=$(cd "$1" && pwd)
# The icon straight from the sources: the entries point into this clone anyway.
icon="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/resources/assets/appicon.svg"
program="$tree/gui/kairu/kairu"
widgetsProgram="$tree/widgets/host/kairu-widgets"
entries=()
for candidate in "$tree"/share/applications/*.desktop; do
    [[ "$candidate" == *.Widgets.desktop ]] || entries+=("$candidate")
done
if [[ ${#entries[@]} -ne 1 || ! -f "${entries[0]}" ]]; then
    echo "install-desktop-entry: expected one desktop entry in $tree/share/applications" >&2
    exit 1
fi
entry=${entries[0]}
name=$(basename "$entry")
scheme=$(sed -n 's|^MimeType=x-scheme-handler/\([^;]*\);$|\1|p' "$entry")

# Asked before the entry is installed: the desktop would otherwise find this very entry by its MimeType.
register=no
current=""
if [[ -n "$scheme" ]] && command -v xdg-mime >/dev/null 2>&1; then
    current=$(xdg-mime query default "x-scheme-handler/$scheme" 2>/dev/null || true)
    [[ -z "$current" ]] && register=yes
fi

target="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$target"
# The entry names the program as "kairu"; this build's program is not on the PATH.
sed -e "s|^Exec=kairu |Exec=\"$program\" |" -e "s|^Icon=.*|Icon=$icon|" "$entry" > "$target/$name"
# The widget host's entries name it as "kairu-widgets"; likewise not on the PATH.
widgetsName="${name%.desktop}.Widgets.desktop"
autostart="${XDG_CONFIG_HOME:-$HOME/.config}/autostart"
if [[ -f "$tree/share/applications/$widgetsName" ]]; then
    sed -e "s|^Exec=kairu-widgets$|Exec=\"$widgetsProgram\"|" -e "s|^Icon=.*|Icon=$icon|" \
        "$tree/share/applications/$widgetsName" > "$target/$widgetsName"
    mkdir -p "$autostart"
    sed "s|^Exec=kairu-widgets$|Exec=\"$widgetsProgram\"|" "$tree/share/autostart/$widgetsName" > "$autostart/$widgetsName"
fi
# The service files name this tree's programs already.
services="${XDG_DATA_HOME:-$HOME/.local/share}/dbus-1/services"
mkdir -p "$services"
cp "$tree"/share/dbus-1/services/*.service "$services/"
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database "$target" || true

if [[ "$register" == yes ]]; then
    xdg-mime default "$name" "x-scheme-handler/$scheme"
    echo "install-desktop-entry: $scheme: links now open Kairu ($name)"
elif [[ -n "$current" && "$current" != "$name" ]]; then
    echo "install-desktop-entry: $scheme: links stay with $current"
fi
