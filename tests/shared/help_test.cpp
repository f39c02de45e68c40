// The help file's format and lookup, the page F1 shows for a point (or the
// one line that says why there is none), and the window.
#include "shared/help.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "help_fixture.h"
#include "runtime/core/runtime.h"
#include "runtime/input/script_keys.h"
#include "shared/help_file.h"
#include "shared/library_state.h"

namespace suite::shared {
namespace {

// One input mixes the forms the parser accepts: lines ended by CR LF, LF or CR alone, a heading
// with blanks around it and leading zeros, comments, and a Ctrl+Z after which nothing is read.
TEST(HelpFile, SectionsAsWritten) {
  const HelpFile file = HelpFile::Parse(
      "# comment before everything\r\n"
      "\r\n"
      "[davuzare]\r\n"
      "Il programma.\r\n"
      "  [094]  \r\n"
      "\r\n"
      "Primo\tdopo un tab   \r\n"
      "# a comment inside a section\r\n"
      "\r\n"
      "Secondo, dopo una riga vuota\r\n"
      "\r\n"
      "[94.02]\n"
      "Solo LF\n"
      "Solo CR\r"
      "\x1a"
      "[95]\n"
      "after Ctrl+Z: not read\n");
  ASSERT_EQ(file.damage(), "");
  ASSERT_EQ(file.texts().size(), 3u);
  EXPECT_EQ(file.texts()[0].heading, "DAVUZARE");
  EXPECT_EQ(file.texts()[0].lines, std::vector<std::string>{"Il programma."});
  EXPECT_EQ(file.texts()[1].heading, "94");
  // Blank lines right after the heading and at the end of the section are dropped, the one between
  // two paragraphs stays, and the comment leaves no gap. The tab runs to the next multiple of
  // eight: "Primo" takes five columns, so three blanks follow.
  EXPECT_EQ(file.texts()[1].lines,
            (std::vector<std::string>{"Primo   dopo un tab", "", "Secondo, dopo una riga vuota"}));
  EXPECT_EQ(file.texts()[2].heading, "94.2");
  EXPECT_EQ(file.texts()[2].lines, (std::vector<std::string>{"Solo LF", "Solo CR"}));
  EXPECT_EQ(file.Section("95"), nullptr);
}

TEST(HelpFile, DamageNamesItsLine) {
  struct Case {
    const char* text;
    std::string damage;
  };
  const Case cases[] = {
      {"[1]\nuno\n[94.x]\n", "riga 3: intestazione non valida [94.x]"},
      {"[1]\n[94]x\n", "riga 2: intestazione non valida [94]x"},
      {"[0]\n", "riga 1: intestazione non valida [0]"},
      {"[32768]\n", "riga 1: intestazione non valida [32768]"},
      {"[94.0]\n", "riga 1: intestazione non valida [94.0]"},
      {"[94.2.1]\n", "riga 1: intestazione non valida [94.2.1]"},
      {"[]\n", "riga 1: intestazione non valida []"},
      {"[DAVUZARE 1]\n", "riga 1: intestazione non valida [DAVUZARE 1]"},
      {"[94]\n[1]\n[094]\n", "riga 3: sezione [94] ripetuta"},
      {"[davuzare]\n[DAVUZARE]\n", "riga 2: sezione [DAVUZARE] ripetuta"},
      {"\n# intro\ntesto senza sezione\n[1]\n", "riga 3: testo prima della prima sezione"},
  };
  for (const Case& c : cases) {
    const HelpFile file = HelpFile::Parse(c.text);
    // Only the beginning is compared, so a message may go on after the part given in the table.
    EXPECT_EQ(file.damage().substr(0, c.damage.size()), c.damage) << c.text;
    EXPECT_EQ(file.damage().empty(), c.damage.empty()) << c.text;
    if (!c.damage.empty()) {
      EXPECT_TRUE(file.texts().empty()) << c.text;
    }
  }
  // The length is given because the text contains a NUL. Taken as a C string it would end after
  // "un", and the bad character would not reach the parser.
  const HelpFile nul = HelpFile::Parse(std::string_view("[1]\nun\0o\n", 9));
  EXPECT_EQ(nul.damage(), "riga 2: carattere non valido (codice 0)");
}

TEST(HelpFile, FindFallsBackFromStepToContextToProgram) {
  // [95] and [95.1] are headings without a text.
  const HelpFile file = HelpFile::Parse(
      "[DAVUZARE]\nprogramma\n[94]\ncontesto\n[94.2]\npasso\n[95]\n\n[95.1]\n# none\n");
  struct Case {
    const char* program;
    int context, step;
    const char* found;  // the heading; nullptr: none
  };
  // The search goes from step to context to program name and skips headings without a text: 95.1
  // and 95 are both empty, so DAVUZARE at 95.1 ends at its own section, and VATCLOSE, which has
  // none, finds nothing. Contexts belong to no program, so VATCLOSE at 94.2 gets that text. A
  // context of 0 or below goes straight to the program.
  const Case cases[] = {
      {"DAVUZARE", 94, 2, "94.2"},    {"DAVUZARE", 94, 3, "94"},
      {"DAVUZARE", 94, 0, "94"},      {"DAVUZARE", 95, 2, "DAVUZARE"},
      {"DAVUZARE", 0, 2, "DAVUZARE"}, {"davuzare", -94, 2, "DAVUZARE"},
      {"VATCLOSE", 96, 1, nullptr},   {"VATCLOSE", 94, 2, "94.2"},
      {"VATCLOSE", 95, 1, nullptr},   {"DAVUZARE", 95, 1, "DAVUZARE"},
  };
  for (const Case& c : cases) {
    const HelpText* text = file.Find(c.program, c.context, c.step);
    const std::string what =
        std::string(c.program) + " " + std::to_string(c.context) + "." + std::to_string(c.step);
    if (c.found == nullptr) {
      EXPECT_EQ(text, nullptr) << what;
    } else {
      ASSERT_NE(text, nullptr) << what;
      EXPECT_EQ(text->heading, c.found) << what;
    }
  }
}

// Records the screen each time a key is waited for, so that a test can
// look at the window while it is shown.
class WatchingKeys : public input::KeySource {
 public:
  // The screen is kept by reference, so it has to outlive this object; the script gets the same
  // one for its own use.
  WatchingKeys(std::string_view script, const screen::Screen& screen)
      : script_(script, screen, "", 36000.0), screen_(screen) {}
  std::string Poll() override { return script_.Poll(); }
  std::string Wait() override {
    // The copy is made before the key is handed over, so seen[n] is the screen after n keys:
    // seen[0] shows the window as it opened. Poll does not record, since nothing is waited for
    // there.
    seen.push_back(screen_);
    return script_.Wait();
  }
  double Now() override { return script_.Now(); }
  std::vector<screen::Screen> seen;

