#!/usr/bin/env bash
# Runs plakio-cli batch as people and job runners do: a whole campaign, the same in four shards side by
# side through GNU parallel (together exactly the files of the whole run, byte for byte, none twice),
# bad rows reported while the others are written, files never overwritten unasked, --resume, the checks
# that stop a campaign before its first banner, and Ctrl+C leaving nothing partial.
set -euo pipefail
cli="$1"
fixture="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
cd "$work"

"$fixture" c 24 || fail "the fixture could not be made"
batch() { "$cli" batch c/design "$@"; }

# --- the whole campaign, then four shards through GNU parallel ------------------------------------------
batch c/table.csv -o whole --jobs 2 --progress none 2>err || fail "the whole run failed: $(cat err)"
[[ $(ls whole | wc -l) -eq 24 ]] || fail "the whole run wrote $(ls whole | wc -l) files, not 24"
grep -q '24 banners in' err || fail "no summary: $(cat err)"

parallel --will-cite --jobs 4 --halt now,fail=1 \
  "$cli" batch c/design c/table.csv -o shards --shard {}/4 --jobs 1 --progress jsonl ::: 1 2 3 4 >rows.jsonl 2>err ||
  fail "a shard failed: $(cat err)"
diff <(ls whole) <(ls shards) >/dev/null || fail "the shards wrote other files than the whole run: $(diff <(ls whole) <(ls shards))"
for f in whole/*; do cmp -s "$f" "shards/${f#whole/}" || fail "shards/${f#whole/} differs from the whole run's"; done
python3 - rows.jsonl <<'PY' || fail "the shards' JSON lines are wrong"
import json, sys
rows, summaries = [], []
for line in open(sys.argv[1], encoding="utf-8"):
    o = json.loads(line)
    if "summary" in o:
        summaries.append(o["summary"])
        continue
    assert set(o) >= {"row", "file", "ok", "error"}, o
    assert o["ok"] is True and o["error"] is None, o
    rows.append(o["row"])
assert sorted(rows) == list(range(1, 25)), rows          # every row once, none twice
assert len(summaries) == 4 and sum(s["written"] for s in summaries) == 24, summaries
PY

# --- bad rows: each named with its row and reason, the others written -----------------------------------
printf 'not a picture' >c/photos/fake.jpg
head -c 300000 /dev/urandom >c/photos/noise.jpg
cp c/photos/p1.jpg secret.jpg    # a picture outside the table's folder
ln -s "$work/secret.jpg" c/photos/outside.jpg
python3 - <<'PY'
import csv, os
rows = list(csv.reader(open("c/table.csv", encoding="utf-8-sig", newline="")))
rows[3][2] = "photos/none.jpg"
rows[4][2] = "../secret.jpg"
rows[5][2] = "photos/fake.jpg"
rows[6][2] = "photos/noise.jpg"
rows[7][0] = "x" * 5000
rows[8][2] = "photos/outside.jpg"
rows[9][2] = os.path.abspath("secret.jpg")
with open("c/bad.csv", "w", encoding="utf-8", newline="") as f:
    csv.writer(f).writerows(rows)
PY
status=0
batch c/bad.csv -o bad --progress none 2>err || status=$?
[[ $status -eq 1 ]] || fail "a campaign with bad rows exited with $status: $(cat err)"
for expected in 'row 3: picture "photos/none.jpg" not found' 'row 4: picture "../secret.jpg" is not a path inside' \
                'row 5: picture "photos/fake.jpg" is not a PNG or JPEG' 'row 6: picture "photos/noise.jpg" is not a PNG or JPEG' \
                'row 7: a label'"'"'s text would be' 'row 8: picture "photos/outside.jpg" leads out' \
                'row 9: picture "/' '17 banners in' '7 rows failed'; do
  grep -qF "$expected" err || fail "missing \"$expected\" in: $(cat err)"
done
[[ $(ls bad | wc -l) -eq 17 ]] || fail "the good rows were not all written: $(ls bad)"
for n in 3 4 5 6 7 8 9; do [[ ! -e bad/$n.jpg ]] || fail "bad row $n left a file"; done
cmp -s bad/1.jpg whole/1.jpg || fail "a good row came out differently beside bad ones"

# --- never overwritten unasked; --overwrite; --resume ---------------------------------------------------
before="$(stat -c %Y.%s whole/5.jpg)"
status=0
batch c/table.csv -o whole --progress none 2>err || status=$?
[[ $status -eq 2 ]] || fail "a run over existing files exited with $status"
grep -q 'exists' err || fail "the refusal does not say why: $(cat err)"
[[ "$(stat -c %Y.%s whole/5.jpg)" == "$before" ]] || fail "an existing file was touched"
batch c/table.csv -o whole --overwrite --progress none 2>err || fail "--overwrite failed: $(cat err)"
for f in whole/*; do cmp -s "$f" "shards/${f#whole/}" || fail "--overwrite wrote another $f"; done

rm whole/2.jpg whole/9.jpg
head -c 1000 shards/4.jpg >whole/4.jpg    # cut short, as by a full disk
batch c/table.csv -o whole --resume --progress jsonl >rows.jsonl 2>err && fail "a file cut short was replaced without --overwrite"
grep -q '"row":4,.*"ok":false' rows.jsonl || fail "the file cut short is not reported: $(cat rows.jsonl)"
[[ $(grep -c '"skipped":true' rows.jsonl) -eq 21 ]] || fail "--resume did not skip the 21 finished files: $(cat rows.jsonl)"
for n in 2 9; do grep -q "\"row\":$n,.*\"ok\":true,\"error\":null}" rows.jsonl || fail "--resume did not write row $n"; done
batch c/table.csv -o whole --resume --overwrite --progress jsonl >rows.jsonl 2>err || fail "--resume --overwrite failed: $(cat err)"
[[ $(grep -c '"skipped":true' rows.jsonl) -eq 23 ]] || fail "--resume --overwrite did not keep the 23 finished files"
for f in whole/*; do cmp -s "$f" "shards/${f#whole/}" || fail "--resume left $f unlike the others"; done

# --- what stops a campaign before its first banner ------------------------------------------------------
refused() { # expected-text, args...
  local expected="$1"; shift
  local status=0
  batch "$@" -o refused --progress none 2>err || status=$?
  [[ $status -eq 2 ]] || fail "$* exited with $status, not 2: $(cat err)"
  grep -qF -- "$expected" err || fail "$*: missing \"$expected\" in: $(cat err)"
  [[ ! -e refused ]] || fail "$*: something was written"
}
printf 'Headline,Photo\nHi,photos/p1.jpg\n' >c/no-offer.csv
refused 'no column "Offer"' c/no-offer.csv
printf 'Headline,Offer,Photo\nHi,1%%,photos/p1.jpg\n"open,2%%,photos/p2.jpg\nHo,3%%,photos/p3.jpg\n' >c/open.csv
refused 'open.csv:3:' c/open.csv
refused 'rows 1 and 15 would both be written' c/table.csv --name '{{Offer}}'
refused 'no column "Nope"' c/table.csv --name '{{Nope}}'
refused 'unknown option' c/table.csv --formats all

# --- --projects: each row an editable project of the data directory, titled by its name ------------------
"$cli" --data-dir data batch c/design c/table.csv --projects --name 'Summer {{row}}' --progress none 2>err ||
  fail "--projects failed: $(cat err)"
"$cli" --data-dir data list | cut -f1 >ids
[[ $(wc -l <ids) -eq 24 ]] || fail "--projects made $(wc -l <ids) projects, not 24"
while read -r id; do "$cli" --data-dir data info "$id"; done <ids | python3 -c '
import json, sys
text = sys.stdin.read()
decoder, at, titles = json.JSONDecoder(), 0, []
while at < len(text):
    value, at = decoder.raw_decode(text, at)
    titles.append(value["title"])
    at = len(text) - len(text[at:].lstrip())
assert sorted(titles) == sorted(f"Summer {n}" for n in range(1, 25)), titles
' || fail "the projects are not titled by their rows"
id="$("$cli" --data-dir data list | cut -f1 | head -1)"
"$cli" --data-dir data export "$id" -o exported.jpg --format jpg >/dev/null 2>err || fail "a campaign's project does not export: $(cat err)"

# --- Ctrl+C: the rows under way finish, nothing partial, a summary; --resume makes the rest -------------
"$fixture" big 150 || fail "the big fixture could not be made"
"$cli" batch big/design big/table.csv -o stopped --jobs 1 --progress jsonl >rows.jsonl 2>err &
pid=$!
for _ in $(seq 1 600); do
  [[ -s rows.jsonl && $(wc -l <rows.jsonl) -ge 3 ]] && break
  kill -0 "$pid" 2>/dev/null || break
  read -r -t 0.05 <> <(:) || true
done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 130 ]] || fail "an interrupted run exited with $status"
grep -q 'interrupted after' err || fail "no summary after Ctrl+C: $(cat err)"
written=$(ls stopped | wc -l)
[[ $written -lt 150 ]] || fail "Ctrl+C did not stop the run"
if ls stopped | grep -q '\.tmp-'; then fail "Ctrl+C left a partial file: $(ls stopped)"; fi
for f in stopped/*; do
  [[ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' ')" == "ffd9" ]] || fail "$f is not a whole JPEG"
done
"$cli" batch big/design big/table.csv -o stopped --resume --progress none 2>err || fail "resuming failed: $(cat err)"
[[ $(ls stopped | wc -l) -eq 150 ]] || fail "resuming did not make the rest"
echo "plakio-cli batch: whole run, four shards, bad rows, overwrite, resume, refusals, Ctrl+C"
