#!/usr/bin/env bash
# Installs the Debian packages of a list (one a line, '#' starts a comment) that are not installed yet.
# Uses apt-get directly as root and sudo otherwise; installs nothing when everything is there.
set -euo pipefail
list=${1:?usage: install-deps.sh PACKAGE-LIST}
missing=()
# Names that installed packages provide as well (e.g. a nodejs build that carries its own npm):
# asking apt for such a name would only meet a conflict.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ { gsub(/\([^)]*\)/, "", $2); gsub(/,/, " ", $2); print $2 }' | tr -s ' \n' '  ') "
while read -r pkg _; do
  [ -n "$pkg" ] || continue
  case "$pkg" in \#*) continue ;; esac
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || [[ $provided == *" $pkg "* ]] || missing+=("$pkg")
done < "$list"
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq || true
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
