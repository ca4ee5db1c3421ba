#!/usr/bin/env bash
# Formats every C++ source file of the project in place with the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.h' '*.cpp' | xargs clang-format -i