 private:
  input::ScriptKeys script_;
  const screen::Screen& screen_;
};

// Sets up DAVUZARE at point 94.2 on a drive F that is the scratch folder. No help file exists
// until a test writes one, which is itself one of the cases tested.
class HelpTest : public testing::Test {
 protected:
  HelpTest() {
    // The first line of this file names the folder where the help is looked for. The 1 in the name
    // is the workstation's number: a test below sets it to 7 and the path file is no longer found.
    testkit::WriteFile(dir_.path() / "DBGPATH1.SYS", "F:\\TRK\\\r\n");
    std::filesystem::create_directories(dir_.path() / "TRK");
    rt_.block.data_drive = "F";
    rt_.block.workstation_no = 1;
    rt_.block.program_name = "DAVUZARE";
    rt_.block.help_context = 94;
    rt_.block.help_step = 2;
    // Three different colours, so that the window test can tell from the attributes which one was
    // used for the frame, the background and the text.
    rt_.block.colour[handover::kTitleColour] = 14;
    rt_.block.colour[handover::kWindowColour] = 0;
    rt_.block.colour[handover::kNormalColour] = 15;
  }

  // Within the fixture and its tests this name hides the type HelpText.
  void HelpText(const std::string& bytes) {
    testkit::WriteFile(dir_.path() / "TRK" / "AIUTO.TXT", bytes);
  }

  // The reference is taken before the pointer is moved into the runtime, which owns the key source
  // from then on; it holds as long as the runtime keeps that source.
  WatchingKeys& Keys(std::string_view script) {
    auto keys = std::make_unique<WatchingKeys>(script, rt_.console.screen);
    WatchingKeys& watched = *keys;
    rt_.UseKeys(std::move(keys));
    return watched;
  }

