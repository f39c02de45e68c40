#include "suite/mkcompany/company_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ledger/open_archives.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/cp437.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "shared/help.h"

namespace suite::company {
namespace {

using ledger::Archive;

// A record file from a list of records, each encoded over blanks.
template <class Record, class Encode>
void WriteRecords(const DriveAccess& drive, const std::string& name, int length,
                  const std::vector<Record>& records, Encode encode) {
  SequentialFile file(drive, name);
  std::string buffer;
  for (const Record& r : records) {
    buffer.assign(static_cast<std::size_t>(length), ' ');
    encode(r, buffer);
    file.Append(buffer);
  }
  file.Close();
}

void WriteZeroRecords(const DriveAccess& drive, const std::string& name, int length,
                      std::size_t count) {
  SequentialFile file(drive, name);
  const std::string zero(static_cast<std::size_t>(length), '\0');
  for (std::size_t i = 0; i < count; ++i) file.Append(zero);
  file.Close();
}

// The index of an archive, one key per record in record order, in upper
// case as the programs send keys.
template <class Record, class KeyOf>
void WriteIndex(const DriveAccess& drive, Archive archive, const ledger::ArchiveInputs& in,
                const std::vector<Record>& records, KeyOf key_of) {
  const ledger::ArchiveEntry& how = ledger::EntryOf(archive);
  IndexLoad load(how.key_length);
  for (const Record& r : records) load.Add(basic::UpperCase(key_of(r)));
  load.Write(drive, ledger::IndexName(archive, in), how.channel);
}

// A folder the company needs; one that is there already will do. 75 is
// also the host refusing the folder, which must not pass for it.
void MakeFolder(const DriveAccess& drive, const std::string& dos_name) {
  try {
    dos::MakeDir(drive.drives, dos_name);
  } catch (const RuntimeError& e) {
    if (e.number() != kPathAccessError) throw;
    std::error_code error;
    if (!std::filesystem::is_directory(drive.drives.Resolve(dos_name, false), error)) throw;
  }
}

// A configuration value: code page 437 as UTF-8, "\\" for a backslash and
// "\xNN" for a byte below 32.
std::string ConfigValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 32) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += basic::Cp437ToUtf8(std::string_view(&c, 1));
    }
  }
  return out;
}

// Lines of a text file, each ended by CR LF as DOS wrote them.
std::string TextLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

void WriteTables(const DriveAccess& drive, const Company& c) {
  const ledger::ArchiveInputs in = InputsOf(c);

  WriteRecords(drive, ledger::DataFileName(Archive::kVatCodes, in), ledger::VatCodeRecord::kLength,
               c.vat_codes, [](const ledger::VatCodeRecord& r, std::string& b) { r.Encode(b); });
  WriteIndex(drive, Archive::kVatCodes, in, c.vat_codes,
             [](const ledger::VatCodeRecord& r) { return ledger::VatCodeKey(r.vat_code); });

  std::vector<ledger::BaseAccountRecord> base;
  for (const std::string& v : c.base_accounts) base.push_back({v});
  WriteRecords(drive, ledger::DataFileName(Archive::kBaseAccounts, in),
               ledger::BaseAccountRecord::kLength, base,
               [](const ledger::BaseAccountRecord& r, std::string& b) { r.Encode(b); });

  WriteRecords(drive, ledger::DataFileName(Archive::kCounterEntries, in),
               ledger::CounterEntryRecord::kLength, c.counter_entries,
               [](const ledger::CounterEntryRecord& r, std::string& b) { r.Encode(b); });
  WriteIndex(
      drive, Archive::kCounterEntries, in, c.counter_entries,
      [](const ledger::CounterEntryRecord& r) { return ledger::VatCodeKey(r.counter_type); });

  WriteRecords(drive, drive.Name(ledger::kCurrencyFile), ledger::CurrencyRecord::kLength,
               c.currencies, [](const ledger::CurrencyRecord& r, std::string& b) { r.Encode(b); });
  {
    IndexLoad load(ledger::kVatCodeKeyLength);
    for (const ledger::CurrencyRecord& r : c.currencies)
      load.Add(ledger::VatCodeKey(r.currency_code));
    load.Write(drive, drive.Name(ledger::kCurrencyIndex), ledger::kCurrencyChannel);
  }
  WriteTextFile(drive, drive.Name(ledger::kExchangeSettingsFile), TextLines(c.exchange_settings));
  WriteTextFile(drive, drive.Name(ledger::kPriceListsFile), TextLines(c.price_lists));

  std::vector<ledger::PointerSetting> settings(
      static_cast<std::size_t>(std::max(c.settings_records, 14)));
  settings[ledger::kRegimeCodeRecord - 1].value = c.regime_code;
  settings[ledger::kProRataSettingRecord - 1].value = c.pro_rata_setting;
  WriteRecords(drive, ledger::DataFileName(Archive::kSettings, in), ledger::PointerSetting::kLength,
               settings, [](const ledger::PointerSetting& r, std::string& b) { r.Encode(b); });

  if (c.pro_rata_file) WriteTextFile(drive, ledger::PerActivityFileName(in), *c.pro_rata_file);
  {
    SequentialFile flat(drive, ledger::FlatRateFileName(in));
    if (c.flat_rate_pct) {
      std::string record(4, '\0');
      basic::PutSingle(record, 0, *c.flat_rate_pct);
      flat.Append(record);
    }
    flat.Close();
  }

  WriteRecords(drive, ledger::DataFileName(Archive::kChart, in), ledger::AccountRecord::kLength,
               c.chart, [](const ledger::AccountRecord& r, std::string& b) { r.Encode(b); });
  WriteIndex(drive, Archive::kChart, in, c.chart,
             [](const ledger::AccountRecord& r) { return basic::GetText(r.stored, 0, 10); });

  WriteRecords(drive, ledger::DataFileName(Archive::kCustomers, in),
               ledger::CustomerRecord::kLength, c.customers,
               [](const ledger::CustomerRecord& r, std::string& b) { r.Encode(b); });
  WriteIndex(drive, Archive::kCustomers, in, c.customers,
             [](const ledger::CustomerRecord& r) { return PartyName(r); });
  WriteRecords(drive, ledger::DataFileName(Archive::kSuppliers, in),
               ledger::SupplierRecord::kLength, c.suppliers,
               [](const ledger::SupplierRecord& r, std::string& b) { r.Encode(b); });
  WriteIndex(drive, Archive::kSuppliers, in, c.suppliers,
             [](const ledger::SupplierRecord& r) { return PartyName(r); });

  for (Archive a : {Archive::kPurchaseProgressives, Archive::kSalesProgressives,
                    Archive::kReceiptProgressives, Archive::kOtherProgressives})
    WriteZeroRecords(drive, ledger::DataFileName(a, in), ledger::VatProgressive::kLength,
                     c.vat_codes.size());
  WriteZeroRecords(drive, ledger::DataFileName(Archive::kAnnexSummary, in),
                   ledger::AnnexSummary::kLength, 1);
  WriteZeroRecords(drive, ledger::DataFileName(Archive::kCommunication, in),
                   ledger::EntryOf(Archive::kCommunication).record_length, 0);

  if (!c.telematic_settings.empty()) {
    SequentialFile settings_file(drive, drive.Name(kTelematicSettingsFile));
    for (const TelematicSettings& t : c.telematic_settings) settings_file.Append(t.Encode());
    settings_file.Close();
  }
  if (!c.telematic_dir.empty()) {
    MakeFolder(drive, drive.Name(c.telematic_dir));
  }

  WritePathFileAndLayouts(drive, c);
}

