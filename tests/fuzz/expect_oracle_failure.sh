#!/usr/bin/env bash
# expect_oracle_failure.sh FUZZER SECONDS WORK_CORPUS SEED_CORPUS MESSAGE
#
# Runs a fuzz target built on a deliberately faulty program for at most
# SECONDS from the seeds, and passes only when its oracle fails with MESSAGE:
# an oracle that cannot fail on the fault is a false pass.
set -uo pipefail
if [ $# -ne 5 ]; then
  echo "usage: expect_oracle_failure.sh FUZZER SECONDS WORK_CORPUS SEED_CORPUS MESSAGE" >&2
  exit 2
fi
fuzzer=$1 seconds=$2 work=$3 seeds=$4 message=$5
rm -rf "$work" "$work.artifacts"
mkdir -p "$work" "$work.artifacts"
log=$work.log
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$work.artifacts/" "$work" "$seeds" >"$log" 2>&1
status=$?
grep -E "stat::number_of_executed_units" "$log" || true
if [ "$status" -eq 0 ]; then
  echo "the oracle passed a program with a deliberate fault for $seconds s" >&2
  exit 1
fi
if ! grep -q -- "$message" "$log"; then
  echo "the fuzz target failed, but not with \"$message\":" >&2
  tail -30 "$log" >&2
  exit 1
fi
echo "the oracle caught the fault: $(grep -m1 -- "$message" "$log")"
