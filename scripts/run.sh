#!/usr/bin/env bash
# Sets up, builds and starts the tournament manager.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" release
exec "$top/build/apps/valdore"
