/*
 * Checks the wording ErrorMessage gives for a program and an error number against a common table,
 * kFull, over which Expected lays the exceptions in kDifferences. Other tests sweep wider ranges
 * for rules instead of wording: run-time numbers have a text, host errors map onto those numbers,
 * and messages fit the box. Some expectations come from TraitsOf, which ties the message function
 * to the program traits.
 */
#include "shared/error_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/dos/host_error.h"
#include "runtime/error.h"
#include "shared/error_trap.h"

namespace suite::shared {
namespace {

// The sweeps over programs loop over this list, so a program missing here is skipped without any
// failure.
constexpr Program kAll[] = {Program::kSetupCo, Program::kDavuzare, Program::kVatClose,
                            Program::kVatComm, Program::kVatFile,  Program::kRiroruz,
                            Program::kZiduzo,  Program::kArcFix};

// The full table, as every program without a difference of its own shows it.
struct Row {
  int number;
  const char* message;
};
// The number form keeps a place for the sign: 0 gives "Errore N. 0" and -1 gives "Errore N.-1". 98
// has no row because its message takes in an index name; it has its own test.
constexpr Row kFull[] = {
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
    {6, "Valore Fuori Limiti"},
    {55, "Archivio Gi\x85 Aperto"},
    {75, "Percorso/Archivio non Accessibile"},
    {76, "Percorso non Trovato"},
    {77, "Disco Protetto in Scrittura"},
    {97, "Errore N. 97"},
    {99, "Errore N. 99"},
    {0, "Errore N. 0"},
    {20, "Errore N. 20"},
    {-1, "Errore N.-1"},
    {32767, "Errore N. 32767"},
};

struct Difference {
  Program program;
  int number;
  const char* message;
};
// A row has effect only if its number also stands in kFull, since the comparison walks kFull and
// looks here for a replacement.
constexpr Difference kDifferences[] = {
    {Program::kSetupCo, 99, "Conto non Trovato su P.d.C."},
    {Program::kDavuzare, 97, "Aliquota Iva non Trovata"},
    {Program::kDavuzare, 99, "Sottoconto Cli/For non Trovato"},
    {Program::kVatClose, 24, "Stampante Spenta o senza Carta"},
    {Program::kVatClose, 25, "Stampante Spenta o senza Carta"},
    {Program::kVatClose, 19, "Errore N. 19"},
    {Program::kVatClose, 51, "Errore N. 51"},
    {Program::kVatClose, 62, "Errore N. 62"},
    {Program::kVatClose, 67, "Errore N. 67"},
    {Program::kVatClose, 97, "Codice Iva Mancante in Tabella"},
    {Program::kVatClose, 99, "Conti Iva non Trovati su PdC"},
    {Program::kVatComm, 24, "Stampante Spenta o senza Carta"},
    {Program::kVatComm, 25, "Stampante Spenta o senza Carta"},
    {Program::kVatComm, 19, "Errore N. 19"},
    {Program::kVatComm, 51, "Errore N. 51"},
    {Program::kVatComm, 62, "Errore N. 62"},
    {Program::kVatComm, 67, "Errore N. 67"},
    {Program::kVatComm, 97, "Codice Iva Mancante in Tabella"},
    {Program::kVatComm, 99, "Conti Iva non Trovati su PdC"},
};

// The first row matching both program and number wins. For 24, kVatClose gets "Stampante Spenta o
// senza Carta", while kVatFile keeps the text passed in as full.
const char* Expected(Program program, int number, const char* full) {
  for (const Difference& d : kDifferences)
    if (d.program == program && d.number == number) return d.message;
  return full;
}

TEST(ErrorMessages, EveryProgramShowsTheFullTableOrItsOwnDifference) {
  // None of these numbers takes the third argument into its text, so a message that did would show
  // "IGNORED" and fail.
  for (Program program : kAll)
    for (const Row& row : kFull)
      EXPECT_EQ(ErrorMessage(program, row.number, "IGNORED"),
                Expected(program, row.number, row.message))
          << "program " << static_cast<int>(program) << " error " << row.number;
}

TEST(ErrorMessages, DifferencesStayInTheirOwnProgram) {
  struct Case {
    Program program;
    int number;
    const char* message;
  };
  // These texts are spelled out without Expected, so a mistake in that lookup cannot hide here.
  const Case cases[] = {
      {Program::kVatFile, 24, "Dispositivo Spento"},
      {Program::kVatClose, 24, "Stampante Spenta o senza Carta"},
      {Program::kVatComm, 19, "Errore N. 19"},
      {Program::kSetupCo, 19, "Errore non Controllabile"},
      {Program::kSetupCo, 97, "Errore N. 97"},
      {Program::kDavuzare, 24, "Dispositivo Spento"},
      {Program::kVatFile, 99, "Errore N. 99"},
      {Program::kRiroruz, 99, "Errore N. 99"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorMessage(c.program, c.number, ""), c.message) << c.number;
}

// The prefix ends before the sign's place, so it matches "Errore N. 97" and "Errore N.-1" alike.
bool StartsWithNumberForm(const std::string& message) { return message.starts_with("Errore N."); }

// A program's own "no text" for a number (VATCLOSE's 51, say) is its copy
// of the table; every other number the run time raises shows a text.
bool GivesNoText(Program program, int number) {
  // A listed number with a null text means the number form; one with a text, or not listed at all,
  // does not.
  for (const MessageVariant& v : TraitsOf(program).messages)
    if (v.number == number) return v.text == nullptr;
  return false;
}

TEST(ErrorMessages, EveryNumberTheRunTimeRaisesHasAText) {
  for (Program program : kAll)
    for (ErrorNumber number : kRunTimeErrorNumbers) {
      const std::string message = ErrorMessage(program, number, "F:MOV301");
      // Unequal to the negation means the two must agree: for kVatClose and 51 both are true, for
      // an ordinary number both are false.
      EXPECT_NE(StartsWithNumberForm(message), !GivesNoText(program, number))
          << "program " << ProgramName(program) << " error " << number << ": " << message;
    }
}

// Whatever the host says goes wrong reaches the box as one of those numbers.
TEST(ErrorMessages, EveryHostErrorShowsAText) {
  // Starts at 1, since errno 0 stands for no error.
  for (int err = 1; err < 256; ++err) {
    const int number = dos::ErrorNumberFromErrno(err);
    EXPECT_NE(std::find(std::begin(kRunTimeErrorNumbers), std::end(kRunTimeErrorNumbers), number),
              std::end(kRunTimeErrorNumbers))
        << "errno " << err << " -> " << number;
    // kVatFile has no row in kDifferences, so it stands for the full table; kVatClose would
    // rightly show the number form for some numbers.
    EXPECT_FALSE(StartsWithNumberForm(ErrorMessage(Program::kVatFile, number, "")))
        << "errno " << err << " -> " << number;
  }
}

// The box has 38 columns inside its frame; 96 names a file of eight and
// three before its text.
TEST(ErrorMessages, EveryTextFitsTheBox) {
  constexpr std::size_t kInside = kBoxRight - kBoxLeft - 2;
  for (Program program : kAll)
    for (int number = -1; number <= 1000; ++number) {
      // 96 gets a name of full length, 8 + 1 + 3 = 12 characters, to measure its longest form; 98
      // is measured with an empty name.
      const std::string message =
          ErrorMessage(program, number, number == kIncompleteArchive ? "MOV30101.DAT" : "");
      EXPECT_LE(message.size(), kInside)
          << "program " << ProgramName(program) << " error " << number << ": " << message;
    }
}

TEST(ErrorMessages, IndexFailureNamesTheIndexInEveryProgram) {
  for (Program program : kAll) {
    EXPECT_EQ(ErrorMessage(program, 98, "F:MOV301"), "Errore su Indice F:MOV301");
    // An empty name leaves the blank after "Indice" in place.
    EXPECT_EQ(ErrorMessage(program, 98, ""), "Errore su Indice ");
  }
}

TEST(ErrorMessages, OnlyVatFileLeavesLastErrorTextAlone) {
  for (Program program : kAll)
    EXPECT_EQ(TraitsOf(program).sets_last_error_text, program != Program::kVatFile);
}

}  // namespace
}  // namespace suite::shared
