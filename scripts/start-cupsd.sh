#!/usr/bin/env bash
# Starts the system's CUPS scheduler unless it already answers.
set -euo pipefail
if lpstat -r 2>/dev/null | grep -q 'is running'; then
  exit 0
fi
# Without -f the scheduler detaches itself and outlives this script's session.
cupsd
for _ in $(seq 1 100); do
  lpstat -r 2>/dev/null | grep -q 'is running' && exit 0
  sleep 0.1
done
echo "cupsd did not start" >&2
exit 1
