#!/usr/bin/env bash
# Runs, from the repository root, every program command the README shows in its sh blocks and the
# example of `kerbside --help`, against the programs of the build being tested; each must exit 0.
# Usage: example-commands.sh REPO_ROOT BUILD_DIR
set -euo pipefail
repo="$1"
build="$(cd "$2" && pwd)"
cd "$repo"
# The examples write saves; keep them out of the user's data folder.
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

commands=()
# Lines of ```sh blocks that run one of the built programs (scripts/ would rebuild the tree).
while IFS= read -r line; do
    commands+=("${line%%#*}")
done < <(awk '/^```sh/{on=1; next} /^```/{on=0} on' README.md | grep -E '^build/release/app/')
# The help's example lines start with the program's name.
while IFS= read -r line; do
    commands+=("build/release/app/${line#"${line%%[! ]*}"}")
done < <("$build/app/kerbside" --help | awk '/^Example/{on=1; next} on && /^  kerbside /')

if [ ${#commands[@]} -lt 2 ]; then
    echo "expected the README and the help to show example commands; found ${#commands[@]}" >&2
    exit 1
fi
failed=0
for command in "${commands[@]}"; do
    # The README names the release build; run the build under test.
    resolved="${command//build\/release\//$build/}"
    echo "== $command"
    if ! bash -c "$resolved" >/dev/null; then
        echo "FAILED: $command" >&2
        failed=1
    fi
done
exit $failed
