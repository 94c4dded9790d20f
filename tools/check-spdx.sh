#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every source file tracked by git carries the licence line near its top (within the first three
# lines, so a shebang may come first). --fix adds it where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly kLicence="SPDX-License-Identifier: GPL-2.0-or-later"
fix=0
[ "${1:-}" = "--fix" ] && fix=1

missing=()
while IFS= read -r file; do
  head -n 3 "$file" | grep -qF "$kLicence" && continue
  if [ $fix -eq 0 ]; then
    missing+=("$file")
    continue
  fi
  case "$file" in
    *.cpp | *.h | *.h.in) comment="// $kLicence" ;;
    *) comment="# $kLicence" ;;
  esac
  if head -n 1 "$file" | grep -q '^#!'; then
    sed -i "1a $comment" "$file"
  else
    sed -i "1i $comment" "$file"
  fi
done < <(git ls-files -- '*.cpp' '*.h' '*.h.in' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
  '*.sh' '*.py' 'Makefile' '.ci/run')

if [ ${#missing[@]} -gt 0 ]; then
  printf 'check-spdx: no licence line in %s\n' "${missing[@]}" >&2
  echo "check-spdx: run tools/check-spdx.sh --fix" >&2
  exit 1
fi
echo "check-spdx: every source file carries the licence line"
