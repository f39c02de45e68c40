// The typed records of the accounting archives, in one include.
#pragma once

#include "ledger/chart.h"         // AccountRecord
#include "ledger/journal.h"       // JournalEntry
#include "ledger/lines.h"         // VatLine, AccountLine, LineKey
#include "ledger/parties.h"       // CustomerRecord, SupplierRecord, AnnexGroup
#include "ledger/pointer_file.h"  // PointerSetting
#include "ledger/totals.h"        // VatProgressive, AnnexSummary
