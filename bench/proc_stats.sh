# Helpers of run.sh: figures of a process from /proc, and medians of columns.

# utime + stime of PID in clock ticks (0 without a PID). The fields are counted after the
# command name's closing parenthesis, which may itself hold spaces.
cpu_ticks() {
  [ -n "$1" ] || { echo 0; return; }
  sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# cutime + cstime: CPU of the children PID has waited for.
child_ticks() {
  sed 's/.*) //' "/proc/$1/stat" | awk '{ print $14 + $15 }'
}

# VmHWM in MB.
peak_rss_mb() {
  awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# percent TICKS0 TICKS1 T0 T1: CPU % of one core over the wall-clock window T0..T1 (seconds).
percent() {
  awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f", 100 * (b - a) / hz / (t1 - t0) }'
}

# medians FILE NAME X_ALONE: the median of each column of FILE (pet% children% x% rss map moving)
# as "NAME pet% children% x% x_alone extra% rss map moving".
medians() {
  local columns=() i
  for i in 1 2 3 4 5 6; do
    columns+=("$(cut -d' ' -f"$i" "$1" | sort -g | awk '{ v[NR] = $1 }
      END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')")
  done
  local extra="n/a"
  [ "$3" = "n/a" ] || extra=$(awk -v x="${columns[2]}" -v a="$3" 'BEGIN { printf "%.2f", x - a }')
  echo "$2 ${columns[0]} ${columns[1]} ${columns[2]} $3 $extra ${columns[3]} ${columns[4]} ${columns[5]}"
}
