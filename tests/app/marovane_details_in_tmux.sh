#!/bin/sh
# The real marovane in a terminal (tmux), for what a user meets beside the conversion: the
# shell gets nothing the user did not type once the window is gone, typing brings the focused
# field back into view after the wheel moved the form, and the cursor hides under menus.
# Usage: marovane_details_in_tmux.sh MAROVANE
set -eu
marovane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sessions=0
. "$(dirname "$0")/tmux_helpers.sh"
tmux_scratch details

cursor() { tmux -L "$socket" display-message -p -t t '#{cursor_flag} #{cursor_x} #{cursor_y}'; }
# Waits until the cursor's state (shown or not, column, row) starts with one of the arguments.
wait_cursor() {
    for _ in $(seq 1 100); do
        for state; do
            case "$(cursor)" in "$state"*) return 0 ;; esac
        done
        sleep 0.1
    done
    fail "the cursor is at $(cursor), not at $*"
}
# The bytes the pane's terminal holds for a reader (FIONREAD, through perl-base's ioctl).
queued() {
    perl -MFcntl -e 'sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die "$!\n";
        my $n = pack("L", 0); ioctl($t, 0x541B, $n) or die "FIONREAD: $!\n";
        print unpack("L", $n), "\n"' "$(tmux -L "$socket" display-message -p -t t '#{pane_tty}')"
}
# Waits until the terminal holds at least $1 bytes for the program.
wait_queued() {
    for _ in $(seq 1 100); do
        [ "$(queued)" -lt "$1" ] || return 0
        sleep 0.1
    done
    fail "the terminal holds $(queued) bytes, not the $1 sent"
}
# Starts a shell command in a new session of the given size, on a server of its own.
start() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    sessions=$((sessions + 1))
    socket="marovane-details-$$-$sessions"
    tmux -L "$socket" -f /dev/null new-session -d -s t -x "$1" -y "$2" \
        "cd '$work'; XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8; export XDG_CONFIG_HOME LANG; $3"
}
# An SGR mouse report of the left button at 1-based column $1, row $2: M pressed, m released.
mouse() { printf '\033[<%d;%d;%d%s' "${4:-0}" "$1" "$2" "$3"; }

# marovane (its pid in $work/pid), then what the terminal left unread, as the shell would read
# it: raw, for half a second.
cat > "$work/then_the_shell.sh" <<EOF
sh -c 'echo \$\$ > "$work/pid"; exec "\$0"' '$marovane'
stty -icanon -echo min 0 time 5
printf 'left for the shell: <%s>\n' "\$(od -An -c | tr -s ' \n' ' ')"
exec sleep 60
EOF

# A quick click on [X] (press and release together) closes the window; a click that arrives
# as the program is being ended (here by SIGTERM, while it cannot read) is not left for the
# shell either. Either leak reached bash as "0;108;1m".
for way in click signal; do
    start 120 36 "sh '$work/then_the_shell.sh'"
    wait_for 'Marovane - 無題'
    close=$(screen | head -n 1 | sed 's/\[X\].*//' | LC_ALL=C.UTF-8 wc -L)
    click="$(mouse $((close + 2)) 1 M)$(mouse $((close + 2)) 1 m)"
    if [ "$way" = click ]; then
        keys -l "$click"
    else
        pid=$(cat "$work/pid")
        kill -STOP "$pid"
        keys -l "$click"
        wait_queued ${#click}
        kill -TERM "$pid"
        kill -CONT "$pid"
    fi
    wait_for 'left for the shell: '
    screen | grep -q -F 'left for the shell: <>' || fail "the terminal kept what it sent ($way)"
done

# 80x24: the wheel moves the form off the focused folder field; typing brings it back.
start 80 24 "'$marovane'; sleep 60"
wait_for '出力ファイルパス： c:.InetPub'
for _ in 1 2 3; do keys -l "$(mouse 10 10 M 65)"; done
wait_gone '出力ファイルパス'
keys -l Z
wait_for '出力ファイルパス： .*Z'

# The cursor stands in the focused field; an open menu hides it, and closing gives it back.
start 120 36 "'$marovane'; sleep 60"
wait_for 'Marovane - 無題'
wait_cursor 1
in_field=$(cursor)
keys M-h
wait_for 'のﾊﾞｰｼﾞｮﾝ情報(A)'
wait_cursor 0
keys Escape
wait_gone 'のﾊﾞｰｼﾞｮﾝ情報(A)'
wait_cursor "$in_field"
# A box shows the cursor on its own button, if anywhere, and never in the form's field.
keys M-h a
wait_for 'Marovane Version 1.1'
wait_for '\[ OK \]'
button=$(screen | grep -n -m 1 '\[ OK \]')
row=$((${button%%:*} - 1))
column=$(($(echo "${button#*:}" | sed 's/\[ OK \].*//' | LC_ALL=C.UTF-8 wc -L) + 2))
wait_cursor 0 "1 $column $row"
[ "$(cursor)" != "$in_field" ] || fail "the cursor shows in the field under the about box"
keys Escape
wait_cursor "$in_field"

echo "marovane leaves the shell clean, follows typing and hides the cursor under menus"
