#!/usr/bin/env bash
# Builds the suite and starts it on a demo company.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
if [ ! -x build/release/bin/riroruz ]; then
  echo "The menu program is not built yet: the tools are in build/release/bin."
  exit 0
fi

# The demo lives in demo/ (ignored by git): drive F holds the company's
# data, menu.conf tells the menu about the company.
demo="$PWD/demo"
mkdir -p "$demo/F"
if [ ! -f "$demo/menu.conf" ]; then
  cat > "$demo/menu.conf" <<'CONF'
# Menu configuration of the demo (see README.md, "Menu configuration").
[suite]
WorkDate=12-31-2003
WorkstationNo=1

[company 01]
DataDrive=F
CompanyData(1)=1
CompanyData(2)=DEMO S.R.L.
CompanyData(4)=N
# Items 13 to 15 go into the telematic data record: codes that pass the
# check digit and name a tax office the authority issues, so the demo's
# telematic file passes `vatfile --check`.
CompanyData(13)=01234560017
CompanyData(14)=01234560017
CompanyData(15)=51470
CONF
fi

# --- company writer hook ---------------------------------------------------
# An empty drive is filled with a demo company by mkcompany, once it exists.
if [ -z "$(ls -A "$demo/F")" ] && [ -x build/release/bin/mkcompany ]; then
  build/release/bin/mkcompany --drive "$demo/F" --company 01 --year 2003
fi
# ---------------------------------------------------------------------------

unset SUITE_KEYS SUITE_NO_CHAIN SUITE_SCREEN_DIR
export SUITE_DRIVE_F="$demo/F"
export SUITE_MENU_CONFIG="$demo/menu.conf"
export SUITE_BLOCK="$demo/block.txt"
export SUITE_PRINTER="${SUITE_PRINTER:-$demo/printer.txt}"
rm -f "$SUITE_BLOCK"  # every demo session starts with a fresh block
exec build/release/bin/riroruz
