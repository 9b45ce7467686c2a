#!/usr/bin/env bash
# Every tool built prints the project's version, the one of the CMake
# package, as "NAME (invhyp) VERSION".
#
#   version_test.sh BIN_DIR VERSION TOOL...
set -euo pipefail
bin=$1
version=$2
shift 2
for tool in "$@"; do
  said=$("$bin/$tool" --version) || { echo "FAIL: $tool --version exits non-zero" >&2; exit 1; }
  [ "$said" = "$tool (invhyp) $version" ] || { echo "FAIL: $tool --version says '$said'" >&2; exit 1; }
done
echo ok
