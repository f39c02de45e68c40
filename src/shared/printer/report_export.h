// Reports to a spreadsheet: a CSV copy of a print, beside it, in the host
// folder SUITE_EXPORT names (rt.export_folder; "" when unset or empty: no
// copy).
//
// - The text is RFC 4180: UTF-8 (fields are code page 437 and converted),
//   every record ended by CR LF, a field quoted when it holds a comma, a
//   double quote, CR or LF (the quote doubled inside), or begins or ends
//   with a blank (so a spreadsheet keeps it); others as they are.
// - Amounts (CsvAmount) have a decimal point, no thousands separator and
//   as many decimals as the value needs (none for whole amounts, at most
//   four): "1234", "-0.5", "19.25".
// - The file is `<report>_<company>_<year>.csv` (ExportFileName). It is
//   written whole to `<name>.tmp` and renamed over the name, so a failed
//   export leaves an earlier copy as it was. These names are never DOS
//   names, so even in a drive's folder an export cannot touch an archive.
// - ExportReport runs the write under the error trap: a folder that cannot
//   be written is the error box (76 for a folder that is not there, the
//   host error's number otherwise), Enter tries again, Esc gives up the
//   copy only. The print is the caller's and goes on either way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/basic/amount.h"
#include "runtime/core/runtime.h"

namespace suite::shared {

using CsvRow = std::vector<std::string>;  // code page 437 fields

std::string CsvText(const std::vector<CsvRow>& rows);
std::string CsvAmount(basic::Amount amount);

// `report` as it is, the company code and the year of WorkDate (its last
// four characters) with anything but letters and digits as "_", so no
// value of the block can reach outside the folder.
std::string ExportFileName(std::string_view report, std::string_view company_code,
                           std::string_view work_date);

// False when there is no export folder or the copy was given up.
bool ExportReport(core::Runtime& rt, std::string_view file_name, const std::vector<CsvRow>& rows);

}  // namespace suite::shared