  // Has to be declared before the runtime, whose initialiser already asks for the folder's path.
  testkit::ScratchDir dir_{"help_test"};
  core::Runtime rt_{{{'F', dir_.path()}}, ""};
};

TEST_F(HelpTest, WhyThereIsNoTextIsOneLine) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no help file
    std::string line;
  };
  // The message names the exact point, 94.2, although a text for 94 or for DAVUZARE would have
  // done as well. The file that is too large exceeds the limit by the five bytes of its heading
  // line.
  const Case cases[] = {
      {"missing", std::nullopt, "File dell'aiuto F:\\TRK\\AIUTO.TXT non trovato"},
      {"damaged", "[94]\n[94]\n",
       "File dell'aiuto F:\\TRK\\AIUTO.TXT danneggiato, riga 2: sezione [94] ripetuta"},
      {"too large", "[94]\n" + std::string(kMaxHelpBytes, 'x'),
       "File dell'aiuto F:\\TRK\\AIUTO.TXT danneggiato: oltre 1 MiB"},
      {"no text for the point", "[95]\naltro\n",
       "Nessun aiuto per questo punto: manca [94.2] in F:\\TRK\\AIUTO.TXT"},
  };
  for (const Case& c : cases) {
    // Clears what the row before has written, so that the order of the rows does not matter;
    // removing a file that is not there is no error.
    std::filesystem::remove(dir_.path() / "TRK" / "AIUTO.TXT");
    if (c.file) HelpText(*c.file);
    const HelpPage page = CurrentHelp(rt_, Program::kDavuzare);
    EXPECT_FALSE(page.found) << c.name;
    EXPECT_EQ(page.lines, std::vector<std::string>{c.line}) << c.name;
    // Without a text the title ends after the program's name; with one the number follows, as in "
    // Aiuto - DAVUZARE 94.2 ".
    EXPECT_EQ(page.title, " Aiuto - DAVUZARE ") << c.name;
  }
}

TEST_F(HelpTest, TheFileIsFoundThroughTemplatePath) {
  // The same point has a different text in each of the three places, so the first line tells which
  // file was read.
  HelpText("[94.2]\nnella cartella dei tracciati\n");
  testkit::WriteFile(dir_.path() / "ALTRI" / "AIUTO.TXT", "[94.2]\nin ALTRI\n");
  testkit::WriteFile(dir_.path() / "AIUTO.TXT", "[94.2]\nsul disco, senza path file\n");
  struct Case {
    const char* name;
    std::function<void(core::Runtime&)> set;
    std::string first;
  };
  // The library's TemplatePath comes before the path file, and without a path file the data drive
  // itself is searched. With no data drive set the path file is still found, on the current drive
  // F.
  const Case cases[] = {
      {"the path file's first line", [](core::Runtime&) {}, "nella cartella dei tracciati"},
      {"the archive library's TemplatePath",
       [](core::Runtime& rt) { LibraryStateOf(rt).template_path = "F:\\ALTRI\\"; }, "in ALTRI"},
      {"no path file: the data drive", [](core::Runtime& rt) { rt.block.workstation_no = 7; },
       "sul disco, senza path file"},
      {"the menu before a company: the current drive",
       [](core::Runtime& rt) { rt.block.data_drive.clear(); }, "nella cartella dei tracciati"},
  };
  for (const Case& c : cases) {
    // The block is saved and put back around each row. TemplatePath is not part of the block and
    // has to be cleared separately, or the ALTRI row would decide the result of the rows after it.
    const handover::SharedBlock block = rt_.block;
    c.set(rt_);
    const HelpPage page = CurrentHelp(rt_, Program::kDavuzare);
    EXPECT_TRUE(page.found) << c.name;
    EXPECT_EQ(page.lines.at(0), c.first) << c.name;
    EXPECT_EQ(page.title, " Aiuto - DAVUZARE 94.2 ") << c.name;
    rt_.block = block;
    LibraryStateOf(rt_).template_path.clear();
  }
}

