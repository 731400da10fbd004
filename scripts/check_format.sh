#!/usr/bin/env bash
# The format check: every tracked C++ file under src/, tests/, bench/ and apps/ is laid out as
# .clang-format says. Lists the files that clang-format would change and fails when there is
# one; changes nothing.
#
# Usage: scripts/check_format.sh [SOURCE_ROOT]     (CLANG_FORMAT names another clang-format)
set -euo pipefail

racine="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
outil="${CLANG_FORMAT:-clang-format}"
if ! command -v "$outil" >/dev/null 2>&1; then
  echo "check_format: $outil is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
cd "$racine"
mapfile -t fichiers < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                       'bench/*.cpp' 'bench/*.h' 'apps/*.cpp' 'apps/*.h')
if [ ${#fichiers[@]} -eq 0 ]; then
  echo "check_format: no tracked C++ file under $racine" >&2
  exit 2
fi
# One run over every file; clang-format reports each line it would change as
# "file:line:col: error: code should be clang-formatted".
sortie="$("$outil" --style=file --dry-run -Werror "${fichiers[@]}" 2>&1)" && statut=0 || statut=$?
if [ "$statut" -ne 0 ]; then
  mal="$(printf '%s\n' "$sortie" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"
  if [ -z "$mal" ]; then
    printf '%s\n' "$sortie" >&2
    echo "check_format: clang-format failed (status $statut)" >&2
    exit 2
  fi
  printf '%s\n' "$mal" | sed 's/$/: not laid out as .clang-format says (clang-format -i to fix)/'
  echo "check_format: $(printf '%s\n' "$mal" | wc -l) of ${#fichiers[@]} files to format"
  exit 1
fi
echo "check_format: the ${#fichiers[@]} files are formatted"
