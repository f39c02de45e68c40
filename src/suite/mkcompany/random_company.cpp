#include "suite/mkcompany/random_company.h"

#include <algorithm>

#include "suite/mkcompany/prng.h"
#include "suite/mkcompany/random_journal.h"
#include "suite/mkcompany/random_parties.h"

namespace suite::company {
namespace {

// Separate streams, so that a change in one part (more customers) does not
// change the draws of another.
enum Stream : std::uint64_t { kParties = 1, kIdentity, kPrevious, kWorking, kNext };

Prng StreamOf(const GeneratorOptions& o, Stream s) { return Prng(o.seed * 0x100000001B3ULL + s); }

int PartyCount(int given, std::int64_t entries, std::int64_t per_party, int least) {
  if (given > 0) return std::min(given, kMaxPartiesPerKind);
  return static_cast<int>(std::clamp<std::int64_t>(entries / per_party, least, 3000));
}

}  // namespace

Company RandomTables(const GeneratorOptions& o) {
  Company c = BaseCompany(o.company_code, o.year);
  c.drive = o.drive;
  c.workstation = o.workstation;
  c.layouts = o.layouts;
  c.regime_code = o.regime_code;
  c.pro_rata_setting = o.pro_rata_setting;
  c.pro_rata_file = "100,80,60,100,100,100,100,100,100\r\n";
  c.flat_rate_pct = 50.0f;
  c.telematic_settings = {DemoTelematicSettings(o.drive, o.year)};
  c.telematic_dir = "\\IVC";

  Prng rng = StreamOf(o, kParties);
  c.customers = RandomCustomers(rng, PartyCount(o.customers, o.entries, 10, 30));
  c.suppliers = RandomSuppliers(rng, PartyCount(o.suppliers, o.entries, 25, 15));
  for (const auto& p : c.customers) c.chart.push_back(ChartAccountOf(p));
  for (const auto& p : c.suppliers) c.chart.push_back(ChartAccountOf(p));
  return c;
}

GeneratedCompany WriteRandomCompany(const DriveAccess& drive, const GeneratorOptions& o) {
  GeneratedCompany g;
  g.tables = RandomTables(o);
  Prng id = StreamOf(o, kIdentity);
  g.identity.vat_number = RandomVatNumber(id);
  g.identity.fiscal_code = g.identity.vat_number;
  WriteTables(drive, g.tables);

  const JournalSources sources = SourcesOf(g.tables);
  const ledger::ArchiveInputs in = InputsOf(g.tables);
  const std::int64_t edge_limit = ledger::kMaxKeyedRecord;
  const JournalPeriod periods[] = {
      {o.year - 1, 10, 12, std::min(std::max<std::int64_t>(o.entries / 4, 20), edge_limit)},
      {o.year, 1, 12, o.entries},
      {o.year + 1, 1, 1, std::min(std::max<std::int64_t>(o.entries / 12, 10), edge_limit)},
  };
  const Stream streams[] = {kPrevious, kWorking, kNext};
  for (int i = 0; i < 3; ++i) {
    Prng rng = StreamOf(o, streams[i]);
    JournalWriter writer(drive, in, YearDigitOf(periods[i].year));
    const std::int64_t unlined = RandomJournal(periods[i], sources, rng, writer);
    writer.Finish();
    if (periods[i].year == o.year) g.unlined_entries = unlined;
    g.journals[periods[i].year] = writer.Counts();
  }
  return g;
}

}  // namespace suite::company
