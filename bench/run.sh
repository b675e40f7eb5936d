#!/bin/sh
# Builds a release build of the benchmarks and prints all their figures as one table.
#   bench/run.sh [build folder]      (default: build-bench beside the sources; JOBS=n builds with
#                                     n jobs)
# Start-up is timed as whole processes, the program and a bare Qt window in turn, 10 pairs; the
# median of each and the median of the pair ratios are printed. Opening the large project runs one
# process per measurement (bench_ProjektOeffnen). The raw output of every benchmark program is kept
# in <build folder>/bench-ausgabe/. Figures only, never a verdict.
set -eu
QUELLE=$(cd "$(dirname "$0")/.." && pwd)
BAU=${1:-$QUELLE/build-bench}
cmake -S "$QUELLE" -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BAU" ${JOBS:+-j "$JOBS"} --target bench_Start bench_GrossesProjekt bench_EcosLatenz bench_Grundlagen \
  bench_ProjektOeffnen bench_EcosParser bench_Cs2Latenz bench_IbLatenz bench_KlangSpeicher bench_EcosStillstand >/dev/null

AUS=$BAU/bench-ausgabe
rm -rf "$AUS"
mkdir -p "$AUS"
TAB=$AUS/figures.tsv # group, figure, value, unit, note (tab-separated)
: >"$TAB"
PROG=$(mktemp -d)
trap 'rm -rf "$PROG"' EXIT
cp -r "$QUELLE/data" "$PROG/Data"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
[ -n "${XDG_RUNTIME_DIR:-}" ] || { XDG_RUNTIME_DIR=$PROG/runtime; mkdir -m 700 "$XDG_RUNTIME_DIR"; export XDG_RUNTIME_DIR; }