void WriteCompany(const DriveAccess& drive, const Company& c) {
  WriteTables(drive, c);
  const ledger::ArchiveInputs in = InputsOf(c);
  for (const auto& [year, entries] : c.journals)
    WriteJournal(drive, in, YearDigitOf(year), entries);
}

void WritePathFileAndLayouts(const DriveAccess& drive, const Company& c) {
  const std::string template_path = TemplatePath(c);
  WriteTextFile(drive, drive.Name("\\DBGPATH" + std::to_string(c.workstation) + ".SYS"),
                template_path + "\r\n");
  if (c.layouts.empty()) return;

  const std::string dir = template_path.substr(0, template_path.size() - 1);
  MakeFolder(drive, dir);
  std::vector<std::filesystem::path> layouts;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(c.layouts, error)) {
    std::string ext = item.path().extension().string();
    if (!item.is_regular_file()) continue;
    if (basic::UpperCase(ext) == ".TRK" ||
        basic::UpperCase(item.path().filename().string()) == shared::kHelpFileName)
      layouts.push_back(item.path());
  }
  if (error) Raise(kPathNotFound, "layouts folder " + c.layouts.string() + ": " + error.message());
  std::sort(layouts.begin(), layouts.end());
  for (const std::filesystem::path& host : layouts) {
    std::ifstream in(host, std::ios::binary);
    if (!in) Raise(kFileNotFound, "layout " + host.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteTextFile(drive, template_path + basic::UpperCase(host.filename().string()), text);
  }
}

std::string MenuConfigText(const Company& c, const CompanyIdentity& id) {
  const std::string year = std::to_string(c.year);
  std::string text;
  text += "# Menu configuration for company " + c.company_code + ", written by mkcompany.\n";
  text += "# The drive is mapped with SUITE_DRIVE_" + std::string(1, c.drive) + ".\n";
  text += "[suite]\n";
  text += "WorkDate=12-31-" + year + "\n";
  text += "WorkstationNo=" + std::to_string(c.workstation) + "\n";
  text += "[company " + c.company_code + "]\n";
  text += "DataDrive=" + std::string(1, c.drive) + "\n";
  text += "CompanyData(1)=" + ConfigValue(c.company_code) + "\n";
  text += "CompanyData(2)=" + ConfigValue(id.name) + "\n";
  text += "CompanyData(4)=N\n";
  text += "CompanyData(13)=" + ConfigValue(id.fiscal_code) + "\n";
  text += "CompanyData(14)=" + ConfigValue(id.vat_number) + "\n";
  text += "CompanyData(15)=" + ConfigValue(id.activity_code) + "\n";
  return text;
}

}  // namespace suite::company
