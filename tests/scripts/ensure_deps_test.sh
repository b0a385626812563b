#!/bin/sh
# scripts/ensure-deps on a machine of stand-ins: which packages it finds
# missing, what it says before it installs them, how it installs them (as root,
# through sudo, or not at all) and what it says when it cannot.
# Run as: ensure_deps_test.sh <scripts/ensure-deps> <work folder>
set -u
script="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/bin"
for tool in sh grep env cat; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
# dpkg-query -W -f=... PACKAGE...: the packages named in $INSTALLED are
# installed; a line for each of them, as dpkg gives, and a failure when one
# asked for is not known.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
shift 2
status=0
for p; do
    case " $INSTALLED " in *" $p "*) printf '%s install ok installed\n' "$p" ;; *) status=1 ;; esac
done
exit "$status"
STUB
printf '#!/bin/sh\n' >"$work/bin/true"
# id -u: $AS_UID.
# shellcheck disable=SC2016 # expanded by the stand-in
printf '#!/bin/sh\necho "$AS_UID"\n' >"$work/bin/id"
# apt-get: says what it was asked; fails the first install when $APT_FAILS_ONCE.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$CALLS"
if [ "$1" = install ] && [ -n "${APT_FAILS_ONCE:-}" ] && [ ! -e "$CALLS.failed" ]; then
    : >"$CALLS.failed"
    exit 100
fi
STUB
# sudo: without a password when $SUDO is "open"; else -n fails.
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
if [ "$1" = -n ]; then [ "$SUDO" = open ] || exit 1; shift; fi
echo "sudo $*" >>"$CALLS"
exec "$@"
STUB
printf '#!/bin/sh\n' >"$work/bin/npm"
chmod +x "$work/bin/"*

play="cmake ninja-build g++ make pkg-config libncurses-dev libsdl2-dev fonts-pc libfreetype-dev zlib1g-dev libx11-dev libxext-dev"
failures=0
# One case: its name, the expected status, then words that must be in what it
# says and in the calls it makes ("!" before a word: must not be).
check() {
    name="$1" expected="$2"
    shift 2
    calls="$work/$name.calls"
    : >"$calls"
    out="$(CALLS="$calls" PATH="$work/bin:$work/extra" sh "$script" $SETS </dev/null 2>&1)"
    status=$?
    said="$out
$(cat "$calls")"
    if [ "$status" -ne "$expected" ]; then
        echo "$name: status $status, not $expected; it said:"; echo "$said"; failures=$((failures + 1)); return
    fi
    for word; do
        case "$word" in
            !*) case "$said" in *"${word#!}"*) echo "$name: it said \"${word#!}\":"; echo "$said"; failures=$((failures + 1)) ;; esac ;;
            *) case "$said" in *"$word"*) ;; *) echo "$name: it did not say \"$word\":"; echo "$said"; failures=$((failures + 1)) ;; esac ;;
        esac
    done
}

export AS_UID SUDO INSTALLED APT_FAILS_ONCE
SETS="play" AS_UID=1000 SUDO=none INSTALLED="$play" APT_FAILS_ONCE=""
mkdir -p "$work/extra"
check nothing-missing 0 '!Installing' '!apt-get' '!missing'

INSTALLED="${play% *}"   # all but libxext-dev
mv "$work/bin/sudo" "$work/sudo"
check no-sudo 1 'missing: libxext-dev' 'not root and there is no sudo' \
    'apt-get install -y --no-install-recommends libxext-dev' '!Installing' '!apt-get install -y --no-install-recommends libxext-dev (DEBIAN'
mv "$work/sudo" "$work/bin/sudo"
SUDO=password
check sudo-asks-no-terminal 1 'sudo needs a password' 'sudo apt-get install -y --no-install-recommends libxext-dev' \
    '!Installing' '!(DEBIAN_FRONTEND'
SUDO=open
check sudo 0 'Installing the missing Debian packages with sudo apt-get: libxext-dev' \
    'apt-get install -y --no-install-recommends libxext-dev (DEBIAN_FRONTEND=noninteractive)' '!update'
AS_UID=0 SUDO=none
check root 0 'with apt-get: libxext-dev' '!sudo' 'apt-get install -y --no-install-recommends libxext-dev (DEBIAN_FRONTEND=noninteractive)'
APT_FAILS_ONCE=yes
check root-old-lists 0 'apt-get update' 'package lists again'
APT_FAILS_ONCE=""

# The browser tests' npm: asked for only where none is on PATH.
SETS="web-tests" INSTALLED="$play chromium nodejs ca-certificates"
check npm-on-path 0 '!npm' '!Installing'
rm "$work/bin/npm"
check no-npm 0 'Installing the missing Debian packages with apt-get: npm' 'install -y --no-install-recommends npm'
SETS="no-such-set"
check unknown-set 1 'no package set called no-such-set'

[ "$failures" -eq 0 ] && echo "ensure-deps: every case as expected"
exit "$failures"
