# Sourced by the commands: `quietly CMD...` runs CMD with its output held back, and shows it on standard
# error only when CMD fails (then it stops the command with CMD's status).
quietly() {
  local output status
  output=$("$@" 2>&1) && return 0
  status=$?
  printf '%s\n' "$output" >&2
  exit "$status"
}
