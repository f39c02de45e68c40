// The user guide's year-end road (docs/guida.md), walked on the demo
// company of scripts/demo.sh: every capture in the guide is a screen or a
// print of this walk, compared byte for byte, so the guide cannot drift
// from the programs. With SUITE_UPDATE_GUIDE=1 the walk writes its
// captures into the guide instead (scripts/update-guide.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/basic/cp437.h"
#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "runtime/index/engine.h"
#include "suite/guide/guide_blocks.h"
#include "suite/guide/road.h"
#include "suite/mkcompany/command_line.h"
#include "suite/mkcompany/random_company.h"
#include "telematic/file_check.h"

namespace suite::guide {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::WriteFile;

const fs::path kSource = SUITE_SOURCE_DIR;
const fs::path kGuide = kSource / "docs" / "guida.md";

// A person's fiscal code with its check letter, as a declarant types it.
constexpr const char* kDeclarant = "RSSMRA85T10A562S";

// The demo as scripts/demo.sh makes it: its menu configuration (the text
// it writes) and the arguments it gives mkcompany.
struct Demo {
  std::string menu_config;
  std::vector<std::string> mkcompany_args;
};

Demo DemoOfScript() {
  const std::string script = ReadFile(kSource / "scripts" / "demo.sh");
  Demo demo;
  const std::string open = "<<'CONF'\n", close = "\nCONF\n";
  const std::size_t from = script.find(open);
  const std::size_t to = script.find(close, from);
  if (from == std::string::npos || to == std::string::npos) return demo;
  demo.menu_config = script.substr(from + open.size(), to + 1 - from - open.size());
  const std::size_t call = script.find("bin/mkcompany --");
  if (call == std::string::npos) return demo;
  std::istringstream words(script.substr(call, script.find('\n', call) - call));
  std::string word;
  words >> word;  // the program
  while (words >> word) demo.mkcompany_args.push_back(word);
  return demo;
}

// Writes the demo company onto `drive` as mkcompany does with `args`,
// its --drive given as `drive`.
void WriteDemoCompany(std::vector<std::string> args, const fs::path& drive) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--drive") args[i + 1] = drive.string();
  const std::vector<std::string_view> views(args.begin(), args.end());
  const company::CommandLine line = company::ParseCommandLine(views, kSource / "layouts");
  fs::create_directories(drive);
  dos::Drives drives;
  drives.Map(line.options.drive, drive);
  dos::FileTable files(drives);
  index::Engine engine(
      [&](std::string_view name, bool create) { return drives.Resolve(name, create); });
  company::WriteRandomCompany({drives, files, engine, line.options.drive}, line.options);
  float number = 0;
  engine.Command(index::CloseAll(), number);
  files.CloseAll();
}

std::string Downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<Down>";
  return keys;
}

// The road of the guide, step by step as its chapters take it.
std::vector<Step> YearEndRoad() {
  return {
      Keys("Scelta Azienda", "<Enter>"),
      Keys("Scelta Programma", "<Snap menu-programmi>"),
      // The VAT codes, looked at and left.
      MenuEntry("Modifica Tabella Iva"),
      Keys("Pag.    1", "<Snap tabella-iva><Esc>"),
      // The annex update: the whole year, every register, with the
      // initialisation.
      MenuEntry("Aggiornamento Dati per Davuzare"),
      Keys("Data Iniziale", "<Enter><Enter><Enter>"),
      Keys("Effettuo Aggiornamento ?", "<Snap davuzare-domande><Enter>"),
      Keys("Eseguo Inizializzazione", "<Snap davuzare-inizializzazione><Enter>"),
      // A provisional closing, its print met by a printer that is off the
      // first time.
      MenuEntry("Chiusura Iva Annuale", "<Snap menu-dopo-davuzare>"),
      Keys("chiusura (D)efinitiva o (P)rovvisoria ?", "<Snap chiusura-domanda>P"),
      Keys("Seleziona Dispositivo di Stampa...Premi Enter", "<Enter>"),
      Keys("Stampante Spenta o senza Carta", "<Snap errore-stampante><Enter>"),
      // The final closing.
      MenuEntry("Chiusura Iva Annuale"),
      Keys("chiusura (D)efinitiva o (P)rovvisoria ?", "D"),
      Keys("Pro-rata: ", "<Snap chiusura-definitiva><Enter>"),
      // The communication, completed in the form (the declarant, the
      // telematic settings entry), stored and sent to the telematic file.
      MenuEntry("Comunicazione Annuale Dati Iva"),
      Keys("Confermi (S/N)", "<Snap comunicazione-domanda>S"),
      Keys("Trasmessa: NO",
           std::string("<Enter>") + Downs(3) + kDeclarant + "<Enter>" + Downs(9) + "1<Enter><F2>"),
      // Its reconciliation with the books, looked at and left.
      Keys("Registrata", "<Snap modulo><F6>"),
      Keys("Quadratura con la contabilit", "<Snap quadratura><Esc>"),
      Keys("Trasmessa: NO", "<F5>"),
      Keys("File generato:", "<Enter>"),
      Keys("Confermi (S/N) ?", "<Snap file-telematico>S"),
      Keys("Trasmessa: SI", "<Esc>"),
      EndOfDay(),
  };
}

