#!/usr/bin/env bash
# Tests the differential tester on one build: compared with itself it finds nothing; against
# stand-ins that change the log, a set file or the exit status of some jobs it finds each of
# them, names the program and what differs, exits 1 and keeps the failing jobs when asked.
#
#   difftest_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
difftest="$build/tolvane_difftest"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the tester; its output goes to $scratch/out, its exit status to $status.
compare() {
  "$difftest" "$@" >"$scratch/out" 2>&1
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || { fail "$2: exit status $status, not $1"; tail -n 20 "$scratch/out"; }
}

expect_text() {
  grep -qF -- "$1" "$scratch/out" || { fail "$2: no \"$1\" in the output"; tail -n 20 "$scratch/out"; }
}

expect_no_text() {
  if grep -qF -- "$1" "$scratch/out"; then fail "$2: \"$1\" in the output"; fi
}

# A build directory of stand-ins: each program runs the real one and is then changed by the
# given shell code (with $status the real exit status).
changed_build() {
  local dir="$scratch/$1"
  mkdir -p "$dir"
  for program in tolvane tolvane_job_harness; do
    printf '#!/usr/bin/env bash\n"%s" "$@"\nstatus=$?\nexit $status\n' "$build/$program" \
      >"$dir/$program"
    chmod +x "$dir/$program"
  done
  printf '#!/usr/bin/env bash\n%s\n' "$3" >"$dir/$2"
  chmod +x "$dir/$2"
  echo "$dir"
}

# The same build on both sides: nothing differs, and every kind of job was made.
compare --old "$build" --new "$build" --jobs 400 -j 4
expect_status 0 "the same build"
expect_text "jobs run: 400" "the same build"
expect_text "differences: 0 (in 0 jobs)" "the same build"
for kind in "hot key, take-over" "hot key, Any_Hot_Key" "cursor key, Key#NN" "cursor key, delay" \
  "window (range)" "window (all of a kind)" "window, hyperactive command" "NUL in the text" \
  "empty value" "over 99 characters" "cut short" "of another format"; do
  expect_text "  $kind " "the same build"
done
grep -q "logs cut by the shell's cap: [1-9]" "$scratch/out" || fail "no log reached the cap"

# A search listing's heading changed by the console program only.
listing=$(changed_build listing tolvane \
  "\"$build/tolvane\" \"\$@\" | LC_ALL=C sed 's/contains the following options/contains these options/'
exit \${PIPESTATUS[0]}")
compare --old "$build" --new "$listing" --jobs 300 -j 4 --keep-failures "$scratch/kept"
expect_status 1 "a changed listing"
expect_text "the console program:" "a changed listing"
expect_text "standard output differs at byte" "a changed listing"
expect_no_text "the job harness:" "a changed listing"
grep -q "differences: [1-9]" "$scratch/out" || fail "a changed listing: no difference counted"
kept=$(ls -d "$scratch"/kept/job-* 2>/dev/null | head -n 1)
if [ -z "$kept" ]; then
  fail "a changed listing: no failing job kept"
else
  for piece in job.txt input old-console/stdout new-console/stdout old-harness/status \
    new-harness/files; do
    [ -e "$kept/$piece" ] || fail "a changed listing: the kept job has no $piece"
  done
  cmp -s "$kept/old-console/stdout" "$kept/new-console/stdout" &&
    fail "a changed listing: the kept logs are the same"
fi

# One byte of every full-size set file changed by the job harness after the job.
set_file=$(changed_build set-file tolvane_job_harness \
  "\"$build/tolvane_job_harness\" \"\$@\"
status=\$?
for file in *.0*; do
  [ \"\$(stat -c %s \"\$file\")\" = 20855 ] && printf 'Z' | dd of=\"\$file\" bs=1 seek=30 conv=notrunc status=none
done
exit \$status")
compare --old "$build" --new "$set_file" --jobs 100 -j 4
expect_status 1 "a changed set file"
expect_text "the job harness:" "a changed set file"
expect_text "differs at byte 30 (sizes 20855 and 20855)" "a changed set file"
expect_no_text "the console program:" "a changed set file"

# Exit status 1 turned into 3 by the console program.
exit_status=$(changed_build exit-status tolvane \
  "\"$build/tolvane\" \"\$@\"
status=\$?
[ \$status = 1 ] && exit 3
exit \$status")
compare --old "$build" --new "$exit_status" --jobs 100 -j 4
expect_status 1 "a changed exit status"
expect_text "exit status differs: old exit 1, new exit 3" "a changed exit status"

# A file left behind by the new build only.
leftover=$(changed_build leftover tolvane \
  "\"$build/tolvane\" \"\$@\"
status=\$?
: >.tolvane-left-over
exit \$status")
compare --old "$build" --new "$leftover" --jobs 20 -j 2
expect_status 1 "a file left behind"
expect_text "file .tolvane-left-over is left by the new build only" "a file left behind"

# A sanitizer's report is a fault even when both builds make the same one.
sanitized=$(changed_build sanitized tolvane \
  "\"$build/tolvane\" \"\$@\"
status=\$?
echo 'run_job.cpp:1:1: runtime error: signed integer overflow' >&2
exit \$status")
compare --old "$sanitized" --new "$sanitized" --jobs 10 -j 2
expect_status 1 "a sanitizer's report"
expect_text "a run reported a sanitizer's finding on standard error" "a sanitizer's report"

# The same seed makes the same jobs: one job written out twice gives the same files.
"$difftest" --old "$build" --job 7 --write-job "$scratch/job-a" >"$scratch/a.txt" &&
  "$difftest" --old "$build" --job 7 --write-job "$scratch/job-b" >"$scratch/b.txt" ||
  fail "--write-job failed"
diff -r "$scratch/job-a" "$scratch/job-b" >/dev/null && cmp -s "$scratch/a.txt" "$scratch/b.txt" ||
  fail "the same job written twice differs"

# Usage errors and a build without the programs.
compare --old "$build"
expect_status 2 "no --new"
compare --old "$scratch/nowhere" --new "$build"
expect_status 2 "a build without programs"
expect_text "is not there or cannot run" "a build without programs"

if [ $failures -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "the differential tester finds every difference it was shown"
