#!/usr/bin/env bash
# Draws Vorlix's own pictures with ImageMagick (shapes and DejaVu text only,
# nothing taken from elsewhere) and writes them beside this script:
#   splash_en.png, splash_de.png   the splash screen shown while the program
#                                  starts (400 x 240)
#   header_en.png, header_de.png   the header of the information dialog
#                                  (730 x 64, the dialog's client width)
# The PNG files are committed; run this script again only to change them.
set -euo pipefail
cd "$(dirname "$0")"

BLUE_DARK='#1d3b6e'
BLUE_LIGHT='#4f86c6'
ORANGE='#ff6231'

# Rounded syllable tiles: "x,y,text" each, drawn on the picture $1.
tiles() {
  local out="$1" size="$2"
  shift 2
  local args=()
  for t in "$@"; do
    IFS=, read -r x y text <<< "$t"
    local w=$((size * 2 + 14)) h=$((size + 14))
    args+=(-fill 'rgba(255,255,255,0.18)' -stroke 'rgba(255,255,255,0.55)' -strokewidth 1
           -draw "roundrectangle $x,$y $((x + w)),$((y + h)) 7,7"
           -stroke none -fill white -font DejaVu-Sans-Bold -pointsize "$size" -gravity northwest
           -annotate "+$((x + 8))+$((y + 5))" "$text")
  done
  convert "$out" "${args[@]}" "$out"
}

splash() {
  local out="$1" subtitle="$2"
  convert -size 400x240 "gradient:$BLUE_LIGHT-$BLUE_DARK" \
    -fill "$ORANGE" -draw "rectangle 0,200 400,206" \
    -fill white -font DejaVu-Sans-Bold -pointsize 60 -gravity north -annotate +0+62 'Vorlix' \
    -font DejaVu-Sans -pointsize 17 -annotate +0+142 "$subtitle" \
    -fill none -stroke "$BLUE_DARK" -strokewidth 2 -draw 'rectangle 0,0 399,239' \
    "$out"
  tiles "$out" 16 "22,18,ka" "92,26,ro" "300,18,mi" "338,52,lu" "24,172,se" "334,168,na"
}

header() {
  local out="$1" subtitle="$2"
  convert -size 64x730 "gradient:$BLUE_LIGHT-$BLUE_DARK" -rotate 90 \
    -fill "$ORANGE" -draw 'rectangle 0,60 730,64' \
    -fill white -font DejaVu-Sans-Bold -pointsize 34 -gravity west -annotate +20-2 'Vorlix' \
    -font DejaVu-Sans -pointsize 15 -gravity east -annotate +20-2 "$subtitle" \
    "$out"
  tiles "$out" 12 "170,18,ka" "214,28,ro" "258,14,mi"
}

splash splash_en.png 'Create words, count letters'
splash splash_de.png 'Wörter erschaffen, Buchstaben zählen'
header header_en.png 'Word creator and letter counter'
header header_de.png 'Wortgenerator und Buchstabenzähler'
# Small files: no colour profile, no time stamps.
for f in splash_en.png splash_de.png header_en.png header_de.png; do
  convert "$f" -strip -depth 8 -define png:exclude-chunks=date,time "$f"
done
