#!/usr/bin/env bash
# A print of the suite, read from standard input, as a PDF at the path given:
#
#   SUITE_PRINTER='|/path/to/scripts/print-pdf.sh /home/me/stampa.pdf'
#
# The print is code page 437 text with CR LF line ends and a form feed at
# the end of each page, up to 132 columns wide. It is turned into Latin-1
# for enscript (letters such as "è" carry over; the box-drawing characters,
# which Latin-1 lacks, become "?"), laid out one printed page to one A4
# page in 7-point Courier (132 columns, up to about 110 lines), and made
# into a PDF by ghostscript's ps2pdf. The PDF appears only when every step
# has worked: a failure (an output that is a directory or cannot be
# written, a step that fails, the script stopped by a signal) leaves no PDF
# (or the previous one) and no temporary file, says why on standard error
# and ends with a status other than 0, which the program reports as a
# printer error.
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: print-pdf.sh OUT.pdf < print" >&2
  exit 2
fi
out=$1
fail() {
  echo "print-pdf.sh: $*" >&2
  exit 1
}
dir=$(dirname -- "$out")
[ ! -d "$out" ] || fail "$out is a directory"
[ -d "$dir" ] || fail "$dir is not a directory"
if [ -e "$out" ] && [ ! -w "$out" ]; then fail "$out cannot be written"; fi
partial=$(mktemp "$dir/.print-pdf.XXXXXX") || fail "cannot write in $dir"
trap 'rm -f -- "$partial"' EXIT  # bash runs it on SIGTERM and SIGINT too
iconv -f CP437 -t LATIN1//TRANSLIT |
  enscript --quiet --no-header --media=A4 --font=Courier7 --encoding=latin1 \
    --margins=14:14:18:18 --output=- |
  ps2pdf -sPAPERSIZE=a4 - "$partial" || fail "the PDF could not be made"
chmod "$(printf %o $((0666 & ~0$(umask))))" "$partial"  # as a new file would be
# -T: never into a directory that has appeared at $out meanwhile.
mv -f -T -- "$partial" "$out" || fail "$out cannot be written"
trap - EXIT
