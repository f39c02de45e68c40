/*
 * Recomputes in memory the totals that the update pass leaves on the drive, and compares the two.
 * ComputeFloor reads the archives whole, decodes them into vectors, indexes VAT codes and parties
 * by key and journal lines by record number, then walks one year of the journal in date order,
 * adding each posted entry to the progressives, the party groups and the run's figures.
 * CompareWithDrive reads the drive again after a pass and returns one text per difference. Vector
 * positions tie the two together: position k stands for record k + 1 of the same archive in both
 * functions.
 */
#include "floor.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>

#include "ledger/archive_names.h"
#include "ledger/vat_code.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"

namespace suite::bench {
namespace {

using annex::RegisterType;
using basic::Amount;

// A file that cannot be opened gives an empty string, which Records turns into no records, so a
// missing archive counts as an empty one.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host file of an archive of `company` in the drive folder; the year
// digit names the journal archives only.
std::filesystem::path HostFile(const std::filesystem::path& drive, ledger::Archive archive,
                               const std::string& company, char year_digit = ' ') {
  // Only the part after the colon is kept, since `drive` already stands for F. A name without a
  // colon stays whole, because npos + 1 wraps to 0.
  const std::string dos_name = ledger::DataFileName(archive, {"F", company, ""}, year_digit);
  return drive / dos_name.substr(dos_name.find(':') + 1);
}

// The progressives archives the pass updates, in the order of their stems.
constexpr ledger::Archive kProgressives[] = {ledger::Archive::kPurchaseProgressives,
                                             ledger::Archive::kReceiptProgressives,
                                             ledger::Archive::kSalesProgressives};

// The stem is the key of FloorTotals::progressives, for filling it in ComputeFloor and for looking
// it up in CompareWithDrive.
std::string StemOf(ledger::Archive archive) { return std::string(ledger::EntryOf(archive).stem); }

template <class Record>
std::vector<Record> Records(const std::string& bytes) {
  std::vector<Record> out;
  // The division drops an incomplete record at the end: with a length of 100, 250 bytes give 2
  // records.
  const std::size_t n = bytes.size() / Record::kLength;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(
        Record::Decode(std::span<const char>(bytes.data() + i * Record::kLength, Record::kLength)));
  return out;
}

// Where each journal record's lines start in a line file, and how many.
struct LineRun {
  std::int64_t first = 0;  // 0-based record of line 0
  std::int64_t count = 0;
};

// One pass over the line file, reading only the record number at the head of each line. A run is a
// start and a count, so the lines of one journal record must lie together in the file. Lines
// numbered 1, 1, 3 give run 1 = {0, 2}, run 2 = {0, 0} and run 3 = {2, 1}.
std::vector<LineRun> LineRuns(const std::string& bytes, std::size_t length,
                              std::size_t journal_records) {
  // One slot more than there are records, so the 1-based record number is the index; slot 0 stays
  // empty.
  std::vector<LineRun> runs(journal_records + 1);
  const std::size_t n = bytes.size() / length;
  for (std::size_t i = 0; i < n; ++i) {
    const auto j = static_cast<std::size_t>(
        basic::GetSingle(std::span<const char>(bytes.data() + i * length, 4), 0));
    // Lines of record 0 or of a record past the journal's end belong to no entry, and the upper
    // bound also keeps the index inside `runs`.
    if (j == 0 || j > journal_records) continue;
    if (runs[j].count == 0) runs[j].first = static_cast<std::int64_t>(i);
    ++runs[j].count;
  }
  return runs;
}

// Maps an account to its party's position. emplace leaves an existing key alone, so the first of
// several parties with one account wins. The keys are in upper case, and ComputeFloor must look
// accounts up in upper case too.
template <class Record>
std::unordered_map<std::string, std::size_t> AccountMap(const std::vector<Record>& parties) {
  std::unordered_map<std::string, std::size_t> map;
  for (std::size_t i = 0; i < parties.size(); ++i)
    map.emplace(basic::FitText(basic::UpperCase(parties[i].party_account), 10), i);
  return map;
}

// One cleared group per party, so the party's position indexes the groups directly.
void ClearedGroups(std::size_t n, std::vector<ledger::AnnexGroup>& same,
                   std::vector<ledger::AnnexGroup>& other) {
  same.assign(n, ledger::AnnexGroup{});
  other.assign(n, ledger::AnnexGroup{});
}

}  // namespace

FloorTotals ComputeFloor(const std::filesystem::path& drive, const std::string& company,
                         char year_digit, const std::string& yy) {
  using ledger::Archive;
  const auto codes =
      Records<ledger::VatCodeRecord>(ReadWhole(HostFile(drive, Archive::kVatCodes, company)));
  const auto customers =
      Records<ledger::CustomerRecord>(ReadWhole(HostFile(drive, Archive::kCustomers, company)));
  const auto suppliers =
      Records<ledger::SupplierRecord>(ReadWhole(HostFile(drive, Archive::kSuppliers, company)));
  const std::string journal_bytes =
      ReadWhole(HostFile(drive, Archive::kJournal, company, year_digit));
  const auto journal = Records<ledger::JournalEntry>(journal_bytes);
  const std::string vat_bytes = ReadWhole(HostFile(drive, Archive::kVatLines, company, year_digit));
  const std::string account_bytes =
      ReadWhole(HostFile(drive, Archive::kAccountLines, company, year_digit));
  const std::vector<LineRun> vat_runs =
      LineRuns(vat_bytes, ledger::VatLine::kLength, journal.size());
  const std::vector<LineRun> account_runs =
      LineRuns(account_bytes, ledger::AccountLine::kLength, journal.size());

  // As with the accounts, the first record of a repeated VAT code wins. Both this map and the
  // lookup go through VatCodeKey.
  std::unordered_map<std::string, std::size_t> code_of;
  for (std::size_t i = 0; i < codes.size(); ++i)
    code_of.emplace(ledger::VatCodeKey(codes[i].vat_code), i);
  const auto customer_of = AccountMap(customers);
  const auto supplier_of = AccountMap(suppliers);

  FloorTotals t;
  // The progressives run parallel to the VAT codes: the code at position k adds to position k of
  // each archive.
  for (Archive a : kProgressives)
    t.progressives[StemOf(a)].assign(codes.size(), ledger::VatProgressive{});
  const std::string purchases = StemOf(Archive::kPurchaseProgressives);
  const std::string receipts = StemOf(Archive::kReceiptProgressives);
  const std::string sales = StemOf(Archive::kSalesProgressives);
  ClearedGroups(customers.size(), t.customer_same, t.customer_other);
  ClearedGroups(suppliers.size(), t.supplier_same, t.supplier_other);

  std::vector<std::string> keys(journal.size());
  for (std::size_t i = 0; i < journal.size(); ++i)
    keys[i] = basic::DateYymmdd(journal[i].entry_date);
  // Positions are sorted instead of entries, because the position gives the record number that
  // finds the lines. The stable sort keeps entries of one date in record order.
  std::vector<std::size_t> order(journal.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

  // The keys compare as text, year first: "03" gives the range "030101" to "031231", both ends
  // included.
  const std::string start = yy + "0101", end = yy + "1231";
  auto first = std::lower_bound(order.begin(), order.end(), start,
                                [&](std::size_t i, const std::string& k) { return keys[i] < k; });
  for (auto it = first; it != order.end(); ++it) {
    const std::size_t i = *it;
    const std::size_t record = i + 1;
    const ledger::JournalEntry& entry = journal[i];
    // Counted before the end test, so the first entry past the range counts as read: keys 030105,
    // 031231, 040102, 040110 give 3. The benchmark compares this figure with the pass's own, so
    // the order of these two lines matters.
    ++t.entries_read;
    if (keys[i] > end) break;
    const RegisterType type = annex::RegisterTypeOf(entry.RegisterType());
    if (type == RegisterType::kNone || entry.IsCancelled()) continue;
    // `record` is at most journal.size(), so it is a valid index into the runs. An entry beyond
    // the last keyed record, or without account lines, has been read but is not posted.
    if (record > static_cast<std::size_t>(ledger::kMaxKeyedRecord) ||
        account_runs[record].count == 0)
      continue;
    const auto line0 = ledger::AccountLine::Decode(std::span<const char>(
        account_bytes.data() + account_runs[record].first * ledger::AccountLine::kLength,
        ledger::AccountLine::kLength));
    // The first account line alone decides the entry's party; without an account there the entry
    // is not posted, whatever its other lines hold.
    if (!line0.HasAccount()) continue;
    const std::string account = basic::UpperCase(line0.line_account);
    ++t.entries_posted;

    std::optional<std::size_t> party;
    bool consumer = false;
    const bool suppliers_side = type == RegisterType::kPurchases;
    // Other sales get no party: their VAT lines still reach the sales progressives, but no party
    // group.
    if (type != RegisterType::kOtherSales) {
      const auto& map = suppliers_side ? supplier_of : customer_of;
      if (auto f = map.find(account); f != map.end()) party = f->second;
    }
    if (party && !suppliers_side) consumer = customers[*party].IsFinalConsumer();
    // Compares the last two characters of both dates, the year, to choose between the party's two
    // groups.
    const bool same_year =
        basic::RightText(entry.document_date, 2) == basic::RightText(entry.entry_date, 2);
    const bool negative = entry.CountsNegative();
    const std::string& stem = type == RegisterType::kPurchases  ? purchases
                              : type == RegisterType::kReceipts ? receipts
                                                                : sales;
    auto& progressives = t.progressives[stem];

    annex::EntryTotals totals;
    for (std::int64_t n = 0; n < vat_runs[record].count; ++n) {
      const auto line = ledger::VatLine::Decode(std::span<const char>(
          vat_bytes.data() + (vat_runs[record].first + n) * ledger::VatLine::kLength,
          ledger::VatLine::kLength));
      if (!line.HasVatCode()) continue;
      auto c = code_of.find(ledger::VatCodeKey(line.line_vat_code));
      // A line whose code is blank or not in the VAT code archive adds to neither the progressives
      // nor the annex totals.
      if (c == code_of.end()) continue;
      // The sign is turned once, here, for both uses below: a negative entry's line of 100 and 19
      // is added as -100 and -19.
      const Amount taxable = negative ? -line.line_taxable : line.line_taxable;
      const Amount vat = negative ? -line.line_vat : line.line_vat;
      progressives[c->second].prog_taxable += taxable;
      progressives[c->second].prog_vat += vat;
      annex::LineFacts facts;
      facts.type = type;
      facts.has_party = party.has_value();
      facts.final_consumer = consumer;
      facts.annex_kind = codes[c->second].annex_kind;
      facts.taxable = taxable;
      facts.vat = vat;
      // Adds the line to the entry's totals and the run's figures together, so the figures also
      // take in lines of entries without a party.
      annex::AddLine(facts, totals, t.figures);
    }
    // The groups are updated once per entry, after its last line, and not at all when the lines
    // left doc_flag at 0.
    if (!party || totals.doc_flag == 0) continue;
    auto& same = suppliers_side ? t.supplier_same : t.customer_same;
    auto& other = suppliers_side ? t.supplier_other : t.customer_other;
    annex::AddToGroup(totals, same_year, same_year ? same[*party] : other[*party]);
  }
  return t;
}

std::vector<std::string> CompareWithDrive(const FloorTotals& floor,
                                          const std::filesystem::path& drive,
                                          const std::string& company) {
  std::vector<std::string> diffs;
  for (ledger::Archive a : kProgressives) {
    const std::string stem = StemOf(a);
    const std::vector<ledger::VatProgressive>& expected = floor.progressives.at(stem);
    const auto found = Records<ledger::VatProgressive>(ReadWhole(HostFile(drive, a, company)));
    for (std::size_t k = 0; k < expected.size(); ++k) {
      // A record missing from the drive compares as a cleared one, so it differs only where the
      // floor expects an amount.
      const ledger::VatProgressive got = k < found.size() ? found[k] : ledger::VatProgressive{};
      if (got.prog_taxable != expected[k].prog_taxable || got.prog_vat != expected[k].prog_vat)
        diffs.push_back(stem + " record " + std::to_string(k + 1) + ": " +
                        basic::AmountText(got.prog_taxable) + "/" +
                        basic::AmountText(got.prog_vat) + " instead of " +
                        basic::AmountText(expected[k].prog_taxable) + "/" +
                        basic::AmountText(expected[k].prog_vat));
    }
  }
  // Needs at least as many records on the drive as when the floor was computed, since `records` is
  // indexed by the floor's positions.
  auto groups = [&](const char* what, const auto& records, const auto& same, const auto& other) {
    for (std::size_t i = 0; i < same.size(); ++i) {
      ledger::AnnexGroup got_other = records[i].other_year;
      ledger::AnnexGroup want_other = other[i];
      // Taking these two fields from the drive leaves them out of the comparison for the other
      // year's group; the same year's group is compared whole.
      want_other.doc_total = got_other.doc_total;  // not the pass's
      want_other.doc_count = got_other.doc_count;
      if (!(records[i].same_year == same[i]) || !(got_other == want_other))
        diffs.push_back(std::string(what) + " record " + std::to_string(i + 1) + " differs");
    }
  };
  groups("customer",
         Records<ledger::CustomerRecord>(
             ReadWhole(HostFile(drive, ledger::Archive::kCustomers, company))),
         floor.customer_same, floor.customer_other);
  groups("supplier",
         Records<ledger::SupplierRecord>(
             ReadWhole(HostFile(drive, ledger::Archive::kSuppliers, company))),
         floor.supplier_same, floor.supplier_other);

  const auto summary = Records<ledger::AnnexSummary>(
      ReadWhole(HostFile(drive, ledger::Archive::kAnnexSummary, company)));
  const annex::RunFigures& f = floor.figures;
  // The empty test comes first, as the rest reads record 0. The count is cast because the record
  // is compared as a float, and the total is checked as taxable plus VAT.
  if (summary.empty() || summary[0].kind9_count != static_cast<float>(f.kind9_count) ||
      summary[0].kind9_taxable != f.kind9_taxable || summary[0].kind9_vat != f.kind9_vat ||
      summary[0].kind9_total != f.kind9_taxable + f.kind9_vat ||
      summary[0].consumer_taxable != f.consumer_taxable ||
      summary[0].consumer_vat != f.consumer_vat ||
      summary[0].subject_taxable != f.subject_taxable || summary[0].subject_vat != f.subject_vat)
    diffs.push_back("summary record differs");
  return diffs;
}

}  // namespace suite::bench
