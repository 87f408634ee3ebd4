#!/usr/bin/env bash
# A batch of episodes as a Slurm job array, one shard per array task, then one merge job
# that starts when every shard has succeeded.
#
#   scripts/batch-slurm.sh SHARDS OUT.csv BATCH-OPTIONS...
#
# e.g. scripts/batch-slurm.sh 64 runs.csv --episodes 100000 --random-target --summary runs.json
#
# Run it on a login node of the cluster; fuzzynav-cli (or FUZZYNAV_CLI) must be on every
# node, and SHARD_DIR (default ./fuzzynav-shards) on a file system they share. Extra
# options for sbatch (partition, account, time) go in SBATCH_OPTS. Each task uses the
# cores Slurm gives it (--cpus-per-task, default 4 here).
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
shards=$1 out=$2
shift 2
cli=${FUZZYNAV_CLI:-fuzzynav-cli}
dir=${SHARD_DIR:-fuzzynav-shards}
cpus=${CPUS_PER_TASK:-4}
mkdir -p "$dir"

batch=() summary=()
while [ $# -gt 0 ]; do
  case $1 in
    --summary) summary=(--summary "$2"); shift 2 ;;
    --summary=*) summary=("$1"); shift ;;
    *) batch+=("$1"); shift ;;
  esac
done

# shellcheck disable=SC2086  # SBATCH_OPTS is a list of options
array=$(sbatch --parsable ${SBATCH_OPTS:-} --job-name=fuzzynav-batch --array="1-$shards" \
  --cpus-per-task="$cpus" --output="$dir/shard-%a.rows" --error="$dir/shard-%a.err" \
  --wrap "$(printf '%q ' "$cli" batch "${batch[@]}") --threads $cpus --shard \${SLURM_ARRAY_TASK_ID}/$shards")
files=$(for i in $(seq 1 "$shards"); do printf '%q ' "$dir/shard-$i.rows"; done)
# shellcheck disable=SC2086
merge=$(sbatch --parsable ${SBATCH_OPTS:-} --job-name=fuzzynav-merge --dependency="afterok:${array%%;*}" \
  --output="$dir/merge.out" --error="$dir/merge.err" \
  --wrap "$(printf '%q ' "$cli" merge "${summary[@]}") $files > $(printf '%q' "$out.part") && mv $(printf '%q %q' "$out.part" "$out")")
echo "shards: job $array; merge: job $merge -> $out" >&2
