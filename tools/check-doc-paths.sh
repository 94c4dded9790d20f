#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The documents for contributors name files and folders of the tree; each one named must exist,
# so that the documents cannot drift away from the code unnoticed. A name is a `code span` that
# looks like a path (has a slash) or a relative Markdown link. Paths under
# build/ (made by the build) and names with wildcards or variables are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
documents=("$@")
[ ${#documents[@]} -gt 0 ] || documents=(doc/ARCHITECTURE.md CONTRIBUTING.md)

bad=0
for doc in "${documents[@]}"; do
  [ -f "$doc" ] || { echo "check-doc-paths: $doc is missing" >&2; bad=1; continue; }
  base=$(dirname "$doc")
  while IFS= read -r name; do
    case "$name" in
      build*/* | *'*'* | *'$'* | *'<'* | http*) continue ;;
    esac
    # Relative links are relative to the document; code spans to the top of the tree.
    if [ -e "$name" ] || [ -e "$base/$name" ]; then continue; fi
    echo "check-doc-paths: $doc names $name, which does not exist" >&2
    bad=1
  done < <(
    grep -oE '`[A-Za-z0-9_.][A-Za-z0-9_./-]*`' "$doc" | tr -d '`' |
      grep '/' | grep -vE '^\.?/' || true
    grep -oE '\]\([^)#:]+\)' "$doc" | sed 's/^](//; s/)$//' || true
  )
done
[ $bad -eq 0 ] && echo "check-doc-paths: every path named in ${documents[*]} exists"
exit $bad
