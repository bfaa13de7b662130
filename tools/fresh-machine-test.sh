#!/usr/bin/env bash
# Runs `make test` as a new user would on a fresh Debian 12 machine: a minimal system built with
# mmdebstrap from the Debian archive this machine's apt uses, a fresh clone of one commit, and
# nothing installed beyond what `make test` installs itself, after the one step a new user takes
# first: `apt-get install make git`. Runs as root; everything it mounts lives in a mount namespace
# of its own and is unmounted, and the system removed, however the run ends.
#   tools/fresh-machine-test.sh [--rebuild-base] [--keep] [REPOSITORY [COMMIT-OR-BRANCH]]
# REPOSITORY defaults to the one this script is in, COMMIT-OR-BRANCH to HEAD (committed work only).
# The bare minimal system is kept in $TWINDLE_FRESH_CACHE (default /var/cache/twindle-fresh-machine)
# for later runs; --rebuild-base builds it again from the archive. --keep leaves the system in
# place afterwards for a look inside. JOBS (default: the number of cores) is passed to make.
# The exit status is make test's; the last line says how the run ended and how long it took.
set -euo pipefail
# Bash reads a script as it runs it: everything is in functions, read whole before anything runs,
# so that a checkout or merge that changes this file during a run cannot change what the run does.

# The second half, in the private mount namespace: ROOT SOURCE-GIT-DIR COMMIT JOBS
inside() {
    root=$1 source=$2 commit=$3 jobs=$4
    mounted=()
    unmount_all() {
        local i
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
        done
        mounted=()
    }
    trap unmount_all EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    mount_in() { # TARGET MOUNT-ARGUMENTS...
        local target=$root$1
        shift
        mkdir -p "$target"
        mount "$@" "$target"
        mounted+=("$target")
    }
    mount_in /proc -t proc proc
    mount_in /sys -t sysfs -o ro,nosuid,nodev,noexec sysfs
    mount_in /dev --bind /dev
    mount_in /dev/pts --bind /dev/pts
    mount_in /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
    mount_in /tmp -t tmpfs -o mode=1777,nosuid,nodev tmpfs
    mount_in /mnt/twindle.git --bind -o ro "$source"
    # The clone is made inside, by the new user's own git, as they would make it.
    status=0
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        COMMIT="$commit" JOBS="$jobs" /bin/bash -euo pipefail -c '
        echo "== $(date -u +%T) the new user'"'"'s first step: apt-get install make git"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends make git >/dev/null
        echo "== $(date -u +%T) clone of $COMMIT"
        git clone -q --no-checkout /mnt/twindle.git /root/twindle
        cd /root/twindle
        git -c advice.detachedHead=false checkout -q "$COMMIT"
        git log -1 --format="   %h %s"
        echo "== $(date -u +%T) make test JOBS=$JOBS"
        make test JOBS="$JOBS"
    ' || status=$?
    exit $status
}

