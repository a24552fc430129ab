# Sourced by the end-to-end scripts of the designer's window: reading the pixels of their
# screenshots (in $work).
# pixel SHOT X Y: the screenshot's pixel as "r,g,b".
pixel() {
  convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1,\2,\3/' | awk -F, '{printf "%d,%d,%d", $1, $2, $3}'
}
# near A B TOLERANCE: each channel of the two colours within TOLERANCE.
near() {
  local a b; IFS=, read -r -a a <<<"$1"; IFS=, read -r -a b <<<"$2"
  for i in 0 1 2; do d=$((a[i] - b[i])); [ ${d#-} -le "$3" ] || return 1; done
}
