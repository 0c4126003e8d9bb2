# Sourced by the script tests: a scratch folder ($work) and the processes started ($pids), both
# gone when the script ends however it ends, and fail to stop with a message.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
