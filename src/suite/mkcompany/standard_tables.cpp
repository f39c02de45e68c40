/*
 * Holds the fixed tables of the demo company and hands them out in table order, as vectors the
 * caller owns; GeneralAccounts alone lends a view of its constant array. Order matters where a
 * record is found by its position, as with the base accounts. The tables also depend on each
 * other: the counter-entries and the journal's posting accounts name accounts that GeneralAccounts
 * lists, so a code must change everywhere at once.
 */
#include "suite/mkcompany/standard_tables.h"

#include <array>
#include <utility>

namespace suite::company {
namespace {

// One VAT code before it becomes a ledger record. The rate and the non-deductible share are
// percentages; regime and kind are characters, not numbers.
struct CodeRow {
  std::string_view code;
  float rate;
  float non_deductible;
  std::string_view description;
  char regime;
  char kind;
};

// Codes are two characters wide, hence the blank in "4 ". The third column is a share of the VAT:
// "I5" on 100.00 taxable gives 20.00 VAT, of which 50%, or 10.00, is not deductible.
constexpr std::array<CodeRow, 20> kCodes = {{
    {"20", 20, 0, "ALIQUOTA ORDINARIA 20%", ' ', '1'},
    {"10", 10, 0, "ALIQUOTA RIDOTTA 10%", ' ', '1'},
    {"4 ", 4, 0, "ALIQUOTA MINIMA 4%", ' ', '1'},
    {"E1", 0, 0, "ESENTE ART.10", ' ', '2'},
    {"N8", 0, 0, "NON IMPONIBILE ART.8", ' ', '3'},
    {"X1", 0, 0, "ESCLUSO ART.15", ' ', '0'},
    {"C4", 0, 0, "CESSIONI INTRACOM. ART.41", ' ', '4'},
    {"A4", 20, 0, "ACQUISTI INTRACOM. 20%", 'I', '4'},
    {"OR", 20, 0, "ORO E ARGENTO ART.17", ' ', '5'},
    {"RT", 20, 0, "ROTTAMI ART.74 C.7", ' ', '6'},
    {"VS", 20, 0, "CORRISPETTIVI DA VENTILARE", 'S', '1'},
    {"P2", 20, 0, "ACQUISTI PRO-RATA 20%", 'P', '1'},
    {"DC", 20, 0, "DECALAGE 20%", 'C', '1'},
    {"D2", 20, 0, "ESIGIBILITA' DIFFERITA 20%", 'D', '1'},
    {"T2", 20, 0, "TRASPORTI ART.74 20%", 'T', '1'},
    {"I5", 20, 50, "AUTOVETTURE IVA IND. 50%", ' ', '1'},
    {"IN", 20, 100, "IVA INDETRAIBILE 100%", ' ', '1'},
    {"R1", 10, 100, "RAPPRESENTANZA IND. 10%", ' ', '1'},
    {"F9", 0, 0, "FUORI CAMPO ART.7", ' ', '9'},
    {"EP", 0, 0, "ESENTE ART.10 PRO-RATA", 'P', '2'},
}};

// Records 1-60; empty texts are blank records.
constexpr std::array<std::string_view, 60> kBaseAccounts = {
    // 1-20: first table, column 1 ("Conto Iniziale")
    "12010001", "40010001", "47050001", "46010001", "46010002", "46010003", "46010004", "91010001",
    "92010001", "92010002", "28010001", "28010002", "18010001", "18020001", "08010001", "60020002",
    "60020003", "76010001", "66010001", "46020001",
    // 21-40: column 2 ("Conto Finale", or the row's note)
    "12019999", "40019999", "47059999", "78010002", "46010005", "FD", "", "", "78010009", "RE", "",
    "", "", "18029999", "08099999", "", "", "76010002", "66010002", "RA",
    // 41-50: second table, "Codice Conto"
    "24010001", "42010001", "24020001", "42020001", "12050001", "40050001", "12060001", "40060001",
    "20010001", "72050001",
    // 51-60: "Codice Iva (Semplificate)"
    "20", "20", "20", "20", "20", "20", "20", "20", "", ""};

// Pairs a two-letter type with its revenue or cost account. Every account named here is also a row
// of kGeneral and must stay one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kCounters = {{
    {"VM", "60010001"},
    {"VS", "60030001"},
    {"CO", "60020001"},
    {"AM", "70010001"},
    {"SP", "72010001"},
    {"TR", "72020001"},
    {"CA", "72030001"},
    {"AF", "72040001"},
}};

