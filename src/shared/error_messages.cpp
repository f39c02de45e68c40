#include "shared/error_messages.h"

#include <iterator>
#include <span>

#include "runtime/basic/numbers.h"

namespace suite::shared {
namespace {

struct Entry {
  int number;
  const char* text;              // nullptr: no text of its own here
  bool with_index_text = false;  // followed by IndexErrorText
};

constexpr Entry kFullTable[] = {
    {5, "Funzione Illegale"},
    {7, "Memoria non Sufficiente"},
    {9, "Memoria non Sufficiente"},
    {14, "Memoria non Sufficiente"},
    {11, "Divisione per Zero"},
    {19, "Errore non Controllabile"},
    {24, "Dispositivo Spento"},
    {25, "Dispositivo non Collegato"},
    {27, "Stampante Spenta o senza Carta"},
    {51, "Errore Interno"},
    {52, "Archivio Mancante"},
    {54, "Archivio Mancante"},
    {53, "Programma non Disponibile"},
    {57, "Errore su Disco"},
    {61, "Disco Pieno"},
    {62, "Maschera Danneggiata"},
    {63, "Probabile Errore su Indici"},
    {64, "NomeFile Errato"},
    {67, "Troppi Archivi su Disco"},
    {68, "Interfaccia non Collegata"},
    {70, "Accesso Impedito ... Attendere"},
    {71, "Disco non Pronto"},
    {72, "Errore Fisico su Disco"},
    {98, "Errore su Indice ", true},
};

// Differences from the full table; a row here wins over the full table.
constexpr Entry kSetupCoChanges[] = {
    {99, "Conto non Trovato su P.d.C."},
};

constexpr Entry kDavuzareChanges[] = {
    {97, "Aliquota Iva non Trovata"},
    {99, "Sottoconto Cli/For non Trovato"},
};

constexpr Entry kClosingChanges[] = {
    // VATCLOSE and VATCOMM
    {24, "Stampante Spenta o senza Carta"},
    {25, "Stampante Spenta o senza Carta"},
    {19, nullptr},
    {51, nullptr},
    {62, nullptr},
    {67, nullptr},
    {97, "Codice Iva Mancante in Tabella"},
    {99, "Conti Iva non Trovati su PdC"},
};

struct ProgramTable {
  Program program;
  std::span<const Entry> changes;
  bool sets_last_error_text;
};

constexpr ProgramTable kPrograms[] = {
    {Program::kSetupCo, kSetupCoChanges, true},
    {Program::kDavuzare, kDavuzareChanges, true},
    {Program::kVatClose, kClosingChanges, true},
    {Program::kVatComm, kClosingChanges, true},
    {Program::kVatFile, {}, false},
    {Program::kRiroruz, {}, true},
    {Program::kZiduzo, {}, true},
    {Program::kArcFix, {}, true},
};

// One row per Program, in the enum's order, so a program is its row.
constexpr bool RowsInProgramOrder() {
  for (size_t i = 0; i < std::size(kPrograms); ++i)
    if (static_cast<size_t>(kPrograms[i].program) != i) return false;
  return std::size(kPrograms) == static_cast<size_t>(Program::kArcFix) + 1;
}
static_assert(RowsInProgramOrder());

const ProgramTable& TableOf(Program program) { return kPrograms[static_cast<size_t>(program)]; }

const Entry* Find(std::span<const Entry> entries, int number) {
  for (const Entry& e : entries)
    if (e.number == number) return &e;
  return nullptr;
}

}  // namespace

std::string ErrorMessage(Program program, int number, std::string_view index_error_text) {
  const Entry* entry = Find(TableOf(program).changes, number);
  if (entry == nullptr) entry = Find(kFullTable, number);
  if (entry == nullptr || entry->text == nullptr) return "Errore N." + basic::IntegerText(number);
  std::string message = entry->text;
  if (entry->with_index_text) message += index_error_text;
  return message;
}

bool SetsLastErrorText(Program program) { return TableOf(program).sets_last_error_text; }

}  // namespace suite::shared