// The programs the road runs, in their order.
const std::vector<std::string> kPrograms = {
    "RIRORUZ",  "SETUPCO", "RIRORUZ", "DAVUZARE", "RIRORUZ", "VATCLOSE", "RIRORUZ",
    "VATCLOSE", "RIRORUZ", "VATCOMM", "ZIDUZO",   "VATFILE", "ZIDUZO",   "RIRORUZ",
};

// The prints as UTF-8 lines, without their CR LF, form feeds and trailing
// blanks (the control bytes go before the code page, which gives them
// glyphs).
std::vector<std::string> PrintLines(const std::string& cp437) {
  std::vector<std::string> lines;
  std::istringstream in(cp437);
  for (std::string line; std::getline(in, line);) {
    std::erase(line, '\r');
    std::erase(line, '\f');
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(basic::Cp437ToUtf8(line));
  }
  return lines;
}

// The first print from its first line up to the line that holds `last`.
std::string PrintExcerpt(const std::vector<std::string>& lines, std::string_view last) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
    if (line.find(last) != std::string::npos) return text;
  }
  return {};
}

// Where two captures part: the line's number and both texts.
std::string FirstDifference(const std::string& guide, const std::string& road) {
  std::istringstream a(guide), b(road);
  std::string line_a, line_b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) return "they differ in their last line end";
    if (!more_a) line_a = "(no line)";
    if (!more_b) line_b = "(no line)";
    if (!more_a || !more_b || line_a != line_b)
      return "line " + std::to_string(line) + " is\n  \"" + line_a + "\" in the guide,\n  \"" +
             line_b + "\" on the road";
  }
}

