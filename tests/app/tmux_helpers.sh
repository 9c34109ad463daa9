# Helpers of the tests that drive marovane in tmux; the caller sets $socket (the tmux server)
# and names its session "t".

# A scratch folder ($work, with config/ in it) and the tmux server's name ($socket) for a test
# called $1; both are removed however the test ends.
tmux_scratch() {
    work=$(mktemp -d "/tmp/marovane-$1-XXXXXX")
    socket="marovane-$1-$$"
    trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
    mkdir -p "$work/config"
}

screen() { tmux -L "$socket" capture-pane -t t -p; }
keys() { tmux -L "$socket" send-keys -t t "$@"; }
fail() {
    echo "$1" >&2
    screen >&2
    exit 1
}
wait_for() {
    for _ in $(seq 1 100); do
        if screen | grep -q -e "$1"; then return 0; fi
        sleep 0.1
    done
    fail "never saw: $1"
}
wait_gone() {
    for _ in $(seq 1 100); do
        if ! screen | grep -q -e "$1"; then return 0; fi
        sleep 0.1
    done
    fail "still saw: $1"
}
