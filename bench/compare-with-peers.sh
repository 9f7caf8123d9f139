#!/usr/bin/env bash
# Times each plug-in of this build tree and its nearest peer from Debian
# through the same offline host, in one run, on the same signal: 48 kHz
# stereo, a 220 Hz tone at -6 dBFS, default settings, the transport playing at
# 120 bpm, at 64- and 512-sample blocks. Installs the peers' packages when
# they are missing and builds the host and the LV2 bundles when they are not
# built yet. Prints one table; ratio is the peer's CPU time over ours, so
# above 1 means ours is cheaper.
#
# Environment: TARNWELL_BUILD_DIR (default build), ROUNDS (default 5: the
# median of that many alternating rounds of ours and the peer), RUNS (timed
# passes per round, default 7), SECONDS_OF_AUDIO (per pass, default 2).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="${TARNWELL_BUILD_DIR:-$top/build}"
rounds="${ROUNDS:-5}"
runs="${RUNS:-7}"
samples=$(( 48000 * ${SECONDS_OF_AUDIO:-2} ))

# target | name shown | peer's package | peer's bundle | peer's plug-in URI | peer's name shown
pairs=(
    "HalvennaAnalogChorus|Halvenna Analog Chorus|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/MultiChorus|Calf Multi Chorus"
    "OrmelindFormantFilter|Ormelind Formant Filter|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/Filter|Calf Filter"
    "WavorelPitchVibratoEffect|Wavorel Pitch Vibrato Effect|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/Flanger|Calf Flanger"
    "ZorbixSampleRateDegrader|Zorbix Sample Rate Degrader|mda-lv2|/usr/lib/lv2/mda.lv2|http://drobilla.net/plugins/mda/Degrade|mda Degrade"
    "BrisvaneAirEnhancer|Brisvane Air Enhancer|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/Exciter|Calf Exciter"
    "RumblethSaturation|Rumbleth Saturation|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/Saturator|Calf Saturator"
    "GrainwickBitcrusher|Grainwick Bitcrusher|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/Crusher|Calf Crusher"
    "Tambrill|Tambrill|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/Pulsator|Calf Pulsator"
    "QuilletSidechainEffect|Quillet Sidechain Effect|calf-plugins|/usr/lib/lv2/calf.lv2|http://calf.sourceforge.net/plugins/Pulsator|Calf Pulsator"
    "CantrevoAutoPitch|Cantrevo Auto Pitch|x42-plugins|/usr/lib/lv2/fat1.lv2|http://gareus.org/oss/lv2/fat1|x42 fat1"
)

# The peers' packages.
missing=()
for package in calf-plugins mda-lv2 x42-plugins; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} > 0)); then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

bundle_of() {
    echo "$build/plugins/$1/$1_artefacts/Release/LV2/$1.lv2"
}

# The host and our LV2 bundles, built only when missing.
host="$build/tools/OfflineHost/OfflineHost"
targets=()
[[ -x "$host" ]] || targets+=(OfflineHost)
for pair in "${pairs[@]}"; do
    IFS='|' read -r target _ <<<"$pair"
    [[ -d "$(bundle_of "$target")" ]] || targets+=("${target}_LV2")
done

if ((${#targets[@]} > 0)); then
    "$top/scripts/install-packages.sh"
    [[ -f "$build/build.ninja" ]] || cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
fi

# Our bundles are hosted from the build tree; an empty HOME keeps lilv from
# taking the copies installed in ~/.lv2 instead.
empty_home=$(mktemp -d)
trap 'rm -rf "$empty_home"' EXIT

common=(--signal sine:220:0.5011872 --rate 48000 --tempo 120 --playing
        --samples "$samples" --time "$runs")

# Prints the realtime factor of one timing run.
realtime_factor() {
    local output
    if ! output=$("$@" 2>&1); then
        echo "failed: $*" >&2
        echo "$output" >&2
        return 1
    fi
    awk '$1 == "timing" { for (i = 2; i < NF; ++i) if ($i == "realtime_factor") print $(i + 1) }' <<<"$output"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-30s %-18s %6s %14s %14s %7s\n' "plug-in" "peer" "block" "ours (x RT)" "peer (x RT)" "ratio"

for block in 64 512; do
    for pair in "${pairs[@]}"; do
        IFS='|' read -r target name _ peer_bundle peer_uri peer_name <<<"$pair"
        ours=()
        theirs=()

        for ((round = 0; round < rounds; ++round)); do
            ours+=("$(HOME="$empty_home" realtime_factor "$host" "$(bundle_of "$target")" "${common[@]}" --block "$block")")
            theirs+=("$(realtime_factor "$host" "$peer_bundle" --plugin "$peer_uri" "${common[@]}" --block "$block")")
        done

        our_factor=$(printf '%s\n' "${ours[@]}" | median)
        peer_factor=$(printf '%s\n' "${theirs[@]}" | median)
        ratio=$(awk -v a="$our_factor" -v b="$peer_factor" 'BEGIN { printf "%.2f", a / b }')
        printf '%-30s %-18s %6d %14.1f %14.1f %7s\n' "$name" "$peer_name" "$block" "$our_factor" "$peer_factor" "$ratio"
    done
done
