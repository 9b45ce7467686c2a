#!/usr/bin/env bash
# Installs the Python package (cmake --install, component python) under a
# fresh prefix and runs the command that follows on it, with PYTHONPATH
# and INVHYP_PYTHON_PACKAGE_DIR naming where it went.
#
#   installed_test.sh BUILD_DIR PACKAGE_DIR_UNDER_PREFIX COMMAND...
set -euo pipefail
build=$1
package_dir=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" --component python >/dev/null
export PYTHONPATH="$work/prefix/$package_dir"
export INVHYP_PYTHON_PACKAGE_DIR="$PYTHONPATH"
"$@"
