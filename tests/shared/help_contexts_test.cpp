// Help on F1 in every program of the suite, on a demo company written as
// mkcompany writes it, with the help file shipped in layouts/: one table
// of the points a user reaches (the keys that lead there), the help point
// the program has set there and the first line of the text the window
// shows; at every point the window gives the screen back cell for cell and
// the program goes on as if F1 had not been pressed. And every help point
// the programs set has its text in the shipped file, which holds no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "annex/davuzare.h"
#include "annex/screen.h"
#include "closing/screen.h"
#include "closing/vatclose.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "communication/vatcomm.h"
#include "help_fixture.h"
#include "ledger/communication_record.h"
#include "runtime/core/runtime.h"
#include "runtime/index/command_text.h"
#include "runtime/input/script_keys.h"
#include "shared/frame.h"
#include "shared/help.h"
#include "shared/help_file.h"
#include "shared/program_table.h"
#include "suite/arcfix/arcfix.h"
#include "suite/arcfix/screen.h"
#include "suite/mkcompany/random_company.h"
#include "suite/riroruz/riroruz.h"
#include "suite/riroruz/screen.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/ziduzo.h"
#include "tables/company_tables.h"
#include "tables/setupco.h"
#include "telematic/screen.h"
#include "telematic/vatfile.h"

namespace suite::shared {
namespace {

namespace fs = std::filesystem;

// Taken from the source tree, so the last test checks the help file as it is shipped.
const fs::path kHelpFile = fs::path(SUITE_SOURCE_DIR) / "layouts" / std::string(kHelpFileName);

// The demo company, written once: each case works on a copy of it.
class HelpContexts : public testing::Test {
 protected:
  // Runs once, with a runtime of its own that is gone when the function returns. What stays is the
  // folder, with the company's files under F and menu.conf beside it, and the company's identity.
  // A case copies the whole folder, so the arrangement made here is the one each program finds.
  static void SetUpTestSuite() {
    demo_ = new testkit::ScratchDir("help_contexts_demo");
    const fs::path drive = demo_->path() / "F";
    fs::create_directories(drive);
    core::Runtime rt({{'F', drive}}, "");
    company::GeneratorOptions options;
    options.entries = 40;
    options.layouts = fs::path(SUITE_SOURCE_DIR) / "layouts";
    const company::GeneratedCompany g =
        company::WriteRandomCompany({rt.drives, rt.files, rt.index, 'F'}, options);
    float number = 0;
    // Index files and channels are closed before a case copies the folder, so that no copy is
    // taken of files this runtime still holds open. The call needs a place for a number, which is
    // not read here.
    rt.index.Command(index::CloseAll(), number);
    rt.files.CloseAll();
    // Written next to F and not inside it: BodyOf looks for menu.conf in the case's own folder,
    // one level above the drive.
    testkit::WriteFile(demo_->path() / "menu.conf", company::MenuConfigText(g.tables, g.identity));
    identity_ = new company::CompanyIdentity(g.identity);

    // Two communications as VATCOMM appends them, completed in the form:
    // the second one already transmitted.
    std::string bytes;
    // The flag in field 28 is the one difference between the two records. Record 1 gets a blank
    // and record 2 gets "1", which is why the VATFILE row with parameter " 2" expects the warning
    // about a transmitted declaration and the row with " 1" gets as far as the file name. The
    // records are joined without a separator, so their order here is their number.
    for (const char* transmitted : {" ", "1"}) {
      ledger::CommunicationRecord r = ledger::CommunicationRecord::NewForYear("12-31-2003");
      r.SetField(27, "1");
      r.SetField(28, transmitted);
      bytes.append(r.bytes.data(), r.bytes.size());
    }
    // The 01 in the name is the company code the cases put in the block; with another code there
    // the programs would not be looking at these two records.
    testkit::WriteFile(drive / "IVAAN01.DAT", bytes);
  }
  static void TearDownTestSuite() {
    delete demo_;
    delete identity_;
  }