// Sorted by account code. The kind follows the leading digits: below 60 it is 'P', from 60 up 'E'.
// The size is fixed: a row too many does not compile, while a row too few leaves a blank account
// at the end.
constexpr std::array<GeneralAccount, 40> kGeneral = {{
    {"08010001", "IMPIANTI E MACCHINARI", 'P'},
    {"08099999", "ALTRI BENI AMMORTIZZABILI", 'P'},
    {"12050001", "FATTURE DA EMETTERE", 'P'},
    {"12060001", "NOTE DI CREDITO DA EMETTERE", 'P'},
    {"18010001", "CASSA CONTANTI", 'P'},
    {"18020001", "BANCA C/C", 'P'},
    {"18029999", "BANCA C/ANTICIPI", 'P'},
    {"20010001", "RIMANENZE INIZIALI", 'P'},
    {"24010001", "RATEI ATTIVI", 'P'},
    {"24020001", "RISCONTI ATTIVI", 'P'},
    {"28010001", "UTILE D'ESERCIZIO", 'P'},
    {"28010002", "PERDITA D'ESERCIZIO", 'P'},
    {"40050001", "FATTURE DA RICEVERE", 'P'},
    {"40060001", "NOTE DI CREDITO DA RICEVERE", 'P'},
    {"42010001", "RATEI PASSIVI", 'P'},
    {"42020001", "RISCONTI PASSIVI", 'P'},
    {"46010001", "ERARIO C/IVA", 'P'},
    {"46010002", "IVA C/ACQUISTI", 'P'},
    {"46010003", "IVA C/VENDITE", 'P'},
    {"46010004", "IVA C/CORRISPETTIVI", 'P'},
    {"46010005", "IVA ACQUISTI CEE", 'P'},
    {"46020001", "ERARIO C/RITENUTE", 'P'},
    {"47050001", "ENASARCO C/CONTRIBUTI", 'P'},
    {"47059999", "ENASARCO C/FIRR", 'P'},
    {"60010001", "MERCI C/VENDITE", 'E'},
    {"60020001", "CORRISPETTIVI", 'E'},
    {"60020002", "CORRISPETTIVI DA VENTILARE", 'E'},
    {"60020003", "CORRISPETTIVI VENTILATI", 'E'},
    {"60030001", "PRESTAZIONI DI SERVIZI", 'E'},
    {"66010001", "ABBUONI ATTIVI", 'E'},
    {"66010002", "DIFFERENZE CAMBI ATTIVE", 'E'},
    {"70010001", "MERCI C/ACQUISTI", 'E'},
    {"72010001", "SPESE GENERALI", 'E'},
    {"72020001", "SPESE DI TRASPORTO", 'E'},
    {"72030001", "CARBURANTI E LUBRIFICANTI", 'E'},
    {"72040001", "CONSULENZE E ONORARI", 'E'},
    {"76010001", "ABBUONI PASSIVI", 'E'},
    {"76010002", "DIFFERENZE CAMBI PASSIVE", 'E'},
    {"78010002", "INTERESSI SU IVA TRIMESTRALE", 'E'},
    {"78010009", "DIFFERENZE DI ARROTONDAMENTO", 'E'},
}};

}  // namespace

std::vector<ledger::VatCodeRecord> StandardVatCodes() {
  std::vector<ledger::VatCodeRecord> out;
  for (const CodeRow& row : kCodes) {
    ledger::VatCodeRecord r;
    r.vat_code = std::string(row.code);
    r.vat_rate = row.rate;
    r.non_deductible_pct = row.non_deductible;
    r.vat_description = std::string(row.description);
    r.special_regime = row.regime;
    r.annex_kind = row.kind;
    out.push_back(r);
  }
  return out;
}

// The position is the record number less one: record 26, "FD", sits at index 25. Blank entries
// must therefore stay, as dropping one would renumber all that follow. The ends of an account
// range lie 20 records apart: record 1 is 12010001, record 21 is 12019999.
std::vector<std::string> StandardBaseAccounts() {
  return std::vector<std::string>(kBaseAccounts.begin(), kBaseAccounts.end());
}

std::vector<ledger::CounterEntryRecord> StandardCounterEntries() {
  std::vector<ledger::CounterEntryRecord> out;
  for (const auto& [type, account] : kCounters)
    out.push_back({std::string(type), std::string(account)});
  return out;
}

std::vector<ledger::CurrencyRecord> StandardCurrencies() {
  // Each rate is the worth of one unit in euro. The lira's is 1 / 1936.27 = 0.000516457, so 10 000
  // lire make about 5.16 euro; it must agree with the 1936.27 of the exchange settings.
  return {
      {"EU", 1.0f, "EURO", '.', ',', '2', '1'},
      {"LI", 0.000516457f, "LIRE ITALIANE", '.', ',', '0', '1'},
      {"US", 0.885f, "DOLLARO USA", ',', '.', '2', '2'},
      {"LS", 1.445f, "STERLINA INGL.", ',', '.', '2', '2'},
      {"FS", 0.645f, "FRANCO SVIZZERO", '\'', '.', '2', '3'},
  };
}

// The euro's rate is one character and keeps the blank the editor gives it.
std::vector<std::string> StandardExchangeSettings() {
  return {"1936.27", "1", "0", "1 ", ".01", "2"};
}

std::vector<std::string> StandardPriceLists() {
  // Three lines make one price list, its currency first and its name last. List n starts at index
  // 3 * (n - 1), so list 4 starts at 9 with "US". The blank triples hold the places of lists 5 and
  // 6.
  return {"EU", "2", "LISTINO BASE",
          "EU", "2", "RIVENDITORI",
          "EU", "2", "INGROSSO",
          "US", "2", "EXPORT USA",
          "",   "",  "",
          "",   "",  ""};
}

std::span<const GeneralAccount> GeneralAccounts() { return kGeneral; }

}  // namespace suite::company
