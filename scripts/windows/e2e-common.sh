# Shared by the end-to-end scripts that drive Pinchlet.exe under wine (sourced, not run).
passed=0
failed=0
check() { # check <what> <command...>
  local what=$1
  shift
  if "$@"; then
    echo "e2e: ok: $what"
    passed=$((passed + 1))
  else
    echo "e2e: FAILED: $what"
    failed=$((failed + 1))
  fi
}
# Prints the counts and fails when a check failed.
summary() {
  echo "e2e: $passed passed, $failed failed"
  [ "$failed" = 0 ]
}

# The Unix path of a folder wine names by a variable such as APPDATA or TEMP.
wine_folder() { winepath -u "$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r')"; }

# The pet's windows: the class wine gives the program, less wine's 1x1 helper windows.
pet_windows() { xwininfo -root -children 2>/dev/null | grep -i '"pinchlet.exe"' | grep -v ' 1x1+' || true; }

# Waits up to <seconds> for <command...> to succeed.
wait_for() { # wait_for <seconds> <command...>
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}

# Ends the wine session's programs the way a log-out does: the pet saves its state and ends.
end_session() { # end_session <pid of a pet started here, or "">
  wineboot --end-session >/dev/null 2>&1 || true
  if [ -n "$1" ]; then
    wait_for 30 eval "! kill -0 $1 2>/dev/null" || kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
  wait_for 30 eval '[ -z "$(pet_windows)" ]' || true
}
