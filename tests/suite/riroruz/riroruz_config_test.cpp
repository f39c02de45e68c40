#include "suite/riroruz/riroruz_archives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/basic/date.h"

namespace suite::riroruz {
namespace {

constexpr const char* kFull = R"(# the suite's settings
[suite]
WorkDate=12-31-2003
WorkstationNo=12
ArcFixFlag=S
Colour(1)=31
Colour(7)=0
PrinterCode=\x1B@
CurrentPrinter=2
PrinterWidth(2)=132
CurrencyRate(2)=1936.27
CurrencyRounding(1)=0,01
CurrencyDecimals(3)=3
AmountFormat=2
AmountSeparator1=39
PrintCtlTitleOn=\x1BW1

[company 01]
DataDrive=f
CompanyData(1)=1
CompanyData(2)=Società Demo
CompanyData(4)=S

  [ company B7 ]
DataDrive=G
CompanyData(2)=Gi\\ Uno=Due
)";

TEST(MenuConfig, ReadsSettingsAndCompanies) {
  const MenuConfig c = ParseMenuConfig(kFull, "menu.conf");
  const handover::SharedBlock& s = c.settings;
  EXPECT_EQ(s.work_date, "12-31-2003");
  EXPECT_EQ(s.workstation_no, 12);
  EXPECT_EQ(s.arc_fix_flag, "S");
  EXPECT_EQ(s.colour[1], 31);
  EXPECT_EQ(s.colour[7], 0) << "given as 0: no default";
  EXPECT_EQ(s.printer_code, "\x1B@");
  EXPECT_EQ(s.current_printer, 2);
  EXPECT_EQ(s.printer_width[2], 132);
  EXPECT_EQ(s.Currency(2).rate, 1936.27f);
  EXPECT_EQ(s.Currency(1).rounding, "0,01");
  EXPECT_EQ(s.Currency(3).decimals, 3);
  EXPECT_EQ(s.amount_format, 2);
  EXPECT_EQ(s.amount_separator1, 39);
  EXPECT_EQ(s.print_ctl_title_on, "\x1BW1");

  ASSERT_EQ(c.companies.size(), 2u);
  EXPECT_EQ(c.companies[0].code, "01");
  EXPECT_EQ(c.companies[0].data_drive, "F");
  EXPECT_EQ(c.companies[0].company_data[1], "1");
  EXPECT_EQ(c.companies[0].company_data[2], "Societ\x85 Demo");
  EXPECT_EQ(c.companies[0].company_data[4], "S");
  EXPECT_EQ(c.companies[1].code, "B7");
  EXPECT_EQ(c.companies[1].data_drive, "G");
  EXPECT_EQ(c.companies[1].company_data[2], "Gi\\ Uno=Due");
}

// Relative luminance of a DOS colour in the VGA palette.
double Luminance(int dos) {
  static constexpr int kRgb[16][3] = {
      {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
  };
  auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const int* rgb = kRgb[dos & 15];
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

// Every text and frame the boxes and screens draw with the default colours
// stands out from its background on an 8-colour terminal too (where a
// bright background shows as its base colour); every text also by a
// luminance contrast that reads (the grey lines on bright white of the
// selection list did not). A frame only needs to be seen.
TEST(MenuConfig, DefaultColoursReadOnEveryBackgroundTheyMeet) {
  const MenuConfig c = ParseMenuConfig("[company 01]\nDataDrive=F\n", "menu.conf");
  const auto& colour = c.settings.colour;
  using namespace handover;
  struct Pair {
    ColourName text, back;
    bool frame;
    const char* where;
  };
  const Pair pairs[] = {
      {kNormalColour, kStartBackColour, false, "the dialogue"},
      {kTitleColour, kStartBackColour, false, "the title bar"},
      {kWindowColour, kStartBackColour, true, "the title frame of VATCLOSE, DAVUZARE, VATCOMM"},
      {kPromptColour, kStartBackColour, false, "prompts, and texts after an error box"},
      {kNormalColour, kWindowColour, false, "the selection list's lines, the rebuild box's frame"},
      {kWindowColour, kNormalColour, false, "the selection list's current line"},
      {kAccentColour, kWindowColour, false, "the list's title and rules, the rebuild box's texts"},
      {kTitleColour, kWindowColour, true, "the selection list's frame"},
      {kWindowColour, kAccentColour, false, "the error box's message"},
      {kPromptColour, kAccentColour, false, "the error box's prompt"},
      {kNormalColour, kAccentColour, true, "the error box's frame"},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.where);
    const int text = colour[p.text], back = colour[p.back];
    EXPECT_NE(text & 7, back & 7) << text << " on " << back;
    const double lighter = std::max(Luminance(text), Luminance(back));
    const double darker = std::min(Luminance(text), Luminance(back));
    if (!p.frame) {
      EXPECT_GE((lighter + 0.05) / (darker + 0.05), 2.5) << text << " on " << back;
    }
  }
}

TEST(MenuConfig, DefaultsForWhatIsNotGiven) {
  const MenuConfig c = ParseMenuConfig("[company 01]\nDataDrive=F\n", "menu.conf");
  const handover::SharedBlock& s = c.settings;
  EXPECT_EQ(s.work_date, basic::WorkDateText(basic::Today()));
  EXPECT_EQ(s.workstation_no, 1);
  const std::int16_t colours[8] = {0, 14, 15, 14, 4, 0, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.colour[static_cast<std::size_t>(i)], colours[i]) << i;
  EXPECT_EQ(s.current_printer, 1);
  EXPECT_EQ(s.printer_width[0], 80);
  EXPECT_EQ(s.printer_page_length[8], 66);
  EXPECT_EQ(s.Currency(1), (handover::CurrencySetting{1.0f, "0.01", 2}));
  EXPECT_EQ(s.Currency(2), (handover::CurrencySetting{1936.27f, "1", 0}));
  EXPECT_EQ(s.amount_format, 1);
  EXPECT_EQ(s.amount_separator1, '.');
  EXPECT_EQ(s.amount_separator2, ',');
  EXPECT_EQ(s.arc_fix_flag, "");
}

TEST(MenuConfig, FaultsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "nessuna azienda configurata"},
      {"[suite]\nWorkDate=01-01-2004\n", "nessuna azienda configurata"},
      {"[company 01]\nCompanyData(2)=X\n", "riga 1: l'azienda 01 non ha DataDrive"},
      {"[company 01]\nDataDrive=FF\n", "riga 2: DataDrive deve essere una lettera"},
      {"[company 01]\nDataDrive=3\n", "riga 2: DataDrive deve essere una lettera"},
      {"[company 01]\nDataDrive F\n", "riga 2: manca \"=\""},
      {"[company 01]\nDataDrive=F\nWorkDate=01-01-2004\n",
       "riga 3: nome sconosciuto \"WorkDate\" nella sezione [company 01]"},
      {"[suite]\nDataDrive=F\n", "riga 2: nome sconosciuto \"DataDrive\" nella sezione [suite]"},
      {"[suite]\nProgramName=X\n", "riga 2: nome sconosciuto \"ProgramName\""},
      {"[suite]\n\nWorkstationNo=uno\n[company 01]\nDataDrive=F\n", "riga 3: valore non valido"},
      {"[suite]\nColour(16)=1\n[company 01]\nDataDrive=F\n", "riga 2: valore non valido"},
      {"[suite]\nColour(1)=1\nColour(1)=2\n[company 01]\nDataDrive=F\n",
       "riga 3: valore non valido"},
      {"[suite]\nWorkDate=13-01-2004\n[company 01]\nDataDrive=F\n",
       "riga 2: WorkDate deve essere una data valida"},
      {"[suite]\nWorkDate=02-29-2003\n[company 01]\nDataDrive=F\n",
       "riga 2: WorkDate deve essere una data valida"},
      {"[suite]\nWorkDate=2003-12-31\n[company 01]\nDataDrive=F\n",
       "riga 2: WorkDate deve essere una data valida"},
      {"[suite]\nWorkstationNo=-1\n[company 01]\nDataDrive=F\n",
       "riga 2: WorkstationNo deve essere"},
      {"[company 01]\nDataDrive=F\n[company 01]\nDataDrive=G\n",
       "riga 3: l'azienda 01 è già definita"},
      {"[company ../x]\nDataDrive=F\n", "riga 1: codice azienda non valido"},
      {"[company]\nDataDrive=F\n", "riga 1: codice azienda non valido"},
      {"[company 12345]\nDataDrive=F\n", "riga 1: codice azienda non valido"},
      {"[aziende]\n", "riga 1: sezione sconosciuta"},
      {"[suite\n", "riga 1: intestazione di sezione senza \"]\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseMenuConfig(c.text, "menu.conf");
      ADD_FAILURE() << "accepted";
    } catch (const MenuConfigError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("file di configurazione del menu menu.conf", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(MenuConfig, LeapDayAndCrLfLinesAreFine) {
  const MenuConfig c = ParseMenuConfig(
      "[suite]\r\nWorkDate=02-29-2004\r\n# note\r\n[company 01]\r\nDataDrive=F\r\n", "m");
  EXPECT_EQ(c.settings.work_date, "02-29-2004");
  EXPECT_EQ(c.companies.at(0).data_drive, "F");
}

TEST(MenuConfig, MissingFileIsAClearMessage) {
  testkit::ScratchDir dir;
  try {
    ReadMenuConfig(dir / "none.conf");
    ADD_FAILURE() << "read";
  } catch (const MenuConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("manca il file di configurazione del menu " +
                                         (dir / "none.conf").string()),
              std::string::npos);
  }
  testkit::WriteFile(dir / "ok.conf", "[company 01]\nDataDrive=F\n");
  EXPECT_EQ(ReadMenuConfig(dir / "ok.conf").companies.size(), 1u);
}

TEST(MenuConfig, FilesOverTheLimitAndEndlessOnesAreRefused) {
  testkit::ScratchDir dir;
  const std::string config = "[company 01]\nDataDrive=F\n";
  // Up to the limit a configuration reads, here padded with comment lines.
  std::string padded = config;
  while (padded.size() < kMaxMenuConfigBytes) padded += "# commento\n";
  padded.resize(kMaxMenuConfigBytes - 1);
  padded += '\n';
  testkit::WriteFile(dir / "at.conf", padded);
  EXPECT_EQ(ReadMenuConfig(dir / "at.conf").companies.size(), 1u);

  testkit::WriteFile(dir / "over.conf", padded + "\n");
  for (const std::filesystem::path& path :
       {dir / "over.conf", std::filesystem::path("/dev/zero")}) {
    try {
      ReadMenuConfig(path);
      ADD_FAILURE() << path << " read";
    } catch (const MenuConfigError& e) {
      EXPECT_EQ(std::string(e.what()), "il file di configurazione del menu " + path.string() +
                                           " supera 1 MiB, la dimensione massima");
    }
  }
}

}  // namespace
}  // namespace suite::riroruz
