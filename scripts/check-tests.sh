#!/usr/bin/env bash
# Every test file opens with what it covers: a comment naming it, or (the usual form) the include
# of the header under test as its first line. Lists the files that do neither; exit 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."
silent=()
while IFS= read -r file; do
  first=$(grep -m 1 -v '^[[:space:]]*$' "$file" || true)
  case "$first" in
    //* | '#include "'*) ;;
    *) silent+=("$file") ;;
  esac
done < <(git ls-files 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp')
if ((${#silent[@]})); then
  printf '%s\n' "${silent[@]}"
  echo "tests: ${#silent[@]} files do not open with what they cover" >&2
  exit 1
fi
echo "tests: every test file opens with what it covers"
