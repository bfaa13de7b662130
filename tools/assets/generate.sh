#!/usr/bin/env bash
# Regenerates every built-in picture and sound from its sources, stage by stage, from the
# repository root. With no arguments it runs all stages in order; otherwise only the named
# ones, e.g. `tools/assets/generate.sh sounds contact`. Stops at the first failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
python=/usr/bin/python3     # Debian's, which has PIL; not whatever python3 is first on PATH

stages=(npm icons_a icons_b drawn palette160 sounds contact)

npm_stage() {
    # Installs the pinned icon packages again only when the package list or lock file is newer than the install.
    local dir=tools/assets stamp=tools/assets/node_modules/.package-lock.json
    if [[ ! -f $stamp || $dir/package-lock.json -nt $stamp || $dir/package.json -nt $stamp ]]; then
        npm ci --prefix "$dir" --no-audit --no-fund
    fi
}

run_stage() {
    case $1 in
        npm) npm_stage ;;
        icons_a | icons_b | drawn | palette160 | sounds) "$python" "tools/assets/$1.py" ;;
        contact) "$python" tools/assets/contact_sheet.py ;;
    esac
}

for wanted in "$@"; do
    [[ " ${stages[*]} " == *" $wanted "* ]] || { echo "generate.sh: unknown stage '$wanted' (stages: ${stages[*]})" >&2; exit 2; }
done
# Stages run in their own order whatever the order of the arguments: later ones read earlier outputs.
for stage in "${stages[@]}"; do
    if [[ $# -eq 0 || " $* " == *" $stage "* ]]; then
        echo "== $stage" >&2
        run_stage "$stage"
    fi
done
