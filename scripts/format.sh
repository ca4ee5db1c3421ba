#!/usr/bin/env bash
# Formats every C++ source file of the project in place with the repository's .clang-format.
#   scripts/format.sh           format in place
#   scripts/format.sh --check   change nothing; list the files that are not formatted (exit 1 if any)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--check" ]; then
  mapfile -t unformatted < <(git ls-files '*.h' '*.cpp' |
    xargs -P "$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} |
    sort)
  if ((${#unformatted[@]})); then
    printf '%s\n' "${unformatted[@]}"
    echo "format: ${#unformatted[@]} files are not formatted (scripts/format.sh formats them)" >&2
    exit 1
  fi
  echo "format: every source file is formatted"
  exit 0
fi
git ls-files '*.h' '*.cpp' | xargs clang-format -i