main() {
    fail() { echo "fresh-machine-test.sh: $*" >&2; exit 2; }
    rebuild=0 keep=0
    while [[ ${1:-} == --* ]]; do
        case $1 in
            --rebuild-base) rebuild=1 ;;
            --keep) keep=1 ;;
            --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
            *) fail "unknown option $1 (see --help)" ;;
        esac
        shift
    done
    here=$(cd "$(dirname "$0")" && pwd)
    repository=$(cd "${1:-$here/..}" 2>/dev/null && pwd) || fail "there is no folder ${1:-}"
    revision=${2:-HEAD}
    jobs=${JOBS:-$(nproc)}
    cache=${TWINDLE_FRESH_CACHE:-/var/cache/twindle-fresh-machine}
    base=$cache/bookworm-minbase.tar

    [[ $(id -u) == 0 ]] || fail "run it as root: it builds a system and mounts file systems inside it"
    for tool in mmdebstrap unshare chroot git; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (apt-get install mmdebstrap util-linux coreutils git)"
    done
    # A worktree's objects live in the common git folder, which is what the system gets to clone from.
    source_git=$(cd "$repository" && cd "$(git rev-parse --git-common-dir)" && pwd) ||
        fail "$repository is not a git repository"
    commit=$(git -C "$repository" rev-parse --verify --quiet "$revision^{commit}") ||
        fail "$revision is not a commit of $repository"
    [[ -z $(git -C "$repository" status --porcelain --untracked-files=no 2>/dev/null) || $revision != HEAD ]] ||
        echo "fresh-machine-test.sh: $repository has uncommitted changes; they are not part of the test" >&2

    started=$(date +%s)
    elapsed() { local s=$(($(date +%s) - started)); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

    # The Debian archive of this machine, as apt itself reads its sources.list and sources.list.d: its
    # Debian 12 entries, other vendors' repositories left out, as a fresh Debian 12 machine has none.
    debian_sources() {
        apt-get indextargets --format '$(TARGET_OF)|$(REPO_URI)|$(RELEASE)|$(COMPONENT)|$(ORIGIN)' 'Identifier: Packages' |
            awk -F'|' '$1 == "deb" && $3 ~ /^bookworm(-[a-z]+)?$/ && ($5 == "Debian" || $5 == "") && !seen[$2 FS $3 FS $4]++ {
                           key = $2 " " $3; comps[key] = comps[key] " " $4 }
                       END { for (k in comps) print "deb " k comps[k] }'
    }
    mapfile -t mirrors < <(debian_sources | sort -u)
    [[ ${#mirrors[@]} -gt 0 ]] || fail "no Debian 12 (bookworm) entry in /etc/apt/sources.list or sources.list.d"

    if [[ $rebuild == 1 || ! -f $base || ! -s $base ]]; then
        echo "== building the minimal Debian 12 system (mmdebstrap --variant=minbase) from:"
        printf '   %s\n' "${mirrors[@]}"
        mkdir -p "$cache"
        rm -f "$base.part"
        mmdebstrap --quiet --variant=minbase --format=tar bookworm "$base.part" "${mirrors[@]}" ||
            { rm -f "$base.part"; fail "mmdebstrap could not build the minimal system"; }
        mv "$base.part" "$base"
    else
        echo "== the minimal Debian 12 system from $base (built $(date -r "$base" '+%F %H:%M'); --rebuild-base builds it again)"
    fi

    work=$(mktemp -d "${TMPDIR:-/var/tmp}/twindle-fresh-machine.XXXXXX")
    root=$work/root
    # Anything still running inside the system was started by this run: it is ended before the
    # system is removed, and when the run itself is interrupted or asked to end.
    end_inside() {
        local pid left=()
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            [[ $(readlink "/proc/$pid/root" 2>/dev/null) == "$root" ]] && left+=("$pid")
        done
        [[ ${#left[@]} -gt 0 ]] || return 0
        echo "== ending what was left running inside: ${left[*]}" >&2
        kill "${left[@]}" 2>/dev/null || true
        sleep 2
        kill -9 "${left[@]}" 2>/dev/null || true
    }
    status=interrupted
    finish() {
        trap - INT TERM HUP
        end_inside
        if [[ $keep == 1 ]]; then
            echo "== the system is kept in $root (remove it with: rm -rf --one-file-system $work)" >&2
        else
            rm -rf --one-file-system "$work" || echo "== $work could not be removed in full" >&2
        fi
        if [[ $status == 0 ]]; then
            echo "fresh-machine-test: PASSED: make test on a fresh Debian 12 system, ${commit:0:12}, in $(elapsed)"
        elif [[ $status == interrupted ]]; then
            echo "fresh-machine-test: FAILED (interrupted): make test on a fresh Debian 12 system, ${commit:0:12}, after $(elapsed)"
            status=130
        else
            echo "fresh-machine-test: FAILED (exit status $status): make test on a fresh Debian 12 system, ${commit:0:12}, after $(elapsed)"
        fi
        exit $status
    }
    trap finish EXIT
    trap 'exit' INT TERM HUP
    mkdir -p "$root"
    tar -C "$root" -xf "$base"
    # The network settings and any proxy apt is told to use here, so that the system reaches the archive.
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    apt-config dump 2>/dev/null | grep -i -E '^Acquire::(http|https|ftp)::Proxy' >"$root/etc/apt/apt.conf.d/90proxy" || true

    echo "== a fresh machine in $root: $commit from $repository, JOBS=$jobs"
    # In the background, so that an interrupt or end request reaches this script at once: it ends
    # what runs inside, waits for the namespace's own clean-up and then removes the system.
    unshare --mount --propagation private -- "$0" --inside "$root" "$source_git" "$commit" "$jobs" &
    inner=$!
    trap 'interrupted=1; kill -TERM "$inner" 2>/dev/null || true; end_inside' INT TERM HUP
    interrupted=0
    while :; do
        code=0
        wait "$inner" || code=$?
        kill -0 "$inner" 2>/dev/null || break
    done
    [[ $interrupted == 1 ]] || status=$code
    exit
}

if [[ ${1:-} == --inside ]]; then
    shift
    inside "$@"
else
    main "$@"
fi
exit
