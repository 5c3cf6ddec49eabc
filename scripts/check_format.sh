#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ is not as clang-format (.clang-format)
# would write it, and shows the difference. With --fix, formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) \
  -print0 | sort -z)
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --version
if clang-format --dry-run -Werror "${files[@]}" 2>/dev/null; then
  echo "All ${#files[@]} files are as clang-format writes them."
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror --ferror-limit=1 "$f" 2>/dev/null || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  for f in "${differ[@]}"; do
    clang-format "$f" | diff -u --label "$f" --label "$f (clang-format)" "$f" - || true
  done
  echo "${#differ[@]} of ${#files[@]} files differ from clang-format;" \
       "scripts/check_format.sh --fix formats them."
fi
exit 1
