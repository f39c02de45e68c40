#include "shared/error_messages.h"

#include "runtime/basic/numbers.h"
#include "runtime/error.h"

namespace suite::shared {
namespace {

// Rows that give just a number and a text keep the defaults and show that text alone.
struct Entry {
  int number;
  const char* text;
  bool with_index_text = false;  // followed by IndexErrorText
  const char* after_index_text = "";
};

// The full table; a program's own variants (program_table.h) win over it.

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
    // The run time raises these too; BASIC's table had no text for them.
    {kOverflow, "Valore Fuori Limiti"},
    {kFileAlreadyOpen, "Archivio Gi\x85 Aperto"},
    {kPathAccessError, "Percorso/Archivio non Accessibile"},
    {kPathNotFound, "Percorso non Trovato"},
    {kWriteProtected, "Disco Protetto in Scrittura"},  // the run time's own number
    // The file named first: "MOV301.DAT Incompleto: Usare ARCFIX" fits the
    // box for any name of eight and three.
    {kIncompleteArchive, "", true, " Incompleto: Usare ARCFIX"},
    {98, "Errore su Indice ", true},
};

const Entry* Find(int number) {
  for (const Entry& e : kFullTable)
    if (e.number == number) return &e;
  return nullptr;
}

const MessageVariant* VariantOf(Program program, int number) {
  for (const MessageVariant& v : TraitsOf(program).messages)
    if (v.number == number) return &v;
  return nullptr;
}

}  // namespace

std::string ErrorMessage(Program program, int number, std::string_view index_error_text) {
  const char* text = nullptr;
  bool with_index_text = false;
  const char* after = "";
  // A variant found here ends the search even if its text is null, so a program can drop a
  // full-table message.
  if (const MessageVariant* variant = VariantOf(program, number)) {
    text = variant->text;
  } else if (const Entry* entry = Find(number)) {
    text = entry->text;
    with_index_text = entry->with_index_text;
    after = entry->after_index_text;
  }
  // Null means no text; the empty text of kIncompleteArchive is not null and goes on to be
  // completed.
  if (text == nullptr) return "Errore N." + basic::IntegerText(number);
  std::string message = text;
  // For 98 and the index text "CLI" this gives "Errore su Indice CLI", with nothing after it.
  if (with_index_text) message += std::string(index_error_text) + after;
  return message;
}

}  // namespace suite::shared
