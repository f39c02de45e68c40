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
# has worked: a failure leaves no PDF (or the previous one) and ends with a
# status other than 0, which the program reports as a printer error.
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: print-pdf.sh OUT.pdf < print" >&2
  exit 2
fi
out=$1
partial=$(mktemp "$(dirname -- "$out")/.print-pdf.XXXXXX")
trap 'rm -f -- "$partial"' EXIT
iconv -f CP437 -t LATIN1//TRANSLIT |
  enscript --quiet --no-header --media=A4 --font=Courier7 --encoding=latin1 \
    --margins=14:14:18:18 --output=- |
  ps2pdf -sPAPERSIZE=a4 - "$partial"
chmod "$(printf %o $((0666 & ~0$(umask))))" "$partial"  # as a new file would be
mv -f -- "$partial" "$out"
trap - EXIT
