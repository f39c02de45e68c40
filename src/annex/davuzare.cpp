#include "annex/davuzare.h"

#include <optional>

#include "annex/davuzare_archives.h"
#include "annex/dialogue.h"
#include "annex/initialisation.h"
#include "annex/screen.h"
#include "annex/update_pass.h"
#include "ledger/table_hold.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "shared/program_table.h"

namespace suite::annex {

void RunDavuzare(core::Runtime& rt) {
  constexpr shared::Program kDavuzare = shared::Program::kDavuzare;
  if (!OpenDavuzareArchives(rt)) shared::ProgramExit(rt, shared::Successor(kDavuzare));
  shared::DrawTitleBar(rt, kDavuzare);
  rt.block.help_context = layout::kHelpContext;
  rt.block.help_step = layout::kStepTitle;

  const std::optional<DialogueAnswers> answers = RunDialogue(rt);
  // Esc at the initialisation question, or a hold given up (Esc in the
  // box), goes back to the menu, nothing done.
  if (answers) {
    if (const shared::Result<ledger::TableHold> codes =
            ledger::TakeTableHold(rt, ledger::Archive::kVatCodes)) {
      if (const shared::Result<Initialised> init = AnnexInitialisation(rt))
        rt.block.SetExitSummary(UpdateSummary(AnnexUpdate(rt, *answers, *init)));
      ledger::ReleaseTableHold(rt, *codes);
    }
  }
  shared::ProgramExit(rt, shared::Successor(kDavuzare));
}

int Main(int, char**) { return shared::RunProgram(shared::Program::kDavuzare, RunDavuzare); }

}  // namespace suite::annex
