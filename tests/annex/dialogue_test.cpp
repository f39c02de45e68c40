// The dialogue and the screen: fields, defaults, refusals, help steps, and
// where every text stands.
#include <gtest/gtest.h>

#include "annex/screen.h"
#include "davuzare_fixture.h"
#include "runtime/input/keys.h"

namespace suite::annex {
namespace {

using company::EntryFields;
namespace key = input::key;

class Dialogue : public DavuzareFixture {
 protected:
  void SetUp() override {
    AddStandardParties();
    Add(EntryFields{.date = "10/03/03",
                    .register_code = "V1",
                    .party_account = "12010001",
                    .lines = {{"20", Money("100"), Money("20")}}});
    Add(EntryFields{.date = "11/03/03",
                    .register_code = "A1",
                    .party_account = "40010001",
                    .lines = {{"10", Money("10"), Money("1")}}});
    Add(EntryFields{.date = "12/03/03",
                    .register_code = "C1",
                    .party_account = "18010001",
                    .lines = {{"20", Money("5"), Money("1")}}});
    Write();
  }
};

TEST_F(Dialogue, ScreenOfTheDialogueTheInitialisationAndThePass) {
  const RunOutcome out = Run("<Enter><Enter><Enter><Snap dialogue><Enter><Snap init><Enter>");
  ASSERT_EQ(out.status, 0);
  const std::vector<std::string> dialogue = Snap("dialogue");
  ASSERT_EQ(dialogue.size(), 25u);
  const std::vector<std::string> expected_dialogue = {
      "╔══════════════════════════════════════════════════════════════════════════════╗",
      "║                  A G G I O R N A M E N T O   A L L E G A T I                 ║",
      "╚══════════════════════════════════════════════════════════════════════════════╝",
      "",
      "",
      "",
      "     Data Iniziale 01/01/03",
      "",
      "     Data Finale   31/12/03",
      "",
      "     Numero di registro: .",
      "",
      "",
      "",
      "     Registrazioni di Prima Nota : 3",
      "",
      "",
      "",
      "",
      "",
      "     Effettuo Aggiornamento ? S",
      "",
      "",
      "",
      " F1 Aiuto",
  };
  EXPECT_EQ(dialogue, expected_dialogue);

  const std::vector<std::string> init = Snap("init");
  ASSERT_EQ(init.size(), 25u);
  EXPECT_EQ(init[6], "     Data Iniziale 01/01/03                    Eseguo Inizializzazione  ? S");
  EXPECT_EQ(init[10],
            "     Numero di registro: .                     Clienti da Inizializzare : 3");
  EXPECT_EQ(init[12],
            "                                               Clienti    Inizializzati : 0");
  EXPECT_EQ(init[14],
            "     Registrazioni di Prima Nota : 3           Fornitori da Inizializz. : 2");
  EXPECT_EQ(init[16],
            "                                               Fornitori  Inizializzati : 0");
  EXPECT_EQ(init[18],
            "                                               Progr.Iva da Inizializz. : 32");
  EXPECT_EQ(init[20],
            "     Effettuo Aggiornamento ? S                Progr.Iva  Inizializzati : 0");

  // At the end: the counters of the initialisation and of the pass.
  EXPECT_EQ(out.Row(13),
            "     Registrazione da Aggiornare : 3           Clienti    Inizializzati : 3");
  EXPECT_EQ(out.Row(15),
            "     Numero Record da Aggiornare : 3           Fornitori da Inizializz. : 2");
  EXPECT_EQ(out.Row(16), "     Codice Conto  da Aggiornare : 18010001");
  EXPECT_EQ(out.Row(17),
            "     Aliquota Iva  da Aggiornare : 20          Fornitori  Inizializzati : 2");
  EXPECT_EQ(out.Row(21),
            "     Effettuo Aggiornamento ? S                Progr.Iva  Inizializzati : 32");
  EXPECT_EQ(out.block.help_context, 94);
  EXPECT_EQ(out.block.program_name, "DAVUZARE");
  EXPECT_EQ(out.block.header_texts[0], "Aggiornamento Dati per Davuzare");
}

TEST_F(Dialogue, RefusalsBeepAndAskAgain) {
  // A refused answer is asked again in place, so each script goes on with
  // the same field; "<Enter>" takes a field's default.
  struct Case {
    const char* what;
    std::string keys;
    int beeps;
    const char* entries_read;
  };
  const Case cases[] = {
      {"31 February as start date", "310203<Enter><Enter><Enter><Enter><Enter><Enter>", 1, "3"},
      {"day 32 as end date", "<Enter>320103<Enter><Enter><Enter><Enter><Enter>", 1, "3"},
      {"two bad end dates", "<Enter>000003<Enter>311303<Enter>100303<Enter><Enter><Enter><Enter>",
       2, "2"},
      {"a register letter, without a beep", "<Enter><Enter>A<Enter><Enter><Enter><Enter>", 0, "3"},
      {"a blank register, without a beep", "<Enter><Enter> <Enter>1<Enter><Enter><Enter>", 0, "3"},
      {"X to the update question starts again from the start date",
       "<Enter><Enter><Enter>X<Enter>150303<Enter><Enter><Enter><Enter><Enter>", 1, "0"},
  };
  for (const Case& c : cases) {
    const RunOutcome out = Run(c.keys);
    EXPECT_EQ(out.status, 0) << c.what;
    EXPECT_EQ(out.beeps, c.beeps) << c.what;
    EXPECT_EQ(out.Cells(13, 1, 47),
              std::string("     Registrazione da Aggiornare : ") + c.entries_read)
        << c.what;
  }
}

// A refusal says why on the status row until an answer is taken, and the
// help key is back there; Esc then leaves for the menu.
TEST_F(Dialogue, RefusalsSayWhyOnTheStatusRow) {
  constexpr std::string_view kHelpKeyRow = " F1 Aiuto";
  struct Case {
    const char* keys;
    std::string_view status;
  };
  const Case cases[] = {
      {"310203<Enter><Snap s>", layout::kBadDateText},
      {"<Enter>320103<Enter><Snap s>", layout::kBadDateText},
      {"<Enter><Enter>A<Enter><Snap s>", layout::kBadRegisterText},
      {"<Enter><Enter><Enter>X<Enter><Snap s>", layout::kBadUpdateText},
      {"<Enter><Enter><Enter><Enter>X<Enter><Snap s>", layout::kBadInitText},
      {"310203<Enter>010103<Enter><Snap s>", kHelpKeyRow},
      {"<Up><Snap s>", kHelpKeyRow},  // a key that leaves the field is no date typed wrong
  };
  for (const Case& c : cases) {
    const RunOutcome out = Run(std::string(c.keys) + "<Esc>");
    EXPECT_EQ(out.output, "CHAIN RIRORUZ\n") << c.keys;
    EXPECT_EQ(out.keys_left, 0u) << c.keys;
    EXPECT_EQ(Snap("s").at(24), c.status) << c.keys;
  }
}

TEST_F(Dialogue, TheDateRangeTyped) {
  Answers answers;
  answers.start = "110303";
  answers.end = "110303";
  ASSERT_EQ(Run(answers.Script()).status, 0);
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{}));
  EXPECT_EQ(Of(Progressive("PROGA", k10)), (Pair{Money("10"), Money("1")}));
  EXPECT_EQ(Of(Progressive("PROGC", k20)), (Pair{}));
}

TEST_F(Dialogue, NoToTheUpdateQuestionLeavesEverythingAsItWas) {
  const std::string before =
      FileBytes("PROGV01.SYS") + FileBytes("CLI01.DAT") + FileBytes("IMPAL01.SYS");
  const RunOutcome out = Run("<Enter><Enter><Enter>n<Enter>");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(FileBytes("PROGV01.SYS") + FileBytes("CLI01.DAT") + FileBytes("IMPAL01.SYS"), before);
}

TEST_F(Dialogue, HelpSteps) {
  core::Runtime rt({{'F', Drive()}}, "");
  const std::string e(key::kEnter);
  auto keys = std::make_unique<ListKeys>(
      std::vector<std::string>{"x", e, e, e, "Q", e, e, e, e, e, e}, rt.block.help_step);
  ListKeys& seen = *keys;
  rt.UseKeys(std::move(keys));
  ASSERT_EQ(RunIn(rt).status, 0);
  // "x" is refused by the date field itself; "Q" to the update question
  // starts the dialogue again.
  const std::vector<std::int16_t> expected = {2, 2, 3, 3, 4, 4, 2, 3, 3, 4, 5};
  EXPECT_EQ(seen.steps, expected);
}

}  // namespace
}  // namespace suite::annex
