#!/usr/bin/env bash
# The set-up of ./run against the states a Debian 12 machine's apt configuration can be in: each
# case builds a configuration of its own in a temporary folder (apt's Dir::Etc), so the machine's
# stays untouched, and asks apt itself what it would fetch.
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../run
source "$ROOT/run"
set +e  # run sets -e; each check here is explicit

failures=0
fail() { echo "FAIL [$case]: $*" >&2; failures=$((failures + 1)); }

KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
# The deb822 file of a new machine: the main archive with its updates, and the security archive.
NEW_MACHINE="Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: $KEYRING

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: $KEYRING
"

# A fresh configuration folder; its apt options go to every apt command of ./run.
fresh_apt() {
  work="$(mktemp -d)"
  mkdir -p "$work/etc/sources.list.d" "$work/etc/apt.conf.d" "$work/lists/partial" "$work/cache"
  APT_OPTS=(-o "Dir::Etc=$work/etc/" -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
}

# The suites whose source index apt would fetch, "URI SUITE" a line, sorted.
source_targets() {
  apt_planned_fetches | sed -n "s|^'\(.*\)/dists/\([^/]*\)/.*/source/Sources[^']*'.*|\1 \2|p" | sort
}

ALL_SUITES="http://deb.debian.org/debian bookworm
http://deb.debian.org/debian bookworm-updates
http://deb.debian.org/debian-security bookworm-security"

# case | deb822 file | one-line sources.list | what a source index is wanted for afterwards
check_case() {  # NAME SOURCES LIST EXPECTED [EXTRA_LIST]
  case="$1"
  fresh_apt
  [ -n "$2" ] && printf '%s' "$2" > "$work/etc/sources.list.d/debian.sources"
  [ -n "$3" ] && printf '%s\n' "$3" > "$work/etc/sources.list"
  [ -n "${5:-}" ] && printf '%s\n' "$5" > "$work/etc/sources.list.d/other.list"
  local before
  before="$(ls "$work/etc/sources.list.d")"
  write_deb_src_entries "$work/etc" || fail "write_deb_src_entries failed"
  local got
  got="$(source_targets | uniq)"
  [ "$got" = "$4" ] || fail "source indexes: expected [$4], got [$got]"
  # Every source index once: apt warns of a target configured twice.
  if apt_planned_fetches | grep -q 'Sources.*configured multiple times'; then fail "a source index is configured twice"; fi
  if apt_planned_fetches | grep -q '^E: '; then fail "apt refuses the configuration: $(apt_planned_fetches | grep '^E: ')"; fi
  # A second run adds nothing.
  local once
  once="$(cat "$work"/etc/sources.list.d/* 2>/dev/null)"
  write_deb_src_entries "$work/etc" || fail "second write_deb_src_entries failed"
  [ "$(cat "$work"/etc/sources.list.d/* 2>/dev/null)" = "$once" ] || fail "a second run changed the entries"
  echo "$case: $(ls "$work/etc/sources.list.d" | tr '\n' ' ')(before: $(echo $before))"
  rm -rf "$work"
}

check_case "new machine: deb822 only, no sources.list" "$NEW_MACHINE" "" "$ALL_SUITES"
check_case "one-line sources.list only, with options" "" \
  "deb [signed-by=$KEYRING] http://deb.debian.org/debian bookworm main
deb [signed-by=$KEYRING] http://deb.debian.org/debian bookworm-updates main
deb [signed-by=$KEYRING] http://deb.debian.org/debian-security bookworm-security main" "$ALL_SUITES"
check_case "both kinds naming the same archives" "$NEW_MACHINE" \
  "deb http://deb.debian.org/debian/ bookworm main" "$ALL_SUITES"
check_case "deb-src entries already there" "${NEW_MACHINE//Types: deb/Types: deb deb-src}" "" "$ALL_SUITES"
check_case "an archive that is not Debian's is left alone" "$NEW_MACHINE" "" "$ALL_SUITES" \
  "deb https://deb.nodesource.com/node_20.x nodistro main"
check_case "a disabled stanza is left alone" "$NEW_MACHINE
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Enabled: no
Signed-By: $KEYRING
" "" "$ALL_SUITES"

# A failing apt step names the command and apt's reason.
case="a failing apt step says which command failed and why"
fresh_apt
echo "deb this is not an entry" > "$work/etc/sources.list"
BUILD="$work/build"
as_root() { "$@"; }  # the step needs no root here: it only reads the configuration
message="$(apt_step apt-get "${APT_OPTS[@]}" update --print-uris 2>&1 >/dev/null)"
status=$?
[ "$status" -ne 0 ] || fail "the step did not fail"
[[ "$message" == *"'apt-get "*"update --print-uris' failed with status"* ]] || fail "the command is not named: $message"
[[ "$message" == *"E: "*"sources.list"* ]] || fail "apt's reason is not told: $message"
echo "$case: $(echo "$message" | head -n 1)"
rm -rf "$work"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all set-up cases passed"
