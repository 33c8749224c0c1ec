#!/usr/bin/env bash
# Registers Swingshot with the desktop as the handler of swingshot:// links (invites), for this
# user: a .desktop entry in the XDG applications folder, made the default for the scheme with
# xdg-mime. A clicked invite then starts the game with the link, or hands it to the copy already
# running.
#
#   scripts/install-desktop.sh [path/to/swingshot]     (default: build/swingshot of this tree)
#   scripts/install-desktop.sh --uninstall
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
entry="$apps/swingshot.desktop"

if [[ "${1:-}" == "--uninstall" ]]; then
  rm -f "$entry"
  command -v update-desktop-database >/dev/null && update-desktop-database "$apps" 2>/dev/null || true
  echo "install-desktop: removed $entry"
  exit 0
fi

bin="$(realpath "${1:-$here/build/swingshot}")"
[[ -x "$bin" ]] || { echo "install-desktop: no game binary at $bin (build it first)" >&2; exit 2; }
command -v xdg-mime >/dev/null || { echo "install-desktop: xdg-mime is missing (scripts/setup.sh installs xdg-utils)" >&2; exit 2; }
case "$bin" in
  *[[:space:]\"\'\\\`\$%]*) echo "install-desktop: put the binary on a path without spaces, quotes or %: $bin" >&2; exit 2 ;;
esac

mkdir -p "$apps"
cat >"$entry" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Swingshot
Comment=Mini-golf elimination: play a friend through an invite link
Exec=$bin %u
Terminal=false
Categories=Game;SportsGame;
MimeType=x-scheme-handler/swingshot;
DESKTOP

if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
xdg-mime default swingshot.desktop x-scheme-handler/swingshot
command -v update-desktop-database >/dev/null && update-desktop-database "$apps" 2>/dev/null || true
echo "install-desktop: $entry handles swingshot:// links ($(xdg-mime query default x-scheme-handler/swingshot))"