int Occurrences(const std::string& text, std::string_view what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GuideRoad, TheGuidesCapturesAreTheDemoRoad) {
  const Demo demo = DemoOfScript();
  ASSERT_FALSE(demo.menu_config.empty()) << "scripts/demo.sh: no <<'CONF' menu configuration";
  ASSERT_FALSE(demo.mkcompany_args.empty()) << "scripts/demo.sh: no bin/mkcompany call";

  testkit::ScratchDir dir("guide_road");
  WriteDemoCompany(demo.mkcompany_args, dir / "F");
  WriteFile(dir / "menu.conf", demo.menu_config);
  fs::create_directories(dir / "screens");
  // A printer off for the first print: the command fails once, and takes
  // every print after that.
  const std::string on = (dir / "printer-on").string(), out = (dir / "stampa.txt").string();
  const std::string printer = "|if [ -e '" + on + "' ]; then cat >> '" + out + "'; else : > '" +
                              on + "'; cat > /dev/null; exit 1; fi";

  Road road(YearEndRoad(), dir / "screens");
  const Walked walked = Walk(road, {dir / "F", dir / "block.txt", printer, dir / "menu.conf"});
  ASSERT_TRUE(walked.failure.empty()) << walked.failure;
  EXPECT_EQ(walked.programs, kPrograms);

  // The print that failed went out whole on Enter, and the final closing's
  // after it.
  const std::string prints = ReadFile(out);
  EXPECT_EQ(Occurrences(prints, "DICHIARAZIONE IVA ANNUALE"), 2) << prints.substr(0, 400);
  // The file to file passes the check.
  const std::string telematic = ReadFile(dir / "F" / "IVC" / "DA001-03.IVC");
  ASSERT_EQ(telematic.size(), 3 * telematic::kRecordLength);
  EXPECT_EQ(telematic::CheckTelematicFile(telematic), std::vector<std::string>{});

  // Every capture of the walk, by the name its block has in the guide.
  std::map<std::string, std::string> captures;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "screens"))
    if (e.path().extension() == ".txt") captures[e.path().stem().string()] = ReadFile(e.path());
  captures["riepilogo-iva"] = PrintExcerpt(PrintLines(prints), "I.V.A. (Vendite - Acquisti)");
  ASSERT_NE(captures["riepilogo-iva"], "");

  const std::string guide = ReadFile(kGuide);
  ASSERT_FALSE(guide.empty()) << kGuide;
  const std::vector<Block> blocks = FindBlocks(guide);
  std::map<std::string, bool> in_guide;
  for (const Block& block : blocks) {
    in_guide[block.name] = true;
    EXPECT_TRUE(captures.contains(block.name))
        << "docs/guida.md shows the capture " << block.name << ", which the road does not take";
  }
  for (const auto& [name, text] : captures)
    EXPECT_TRUE(in_guide.contains(name))
        << "the road takes the capture " << name << ": put <!-- schermata: " << name
        << " --> and a ```text block where the guide shows it";

  const char* update = std::getenv("SUITE_UPDATE_GUIDE");
  if (update != nullptr && std::string_view(update) == "1") {
    const std::string rewritten = Rewritten(guide, captures);
    if (rewritten != guide) WriteFile(kGuide, rewritten);
    for (const Block& block : blocks)
      if (captures.contains(block.name) && captures[block.name] != block.text)
        std::cout << "docs/guida.md: " << block.name << " updated\n";
    return;
  }
  for (const Block& block : blocks) {
    if (!captures.contains(block.name) || block.text == captures[block.name]) continue;
    ADD_FAILURE() << "docs/guida.md: the capture " << block.name
                  << " is not what the road shows (scripts/update-guide.sh writes it anew); "
                  << FirstDifference(block.text, captures[block.name]);
  }
}

// The guide's blocks: found by their markers, rewritten in place with
// every other byte kept, and what is not a block refused by line.
TEST(GuideBlocks, FoundAndRewrittenInPlace) {
  const std::string guide =
      "# Guida\n\n<!-- schermata: menu -->\n```text\nvecchio\n\n```\ntesto\n"
      "<!-- stampa: riepilogo -->\n```text\n```\nfine\n";
  const std::vector<Block> blocks = FindBlocks(guide);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].kind, "schermata");
  EXPECT_EQ(blocks[0].name, "menu");
  EXPECT_EQ(blocks[0].text, "vecchio\n\n");
  EXPECT_EQ(blocks[1].kind, "stampa");
  EXPECT_EQ(blocks[1].text, "");
  EXPECT_EQ(Rewritten(guide, {{"menu", "nuovo\n"}, {"riepilogo", "riga"}}),
            "# Guida\n\n<!-- schermata: menu -->\n```text\nnuovo\n```\ntesto\n"
            "<!-- stampa: riepilogo -->\n```text\nriga\n```\nfine\n");
  EXPECT_EQ(Rewritten(guide, {}), guide);

  struct Case {
    const char* guide;
    const char* message;
  };
  const Case cases[] = {
      {"a\n<!-- schermata: x -->\ntesto\n", "line 2: x is not followed by a ```text line"},
      {"<!-- schermata: x -->\n```text\nriga\n", "line 1: x: its block is not closed"},
      {"<!-- schermata: x -->\n```text\n```\n<!-- stampa: x -->\n```text\n```\n",
       "line 4: x used twice"},
      {"<!-- schermata x -->\n", "line 1: a capture marker is"},
      {"<!-- schermata: due nomi -->\n", "line 1: a capture marker is"},
  };
  for (const Case& c : cases) {
    try {
      FindBlocks(c.guide);
      ADD_FAILURE() << c.guide << ": not refused";
    } catch (const GuideError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.guide << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace suite::guide
