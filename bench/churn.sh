# Part of run.sh (sourced): memory and windows over many celebrations and bubbles, and what a
# poll of an unchanged clipboard sends to the X server. Uses build from run.sh.
churn_celebrations=${BENCH_CELEBRATIONS:-1000}
churn_bubbles=${BENCH_BUBBLES:-10000}
echo
echo "== $churn_celebrations commit celebrations, then $churn_bubbles speech bubbles, on the X display"
read -r rss0 rss1 win0 win1 wid0 wid1 secs < <(env -u QT_QPA_PLATFORM "$build/bench/churn" "$churn_celebrations" "$churn_bubbles")
awk -v a="$rss0" -v b="$rss1" -v w0="$win0" -v w1="$win1" -v d0="$wid0" -v d1="$wid1" -v s="$secs" 'BEGIN {
  printf "RSS %.1f MB -> %.1f MB (%+.2f MB); X windows %d -> %d; widgets %d -> %d; %s s\n",
    a / 1024, b / 1024, (b - a) / 1024, w0, w1, d0, d1, s }'

echo
echo "== the clipboard poll with an unchanged clipboard (1000 polls after one copy)"
read -r trips_copy trips_polls us_poll < <(env -u QT_QPA_PLATFORM "$build/bench/clipboard_trips" 1000)
echo "X round trips: $trips_copy to read the copy, $trips_polls for 1000 polls of it unchanged; $us_poll us per poll"