  // Static, because the test framework builds a new fixture object for each test while the demo
  // has to outlive them. SetUpTestSuite allocates both objects and TearDownTestSuite deletes them.
  static testkit::ScratchDir* demo_;
  static company::CompanyIdentity* identity_;
};
testkit::ScratchDir* HelpContexts::demo_ = nullptr;
company::CompanyIdentity* HelpContexts::identity_ = nullptr;

using Body = std::function<void(core::Runtime&, const fs::path& dir)>;

// Gives a program that needs nothing but the runtime the same shape as the menu, which also needs
// the case's folder for its configuration.
Body Plain(void (*run)(core::Runtime&)) {
  return [run](core::Runtime& rt, const fs::path&) { run(rt); };
}

// One row of the table. The context and step are compared exactly, while the text is searched for
// in the saved window, so the beginning of the first line is enough.
struct Point {
  const char* name;
  Program program;
  const char* param;  // NextProgramParam
  const char* keys;   // up to the point where F1 is pressed
  int context, step;  // the help point the program has set there
  const char* first;  // the first line the window shows
};

// What one case saw.
struct Seen {
  // Both numbers start at -1 because 0 is a value some rows expect: the exchange settings have
  // context 0 and VATCOMM's question has step 0. With 0 as the start, a case in which F1 never
  // arrived could match them.
  int opened = 0;
  // Starts true and can only turn false, so it says nothing when the help was not opened; the
  // check that it was opened once covers that case.
  bool restored = true;
  int context = -1, step = -1;
  std::string window;  // the screen with the window, as text
};

// Maps a program to the call that runs it. There is no default case: a program without a case
// falls through to the empty function at the end, and calling that throws std::bad_function_call,
// so a new program needs its case here before it can have a row in the table.
Body BodyOf(Program program) {
  switch (program) {
    case Program::kSetupCo:
      return Plain(tables::RunSetupCo);
    case Program::kDavuzare:
      return Plain(annex::RunDavuzare);
    case Program::kVatClose:
      return Plain(closing::RunVatClose);
    case Program::kVatComm:
      return Plain(communication::RunVatComm);
    case Program::kVatFile:
      return Plain(telematic::RunVatFile);
    case Program::kRiroruz:
      return [](core::Runtime& rt, const fs::path& dir) {
        riroruz::RunMenu(rt, riroruz::ReadMenuConfig(dir / "menu.conf"));
      };
    case Program::kZiduzo:
      return Plain(ziduzo::RunZiduzo);
    case Program::kArcFix:
      return Plain(suite::arcfix::RunArcFix);
  }
  return {};
}

TEST_F(HelpContexts, F1ShowsThePointsTextAndGivesTheScreenBack) {
  // With this parameter ZIDUZO starts in the form of record 1 (step 2) and not in the list of
  // communications (step 1).
  const char* const record1 = "VATCOMM.DBG\\!NR 1";
  // The keys of a row count from the program's start, since nothing is carried over from the row
  // before. A question added to a program therefore shifts the rows behind it. In the tables and
  // the form the step follows the moves: three Ctrl+Right from column 1 give step 4, and in the
  // form the first field is step 4, so thirteen Down lead to step 17. DAVUZARE's register has no
  // step of its own and shares 94.3 with the end date.
  const Point points[] = {
      {"menu, companies", Program::kRiroruz, "", "", 90, 1, "Scelta Azienda: l'elenco"},
      {"menu, programs", Program::kRiroruz, "", "<Enter>", 90, 2, "Scelta Programma: i programmi"},
      {"menu, end of the day", Program::kRiroruz, "", "<Esc>", 90, 3, "Fine del Lavoro: il menu"},

      {"VAT codes, code", Program::kSetupCo, "2", "", 10, 1, "Tipo: il codice Iva"},
      {"VAT codes, description", Program::kSetupCo, "2", "<Ctrl+Right><Ctrl+Right><Ctrl+Right>", 10,
       4, "Descrizione tipo IVA: la descrizione"},
      {"payment terms, \"Codice Multiplo?\"", Program::kSetupCo, "1",
       "AA<Enter><Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right>"
       "<Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right><Ctrl+Right>AA<Enter>",
       9, 1, "Cod.: il codice del pagamento"},
      {"discounts, rate 0", Program::kSetupCo, "3", "A<Enter>", 11, 2, "Sconto 0:"},
      {"first base accounts", Program::kSetupCo, "5", "<Ctrl+Right>", 24, 2,
       "Seconda colonna. Nella prima tabella"},
      {"exchange settings: no context", Program::kSetupCo, "8", "", 0, 1,
       "Tabelle Aziendali: il programma che mantiene"},
      {"price lists, decimals", Program::kSetupCo, "9", "<Ctrl+Right>", 20, 2,
       "Nella Tabella Contropartite, \"Conto\""},

      {"DAVUZARE, start date", Program::kDavuzare, "", "", 94, 2, "Data Iniziale: la data"},
      {"DAVUZARE, end date", Program::kDavuzare, "", "<Enter>", 94, 3, "Data Finale: l'ultima"},
      {"DAVUZARE, register", Program::kDavuzare, "", "<Enter><Enter>", 94, 3,
       "Data Finale: l'ultima"},
      {"DAVUZARE, update", Program::kDavuzare, "", "<Enter><Enter><Enter>", 94, 4,
       "Effettuo Aggiornamento ?: S esegue"},
      {"DAVUZARE, initialisation", Program::kDavuzare, "", "<Enter><Enter><Enter><Enter>", 94, 5,
       "Eseguo Inizializzazione ?: S azzera"},

      {"VATCLOSE, closing type", Program::kVatClose, "", "", 95, 1,
       "chiusura (D)efinitiva o (P)rovvisoria ?: la domanda"},
      {"VATCLOSE, device", Program::kVatClose, "", "P", 95, 2,
       "Seleziona Dispositivo di Stampa...Premi Enter: preparare"},

      {"VATCOMM, question", Program::kVatComm, "", "", 96, 0, "Confermi (S/N): S calcola"},

      {"form, list", Program::kZiduzo, "", "", 91, 1, "L'elenco delle comunicazioni"},
      {"form, keys", Program::kZiduzo, record1, "", 91, 2, "I tasti del modulo:"},
      {"form, first field", Program::kZiduzo, record1, "<Enter>", 91, 4, "Correttiva: barrare"},
      {"form, last field", Program::kZiduzo, record1,
       "<Enter><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>", 91,
       17, "N. intermediario: il numero"},
      {"form, leaving", Program::kZiduzo, record1, "<Enter>X<Enter><Esc><Esc>", 91, 3,
       "Registrare le Modifiche (S/N) ?: ci sono"},
      {"form, reconciliation", Program::kZiduzo, record1, "<F6>", 91, 18,
       "La quadratura della comunicazione"},

      {"VATFILE, transmitted", Program::kVatFile, " 2", "", 97, 1,
       "\"Attenzione! Dichiarazione gi\u00e0 trasmessa.\": questa"},
      {"VATFILE, file name", Program::kVatFile, " 1", "", 97, 2,
       "File generato: il nome del file telematico"},

      {"ARCFIX, layout", Program::kArcFix, "", "", 92, 1, "Tracciato: il nome del file"},
      {"ARCFIX, archive", Program::kArcFix, "", "CLI.TRK<Enter>", 92, 2, "Archivio: le operazioni"},
      {"ARCFIX, filter", Program::kArcFix, "", "CLI.TRK<Enter><Down><Enter>", 92, 5,
       "Filtro: le condizioni"},
      {"ARCFIX, new record's field", Program::kArcFix, "", "CLI.TRK<Enter><Down><Down><Enter>", 92,
       7, "I campi del record, una pagina"},
      {"ARCFIX, new record's choice", Program::kArcFix, "",
       "CLI.TRK<Enter><Down><Down><Enter><Esc>", 92, 8, "Cosa fare del record:"},
  };

  // A fresh folder and a fresh runtime for each row, because the programs may write to the
  // company's files and one row must not see what another has changed.
  for (const Point& p : points) {
    SCOPED_TRACE(p.name);
    testkit::ScratchDir dir("help_contexts");
    fs::copy(demo_->path(), dir.path(), fs::copy_options::recursive);
    // The script goes on after the row's keys: F1 opens the window, the first snapshot is taken
    // while it is open, Esc closes it and the second snapshot shows what is left. For "VATCLOSE,
    // device" the whole script is "P<F1><Snap help><Esc><Snap back>". The snapshots land in the
    // case's folder as help.txt and back.txt.
    core::Runtime rt({{'F', dir.path() / "F"}},
                     std::string(p.keys) + "<F1><Snap help><Esc><Snap back>", dir.path().string());
    rt.chain.no_chain = true;
    // The block is filled by hand, as no menu runs before the program. Drive, company code and
    // date have to agree with the demo: the files are under F, the communications are those of
    // company 01 and they were made for 12-31-2003.
    rt.block.data_drive = "F";
    rt.block.company_code = "01";
    rt.block.work_date = "12-31-2003";
    rt.block.workstation_no = 1;
    rt.block.next_program_param = p.param;
    rt.block.company_data[1] = "01";
    rt.block.company_data[2] = identity_->name;
    rt.block.company_data[4] = "N";
    rt.block.company_data[13] = identity_->fiscal_code;
    rt.block.company_data[14] = identity_->vat_number;
    rt.block.company_data[15] = identity_->activity_code;
    testkit::DistinctColours(rt.block);

    Seen seen;
    const Body body = BodyOf(p.program);
    // After the last snapshot the script has no keys left, so a program that waits for another one
    // is ended by the exception. That is the expected way out of a case, and the checks below run
    // either way.
    try {
      RunFrame(rt, p.program, [&](core::Runtime& r) {
        // The console's help function is replaced inside the body, when the frame has already been
        // entered. The function found there is copied first, because the replacement calls it to
        // show the real window.
        const std::function<void()> help = r.console.help;
        r.console.help = [&] {
          ++seen.opened;
          // Context and step are read before the window opens, so they are what the program has
          // set and not something the help may have changed.
          seen.context = r.block.help_context;
          seen.step = r.block.help_step;
          const ScreenState before(r.console.screen);
          help();
          // Compared as soon as the window closes, before the program can draw again; a difference
          // seen here is the help's doing.
          seen.restored = seen.restored && ScreenState(r.console.screen) == before;
        };
        body(r, dir.path());
      });
    } catch (const input::KeyScriptExhausted&) {
      // the point's keys end the script
    }
    seen.window = testkit::ReadFile(dir.path() / "help.txt");
    EXPECT_EQ(seen.opened, 1);
    EXPECT_TRUE(seen.restored) << "the screen is not given back";
    EXPECT_EQ(seen.context, p.context);
    EXPECT_EQ(seen.step, p.step);
    // The title is searched for without its end, because the number of the help point follows the
    // name when a text is found.
    EXPECT_NE(seen.window.find("Aiuto - " + std::string(ProgramName(p.program))), std::string::npos)
        << seen.window;
    EXPECT_NE(seen.window.find(p.first), std::string::npos) << seen.window;
    // The second look is at the screen the program shows when it waits for its next key, after the
    // comparison made inside the help function.
    EXPECT_EQ(testkit::ReadFile(dir.path() / "back.txt").find("Aiuto - "), std::string::npos);
  }
}

// Every (context, step) the programs set: each program's own from the
// program table, with the steps its screen names; SETUPCO's tables, each
// with its columns as steps.
std::set<std::string> HelpPoints() {
  // The program table's counts are the programs' own last steps.
  EXPECT_EQ(TraitsOf(Program::kSetupCo).help_context, tables::kTitleHelpContext);
  EXPECT_EQ(TraitsOf(Program::kDavuzare).help_context, annex::layout::kHelpContext);
  // The last steps as the programs' own screens name them, set against the counts in the program
  // table. A step added to a screen but not to the table makes this fail; without the check the
  // new point would be missing from the set and nobody would ask for its text.
  const struct {
    Program program;
    int last_step;
  } steps[] = {
      {Program::kSetupCo, 1},
      {Program::kDavuzare, annex::layout::kStepInitQuestion},
      {Program::kVatClose, closing::kStepDevice},
      {Program::kVatComm, 0},
      {Program::kVatFile, telematic::kStepConfirm},
      {Program::kRiroruz, riroruz::kStepEndQuestion},
      {Program::kZiduzo, ziduzo::kStepReconciliation},
      {Program::kArcFix, suite::arcfix::kStepClear},
  };
  // Makes sure that a program added to the suite also gets a row above.
  EXPECT_EQ(std::size(steps), AllPrograms().size());
  for (const auto& s : steps)
    EXPECT_EQ(TraitsOf(s.program).help_steps, s.last_step) << ProgramName(s.program);

  // A set, because tables may share a context and a point counts once.
  std::set<std::string> points;
  for (const ProgramTraits& row : AllPrograms()) {
    points.insert(std::string(row.name));
    points.insert(HelpHeading(row.help_context));
    // Steps count from 1; the heading without a step stands for the context as a whole. A program
    // with no steps, such as VATCOMM, adds just its name and its context.
    for (int step = 1; step <= row.help_steps; ++step)
      points.insert(HelpHeading(row.help_context, step));
  }
  for (const tables::CompanyTable& table : tables::kCompanyTables) {
    const tables::TableDescription d = tables::DescriptionOf(table);
    // A table without a context gets the text under SETUPCO's name, as the exchange settings row
    // above expects, so it must not ask for a section of its own.
    if (d.help_context <= 0) continue;  // the program's own text
    points.insert(HelpHeading(d.help_context));
    // The column number is the step: the fourth column of the VAT codes, context 10, asks for
    // "10.4".
    for (std::size_t column = 1; column <= d.columns.size(); ++column)
      points.insert(HelpHeading(d.help_context, static_cast<int>(column)));
  }
  return points;
}

TEST(HelpFileShipped, HoldsATextForEveryPointAndNoOther) {
  const HelpFile file = HelpFile::Parse(testkit::ReadFile(kHelpFile));
  // A damaged file yields no texts, so going on would report each point as missing and hide the
  // real reason.
  ASSERT_EQ(file.damage(), "");
  const std::set<std::string> points = HelpPoints();
  std::set<std::string> sections;
  for (const HelpText& text : file.texts()) {
    // The parser has already brought headings to one form ("[094]" becomes "94"), so they can be
    // compared with the built ones as plain strings.
    sections.insert(text.heading);
    EXPECT_FALSE(text.lines.empty()) << "[" << text.heading << "] has no text";
    for (const std::string& line : text.lines)
      EXPECT_LE(line.size(), 64u) << "[" << text.heading << "] " << line;
  }
  // Both directions are checked: a point without a text, and a text that no program can show
  // because its heading is mistyped or its point is gone.
  for (const std::string& point : points)
    EXPECT_TRUE(sections.count(point)) << "no text for [" << point << "]";
  for (const std::string& section : sections)
    EXPECT_TRUE(points.count(section)) << "[" << section << "] is no point a program sets";
}

}  // namespace
}  // namespace suite::shared
