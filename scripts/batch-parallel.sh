#!/usr/bin/env bash
# A batch of episodes as SHARDS shards run by GNU parallel, merged into one CSV.
#
#   scripts/batch-parallel.sh SHARDS OUT.csv BATCH-OPTIONS...
#
# e.g. scripts/batch-parallel.sh 8 runs.csv --episodes 10000 --seed 1 --random-target
#
# The merged rows are byte for byte those of the unsharded batch; the summary goes to
# standard error (and to FILE with --summary FILE among the options). Environment:
#   FUZZYNAV_CLI   the command-line tool (default: fuzzynav-cli on PATH; on every machine)
#   PARALLEL_OPTS  options for parallel, e.g. "--sshlogin 8/node1,8/node2 --jobs 1";
#                  each job's standard output comes back to this machine.
#   SHARD_DIR      where the shard outputs are kept (default: a fresh temporary folder)
# Give each shard --threads 1 and let parallel fill the cores, or the reverse.
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,15p' "$0" >&2
  exit 2
fi
shards=$1 out=$2
shift 2
cli=${FUZZYNAV_CLI:-fuzzynav-cli}
dir=${SHARD_DIR:-$(mktemp -d)}
mkdir -p "$dir"

# --summary belongs to the merge: the shards' own summaries are partial.
batch=() summary=()
while [ $# -gt 0 ]; do
  case $1 in
    --summary) summary=(--summary "$2"); shift 2 ;;
    --summary=*) summary=("$1"); shift ;;
    *) batch+=("$1"); shift ;;
  esac
done

# shellcheck disable=SC2086  # PARALLEL_OPTS is a list of options
parallel ${PARALLEL_OPTS:-} --halt now,fail=1 --results "$dir/shard-{}.rows" \
  "$(printf '%q ' "$cli" batch "${batch[@]}") --shard {}/$shards" ::: $(seq 1 "$shards") >/dev/null
"$cli" merge "${summary[@]}" $(for i in $(seq 1 "$shards"); do echo "$dir/shard-$i.rows"; done) >"$out.part"
mv "$out.part" "$out"
[ -n "${SHARD_DIR:-}" ] || rm -rf "$dir"
