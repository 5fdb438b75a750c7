#!/usr/bin/env bash
# Writes the name field's seed scripts into DIR (fuzz_player_name reads its bytes as steps:
# 0 n: type n % 8 + 1 bytes; 1 n: paste 2n + 1 bytes; 2: tap the field; 3: Backspace;
# 4: Return; 5: Keypad Enter; 6: Escape). Made here rather than kept as files: they are
# mostly control bytes.
# Usage: fuzz/write_name_seeds.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"

# `repeat TEXT N`: TEXT (a printf format) N times.
repeat() { local i; for ((i = 0; i < $2; ++i)); do printf "$1"; done; }

# Tap, type "Ash", Return.
printf '\x02\x00\x02Ash\x04' >"$dir/type_submit"
# Tap, Return on the empty field, tap, Keypad Enter.
printf '\x02\x04\x02\x05' >"$dir/empty_submit"
# Tap, type "Al", three Backspaces past the start, Return.
printf '\x02\x00\x01Al\x03\x03\x03\x04' >"$dir/backspace_to_empty"
# Control characters typed among letters (newline, tab, escape, NEL, DEL), Escape, tap, Return.
printf '\x02\x00\x04a\x0a\x09b\x1b\x00\x03\xc2\x85\x7fc\x06\x02\x04' >"$dir/controls"
# A typed tag and the start of another, Return: shown as typed.
printf '\x02\x00\x05<b>Ann\x00\x06<sprite\x04' >"$dir/tag_typed"
# Tap, a 301-byte paste, Return.
{ printf '\x02\x01\x96'; repeat 'x' 301; printf '\x04'; } >"$dir/long_paste"
# Tap, a paste of 20 three-byte characters and "!", Backspace, Return.
{ printf '\x02\x01\x1e'; repeat '\xe5\x90\x8d\xe5\x89\x8d' 10; printf '!\x03\x04'; } \
  >"$dir/multibyte_limit"
# Tap, "é" and a stray 0xFF typed, a paste of 41 lone continuation bytes, Backspace, Return.
{ printf '\x02\x00\x02\xc3\xa9\xff\x01\x14'; repeat '\x80' 41; printf '\x03\x04'; } \
  >"$dir/invalid_utf8"
