#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when the configure step of BUILD_DIR used a Debian package that tools/install-deps.sh
# does not bring in: a package installed by hand on this machine would otherwise hide a missing
# install step until the build breaks on a fresh one.
#
# "Used" means: every CMake file that the configure step read from outside the source and build
# trees (package configuration files, find modules, CMake's own modules), taken from the
# regeneration dependencies CMake writes into build.ninja, and the .pc file of every pkg-config
# module the configure step looked up. Each file's owner (dpkg -S) must lie in the closure of
# the listed packages over Depends and Pre-Depends (alternatives and virtual packages resolved
# to what is installed), because install-deps.sh installs without recommends.
set -euo pipefail

build_dir=${1:?usage: check-build-deps.sh BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "$build_dir" && pwd)
ninja_file=$build_dir/build.ninja
cache_file=$build_dir/CMakeCache.txt
[ -f "$ninja_file" ] && [ -f "$cache_file" ] || {
  echo "check-build-deps: $build_dir is not a configured Ninja build tree" >&2
  exit 2
}

used_files() {
  # The implicit inputs of the rule that re-runs CMake: every file the configure step read.
  awk '/^build build\.ninja: RERUN_CMAKE/ {
         for (i = 1; i <= NF; ++i) if ($i ~ /^\//) print $i
       }' "$ninja_file"
  # pkg-config lookups: FindPkgConfig keeps each call's arguments; the module names are the
  # ones that are not keywords or version constraints.
  sed -n 's/^__pkg_config_arguments_[^:]*:INTERNAL=//p' "$cache_file" | tr ';' '\n' |
    grep -Ev '^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH|)$' |
    sed 's/[<>=].*//' | sort -u | while read -r module; do
      pkg-config --path "$module" 2>/dev/null || echo "pkg-config-module-not-found:$module"
    done
}

files=()
while read -r f; do
  case "$f" in
    "$source_dir"/* | "$build_dir"/*) ;;
    *) files+=("$f") ;;
  esac
done < <(used_files | sort -u)

declare -A owner_of=()
problems=()
declare -A owner_by_path=()
paths=()
for f in "${files[@]}"; do
  if [[ $f == pkg-config-module-not-found:* ]]; then
    problems+=("pkg-config module ${f#*:} was looked up but is not installed")
  else
    paths+=("$f")
  fi
done
# One dpkg -S for all paths (it reads the whole package database each time); a path dpkg does not
# know as written may be known through its target (merged /usr).
lookup() {
  dpkg -S "$@" 2>/dev/null | while IFS= read -r line; do
    owners=${line%%: /*}
    printf '%s\t%s\n' "/${line#*: /}" "${owners%%,*}"
  done
}
while IFS=$'\t' read -r path pkg; do owner_by_path[$path]=${pkg%%:*}; done < <(lookup "${paths[@]}")
unknown=()
for f in "${paths[@]}"; do [ -n "${owner_by_path[$f]:-}" ] || unknown+=("$f"); done
if [ ${#unknown[@]} -gt 0 ]; then
  declare -A real_of=()
  for f in "${unknown[@]}"; do real_of[$(realpath "$f")]=$f; done
  while IFS=$'\t' read -r path pkg; do
    [ -n "${real_of[$path]:-}" ] && owner_by_path[${real_of[$path]}]=${pkg%%:*}
  done < <(lookup "${!real_of[@]}")
fi
for f in "${paths[@]}"; do
  pkg=${owner_by_path[$f]:-}
  if [ -z "$pkg" ]; then
    problems+=("$f belongs to no Debian package (installed by hand?)")
  else
    owner_of[$pkg]+=" $f"
  fi
done

# The closure of the listed packages over Depends and Pre-Depends, among installed packages.
mapfile -t wanted < <("$source_dir/tools/install-deps.sh" --list)
closure=$(
  dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
    awk -F'\t' -v roots="${wanted[*]}" '
      function strip(s) { gsub(/\([^)]*\)/, "", s); gsub(/:[a-z0-9]+/, "", s); gsub(/ /, "", s); return s }
      $2 ~ /^ii/ {
        installed[$1] = 1; deps[$1] = $4
        n = split($3, provided, ",")
        for (i = 1; i <= n; ++i) { p = strip(provided[i]); if (p != "") providers[p] = providers[p] " " $1 }
      }
      END {
        n = split(roots, queue, " "); head = 1
        while (head <= n) {
          pkg = queue[head++]
          if (pkg in seen) continue
          seen[pkg] = 1
          print pkg
          m = split(deps[pkg], clauses, ",")
          for (i = 1; i <= m; ++i) {
            k = split(clauses[i], alternatives, "|")
            for (j = 1; j <= k; ++j) {
              dep = strip(alternatives[j])
              if (dep == "") continue
              if (dep in installed) queue[++n] = dep
              c = split(providers[dep], by, " ")
              for (l = 1; l <= c; ++l) queue[++n] = by[l]
            }
          }
        }
      }'
)
declare -A in_closure=()
for p in $closure; do in_closure[$p]=1; done

for pkg in "${!owner_of[@]}"; do
  if [ -z "${in_closure[$pkg]:-}" ]; then
    read -r first _ <<<"${owner_of[$pkg]}"
    problems+=("package $pkg is used by the configure step (e.g. $first) but tools/install-deps.sh does not install it")
  fi
done

if [ ${#problems[@]} -gt 0 ]; then
  printf 'check-build-deps: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "check-build-deps: ${#files[@]} files from ${#owner_of[@]} packages (${!owner_of[*]}), all installed by tools/install-deps.sh"