// The window over a screen: its text scrolls, marks show what lies above
// and below, any other key beeps, and Esc gives back the screen as it was.
TEST_F(HelpTest, TheWindowScrollsAndGivesTheScreenBack) {
  std::string text = "[94.2]\n";
  for (int i = 1; i <= 30; ++i) text += "riga " + std::to_string(i) + "\n";
  HelpText(text);
  screen::Screen& s = rt_.console.screen;
  // Place, shape and colours are given values of their own before the state is taken, and the text
  // colour is changed once more after printing. A window that put back fixed settings, or the
  // colours last printed with, would be noticed.
  s.SetTextColour(3);
  s.SetBackColour(1);
  s.Clear();
  s.PrintAt(12, 30, "sotto la finestra");
  s.Locate(7, 21);
  s.SetCursorBlock(true);
  s.SetTextColour(12);
  const ScreenState before(s);

  // Eight keys make eight waits: seen[1] follows Down, seen[2] PgDn, seen[3] End, seen[5] Home,
  // and seen[7] is what Esc closes. The x must neither scroll nor close.
  WatchingKeys& keys = Keys("<Down><PgDn><End><Down><Home><Up>x<Esc>");
  ShowHelp(rt_, CurrentHelp(rt_, Program::kDavuzare));
  EXPECT_EQ(ScreenState(s), before);
  ASSERT_EQ(keys.seen.size(), 8u);

  // 30 lines in a window of kHelpRows, centred: rows 4 to 22.
  const auto row = [&](std::size_t n, int r) { return keys.seen[n].RowText(r); };
  // The first row of text. With 25 rows and 17 lines of text the frame takes 19, so three rows
  // stay free above, row 4 is the frame's top and the text starts on row 5.
  const int first = (screen::kRows - (kHelpRows + 2)) / 2 + 2;
  EXPECT_NE(row(0, first - 1).find(" Aiuto - DAVUZARE 94.2 "), std::string::npos) << row(0, 3);
  EXPECT_NE(row(0, first).find("║ riga 1 "), std::string::npos) << row(0, first);
  // The row has to end with the frame's own sign, of which this is the last byte in UTF-8. An up
  // mark in its place would end with another byte.
  EXPECT_EQ(row(0, first).back(), "║"[2]) << "nothing above";
  EXPECT_NE(row(0, first + kHelpRows - 1).find("riga 17"), std::string::npos);
  EXPECT_NE(row(0, first + kHelpRows - 1).find("▼"), std::string::npos);
  EXPECT_NE(row(0, first + kHelpRows).find("PgUp PgDn Scorre   Esc Chiude"), std::string::npos);
  EXPECT_NE(row(1, first).find("riga 2 "), std::string::npos) << "Down: one line";
  EXPECT_NE(row(1, first).find("▲"), std::string::npos);
  EXPECT_NE(row(2, first).find("riga 14 "), std::string::npos) << "PgDn: the last page";
  EXPECT_NE(row(3, first).find("riga 14 "), std::string::npos) << "End: already there";
  EXPECT_NE(row(3, first + kHelpRows - 1).find("riga 30"), std::string::npos);
  EXPECT_EQ(row(3, first + kHelpRows - 1).find("▼"), std::string::npos);
  EXPECT_NE(row(5, first).find("riga 1 "), std::string::npos) << "Home";
  // The text is drawn in the normal colour on the window's, the frame in
  // the title colour.
  EXPECT_EQ(keys.seen[0].At(first, screen::kColumns / 2).attr, screen::Attribute(15, 0));
  // Twenty columns left of the centre, to look at the frame and not at the title set into it.
  EXPECT_EQ(keys.seen[0].At(first - 1, screen::kColumns / 2 - 20).attr, screen::Attribute(14, 0));
  EXPECT_FALSE(keys.seen[0].CursorVisible());
}

TEST_F(HelpTest, OneLineInASmallWindow) {
  const ScreenState before(rt_.console.screen);
  // Enter does not close the window, hence two waits and two recorded screens.
  WatchingKeys& keys = Keys("<Enter><Esc>");
  ShowHelp(rt_, CurrentHelp(rt_, Program::kDavuzare));
  EXPECT_EQ(ScreenState(rt_.console.screen), before);
  ASSERT_EQ(keys.seen.size(), 2u);
  const std::string line = "║ File dell'aiuto F:\\TRK\\AIUTO.TXT non trovato";
  // One line of text gives a window of three rows, 12 to 14, with the text on row 13. The rows
  // next to it stay empty, and the hint offers no scrolling.
  EXPECT_NE(keys.seen[0].RowText(13).find(line), std::string::npos) << keys.seen[0].RowText(13);
  EXPECT_NE(keys.seen[0].RowText(14).find("Esc Chiude"), std::string::npos);
  EXPECT_EQ(keys.seen[0].RowText(15), "");
  EXPECT_EQ(keys.seen[0].RowText(11), "");
}

}  // namespace
}  // namespace suite::shared
