# Shared by the command-line test scripts: run a command and check its exit code and output.
# The caller sets $dir (a scratch folder); the counts end in $passes and $failures.
failures=0
passes=0

check() {  # check NAME EXPECTED-CODE COMMAND... ; output kept in $dir/out
  local name=$1 want=$2
  shift 2
  "$@" >"$dir/out" 2>"$dir/err" </dev/null
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit $got, wanted $want"; cat "$dir/out" "$dir/err"; failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}
expect_text() {  # expect_text NAME FILE TEXT
  if grep -qF -- "$3" "$2"; then passes=$((passes + 1)); else
    echo "FAIL $1: '$3' not in output:"; cat "$2"; failures=$((failures + 1)); fi
}

pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# json_check NAME FILE PYTHON-EXPRESSION-OVER-j: the run's JSON answers true.
json_check() {
  python3 -c 'import json,sys; j=json.load(open(sys.argv[1])); sys.exit(0 if eval(sys.argv[2]) else 1)' "$2" "$3" \
    && pass || { fail "$1: $3 is false for:"; cat "$2"; }
}
# finish: the totals, and the script's exit code.
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