zeile() { printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" >>"$TAB"; }
ns() { date +%s%N; }
lauf() { # prints the wall time of one whole run in microseconds
  a=$(ns); "$@" >/dev/null 2>&1 || true; b=$(ns); echo $(( (b - a) / 1000 ))
}
median() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# Descriptions of the Google Benchmark figures (benchmark name, text).
BESCHREIBUNG=$AUS/beschreibung.tsv
cat >"$BESCHREIBUNG" <<'EOF'
PlanLesen	plan file read (Open_Gleisplan, elements made)
PlanSchreiben	plan file write
HaltestellenLesen	stops file read
HaltestellenSchreiben	stops file write
FahrstrassenLesen	routes file read (200 routes, one TZugDaten per train)
FahrstrassenSchreiben	routes file write
FahrstrassenText	routes file text built (its bytes, no disk)
DatenbankLesen	vehicle database read
DatenbankSchreiben	vehicle database write
ZuegeLesen	trains file read
ZuegeErstellen100	100 locomotive panels made (ZugeErstellen)
ProjektEinstellungenLesen	project settings file read
NachrichtAnAlle29Fenster	one bus broadcast to the 29 windows
RueckmeldungBisBesetzt	ECoS feedback event sent to element occupied (incl. 30 ms parser tick)
S88MeldungBisBesetzt	WM_S88_CHANGE2 to element occupied (no link, no tick)
WeicheKlickBisErsterBefehl	turnout click to 1st command (request) at fake ECoS
WeicheKlickBisSet	turnout click to 2nd command set(<id>, state[..]) at fake ECoS
RueckmeldungNach10Klicks	feedback event right after 10 turnout clicks to element occupied
TempoBisErsterBefehl	panel speed step to 1st command request(<id>, control, force)
TempoBisSet	panel speed step to 2nd command set(<id>, speed[..]) at fake ECoS
BM_AntwortSet	ECoS parser: 500 reply blocks of a set command
BM_AntwortRequest	ECoS parser: 500 reply blocks of a control request
BM_RueckmeldeEvent	ECoS parser: 500 feedback event blocks
BM_LokEvent	ECoS parser: 500 locomotive event blocks
BM_LokListenZeile	ECoS parser: 500 data lines of the bulk locomotive list
Zeile	per station line
Schritt	per parser step (MeldungenAuswerten)
Zeilen_je_Schritt	lines per step
BM_NachrichtAnAlle29Fenster	one bus broadcast to the 29 windows
BM_SetKontakt50Elemente	SetKontakt on a contact shown by 50 elements
BM_PlanOeffnenRichtigGeschrieben	open a small plan file, name spelt as on disk (50 projects of 12 files)
BM_PlanOeffnenFalschGeschrieben	open the same plan file, every part of its name in the wrong case
BM_DatenbankLadenRichtigGeschrieben	load a small vehicle database (TFahrzeugBaum::Laden), name spelt as on disk
BM_DatenbankLadenFalschGeschrieben	load the same database, every part of its name in the wrong case
resolutions_per_open	path resolutions per open
Cs2WeicheKlickBisFrame	turnout click to frame at fake Central Station 2
Cs2TempoBisFrame	panel speed change to frame at fake Central Station 2
Cs2RueckmeldungBisBesetzt	feedback frame to element occupied
BM_Cs2Dekodieren	frame decoder: 1000 frames reassembled and decoded (items = frames)
Cs2LokListeStillstand1000	longest main-thread stall, a stored 1000-locomotive CS3 list (F0-F31) shown (goal under 20 ms)
Cs2LokListeStillstand8MiB	longest main-thread stall, a stored 8 MiB locomotive list shown (goal under 20 ms)
Cs2RueckmeldungWaehrendLokListe	feedback frame sent during the 8 MiB list's display to element occupied (goal under 20 ms)
Zeilen_im_Memo	lines in the memo at the end
Hauptthread_CPU	most CPU time of the main thread between two 1 ms ticks (its own work, whatever the load)
IbWeicheKlickBisXTrnt	turnout click to XTrnt bytes at the fake Intellibox
IbTempoBisXLok	panel speed step to XLok bytes at the fake Intellibox (paced by the 50 ms poll)
IbStillstandStumm	longest main-thread stall, Intellibox silent for 2 s (goal under 20 ms)
IbStillstandSpaet400	longest main-thread stall, Intellibox answering 400 ms late for 2 s (goal under 20 ms)
Cs2DownloadEndeStillstand8MiB	longest main-thread stall, an 8 MiB lokomotive.cs2 downloaded, checked, stored and shown (goal under 20 ms)
RueckmeldungWaehrenddessen	longest feedback frame to element occupied, sent meanwhile one at a time (goal under 20 ms)
EcosAnmeldungStillstand1000	longest main-thread stall, a whole ECoS log-on with 1000 locomotives (fake ECoS, 2 ms stamps; goal under 20 ms)
EcosAnmeldungStillstand5000	longest main-thread stall, a whole ECoS log-on with 5000 locomotives (fake ECoS, 2 ms stamps; goal under 20 ms)
EcosAnmeldungStillstand20000	longest main-thread stall, a whole ECoS log-on with 20000 locomotives (fake ECoS, 2 ms stamps; goal under 20 ms)
EcosTrennenStillstand218	longest main-thread stall, the ECoS disconnect of 218 commands (2 ms stamps; goal under 20 ms)
Loks	locomotives
Befehle	commands
EOF

# Google Benchmark CSV to table rows. Counters ending in _us give a row in microseconds, _s a row
# in nanoseconds; other counters go to the note. A time below 1 of its unit is shown in the next
# smaller unit.
gb() { # group, csv file
  awk -F, -v G="$1" -v OFS='\t' '
    FNR == NR { t = index($0, "\t"); d[substr($0, 1, t - 1)] = substr($0, t + 1); next }
    /^name,/ { for (j = 1; j <= NF; j++) { h[j] = $j; gsub(/"/, "", h[j]) }; kopf = 1; next }
    !kopf { next }
    {
      n = $1; gsub(/"/, "", n); sub(/\/.*/, "", n)
      text = (n in d) ? d[n] : n
      if ($9 == "true") { print G, text, "error", "", $10; next }
      note = $2 " iterations"
      if ($6 != "") note = note sprintf(", %.1f MB/s", $6 / 1e6)
      if ($7 != "") note = note sprintf(", %.0f items/s", $7)
      extra = ""
      for (j = 11; j <= NF; j++) {
        if ($j == "") continue
        c = h[j]; sub(/_(us|s)$/, "", c); if (c in d) c = d[c]
        if (h[j] ~ /_us$/) extra = extra G "\t" text ", " c "\t" sprintf("%.1f", $j) "\tus\t\n"
        else if (h[j] ~ /_s$/) extra = extra G "\t" text ", " c "\t" sprintf("%.1f", $j * 1e9) "\tns\t\n"
        else note = note ", " ((h[j] in d) ? d[h[j]] : h[j]) " " $j
      }
      v = $3 + 0; u = $5
      while (v < 1 && v > 0 && u != "ns") { v *= 1000; u = (u == "s") ? "ms" : (u == "ms") ? "us" : "ns" }
      $5 = u
      print G, text, (v >= 100 ? sprintf("%.0f", v) : sprintf("%.3g", v)), $5, note
      printf "%s", extra
    }' "$BESCHREIBUNG" "$2" >>"$TAB"
}

# Runs a Google Benchmark program: group, output name, program, options. Each benchmark runs in a
# process of its own, so that its counters need not be those of the others (the CSV reporter
# aborts on a run whose counters differ from the first one's). A run that ends with an error leaves
# a row saying so (the figures it gave before are kept).
gblauf() {
  g=$1; a=$2; p=$3; shift 3
  rc=0
  "$BAU/$p" "$@" --benchmark_list_tests=true >"$AUS/$a.namen" 2>"$AUS/$a.txt" || rc=$?
  if [ "$rc" -ne 0 ]; then
    zeile "$g" "$p" error "" "listing ended with status $rc, see $AUS/$a.txt"
    return
  fi
  k=0
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    k=$((k + 1))
    rc=0
    "$BAU/$p" "$@" --benchmark_filter="^$name\$" --benchmark_out="$AUS/$a-$k.csv" --benchmark_out_format=csv \
      >>"$AUS/$a.txt" 2>&1 || rc=$?
    [ -f "$AUS/$a-$k.csv" ] && gb "$g" "$AUS/$a-$k.csv"
    [ "$rc" -eq 0 ] || zeile "$g" "$p $name" error "" "ended with status $rc, see $AUS/$a.txt"
  done <"$AUS/$a.namen"
}

echo "running the benchmarks (a few minutes) ..." >&2

# ---- start-up
KALVATRON_PROGRAMMPFAD=$PROG "$BAU/bench_Start" >/dev/null 2>&1 || true # warm-up
"$BAU/bench_Start" leer >/dev/null 2>&1 || true
: >"$PROG/a"; : >"$PROG/b"; : >"$PROG/r"
for i in 1 2 3 4 5 6 7 8 9 10; do
  a=$(KALVATRON_PROGRAMMPFAD=$PROG lauf "$BAU/bench_Start")
  b=$(lauf "$BAU/bench_Start" leer)
  echo "$a" >>"$PROG/a"; echo "$b" >>"$PROG/b"
  awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f\n", a / b}' >>"$PROG/r"
done
G="start-up"
zeile "$G" "exec to start window shown: Kalvatron" "$(median <"$PROG/a" | awk '{printf "%.1f", $1 / 1000}')" ms "whole process, median of 10"
zeile "$G" "exec to window shown: bare Qt Widgets window" "$(median <"$PROG/b" | awk '{printf "%.1f", $1 / 1000}')" ms "whole process, median of 10"
zeile "$G" "ratio Kalvatron / bare window" "$(median <"$PROG/r")" x "median of the 10 pair ratios"
KALVATRON_PROGRAMMPFAD=$PROG "$BAU/bench_Start" 2>&1 | grep 'main ->' >"$AUS/start.txt" || true
"$BAU/bench_Start" leer 2>&1 | grep 'main ->' >>"$AUS/start.txt" || true
awk -v G="$G" -v OFS='\t' '/main ->/ { w = $0; sub(/:.*/, "", w); v = $0; sub(/.*shown /, "", v); sub(/ ms.*/, "", v)
  print G, "main() to shown, in-process: " w, v, "ms", "one run" }' "$AUS/start.txt" >>"$TAB"

# ---- the large project's files
gblauf "large project files" grossesprojekt bench_GrossesProjekt --benchmark_min_time=0.5
PROJEKT=$(grep -m1 '^large project:' "$AUS/grossesprojekt.txt" | sed 's/^large project: //' || true)

# ---- opening the large project from the start window
if "$BAU/bench_ProjektOeffnen" >"$AUS/oeffnen.tsv" 2>"$AUS/oeffnen.txt"; then
  awk -v OFS='\t' -F'\t' '{ print "open large project", $1, $2, $3, $4 }' "$AUS/oeffnen.tsv" >>"$TAB"
else
  zeile "open large project" "opening runs" error "" "see $AUS/oeffnen.txt"
fi

# ---- save-all of the large project (the tool bar's button), nothing changed and every file changed
if "$BAU/bench_ProjektOeffnen" --speichern 15 >"$AUS/speichern.tsv" 2>"$AUS/speichern.txt"; then
  awk -v OFS='\t' -F'\t' '{ print "save-all large project", $1, $2, $3, $4 }' "$AUS/speichern.tsv" >>"$TAB"
else
  zeile "save-all large project" "save-all runs" error "" "see $AUS/speichern.txt"
fi

# ---- latencies at the fake ECoS station, the parser, the foundation
gblauf "ECoS latency (loopback)" ecoslatenz bench_EcosLatenz
gblauf "ECoS parser step" ecosparser bench_EcosParser
gblauf "foundation" grundlagen bench_Grundlagen --benchmark_filter='^BM_(NachrichtAnAlle29Fenster|SetKontakt50Elemente|Plan|Datenbank)'
# ---- the longest main-thread stall at the fake ECoS station, the memory of a huge bulk reply and
# of a flood of lines of no known kind
gblauf "ECoS stalls (loopback)" ecosstillstand bench_EcosStillstand
if "$BAU/bench_EcosStillstand" speicher >"$AUS/ecosspeicher.tsv" 2>"$AUS/ecosspeicher.txt"; then
  awk -v OFS='\t' -F'\t' '{ print "ECoS stalls (loopback)", $1, $2, $3, $4 }' "$AUS/ecosspeicher.tsv" >>"$TAB"
else
  zeile "ECoS stalls (loopback)" "2,000,000-line bulk reply, 10 s flood of unknown lines" error "" "see $AUS/ecosspeicher.txt"
fi

# ---- latencies at the fake Central Station 2, its frame decoder
gblauf "Central Station 2" cs2latenz bench_Cs2Latenz

# ---- latencies at the fake Intellibox on a pseudo-terminal
gblauf "Intellibox (pty)" iblatenz bench_IbLatenz

# ---- memory while four long sounds play (SDL's dummy driver, in real time)
if "$BAU/bench_KlangSpeicher" >"$AUS/klang.tsv" 2>"$AUS/klang.txt"; then
  awk -v OFS='\t' -F'\t' '{ print "sound", $1, $2, $3, $4 }' "$AUS/klang.tsv" >>"$TAB"
else
  zeile "sound" "four 10-minute sounds playing" error "" "see $AUS/klang.txt"
fi

# ---- memory of a file padded to the read bound with empty lines (one process per run)
cmake --build "$BAU" --target bench_DateiSpeicher >/dev/null
if "$BAU/bench_DateiSpeicher" >"$AUS/dateispeicher.tsv" 2>"$AUS/dateispeicher.txt"; then
  awk -v OFS='\t' -F'\t' '{ print "file memory", $1, $2, $3, $4 }' "$AUS/dateispeicher.tsv" >>"$TAB"
else
  zeile "file memory" "files padded to 64 MiB" error "" "see $AUS/dateispeicher.txt"
fi

# ---- the table
echo
echo "Kalvatron benchmarks, release build, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')), load $(cut -d' ' -f1-3 /proc/loadavg)"
[ -z "$PROJEKT" ] || echo "large project: $PROJEKT"
echo
awk -F'\t' '
  { g[NR] = $1; f[NR] = $2; v[NR] = $3; u[NR] = $4; n[NR] = $5
    if (length($2) > wf) wf = length($2); if (length($3) > wv) wv = length($3); if (length($4) > wu) wu = length($4) }
  END {
    for (i = 1; i <= NR; i++) {
      if (g[i] != vorher) { if (i > 1) print ""; print "== " g[i]; vorher = g[i] }
      printf "  %-" wf "s  %" wv "s %-" wu "s  %s\n", f[i], v[i], u[i], n[i]
    }
  }' "$TAB"
echo
echo "raw output: $AUS"
