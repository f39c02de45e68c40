#include "annex/davuzare.h"

#include <optional>

#include "annex/dialogue.h"
#include "annex/initialisation.h"
#include "annex/program_archives.h"
#include "annex/screen_layout.h"
#include "annex/update_pass.h"
#include "shared/frame.h"
#include "shared/program_main.h"

namespace suite::annex {

void RunDavuzare(core::Runtime& rt) {
  if (!OpenProgramArchives(rt)) shared::ProgramExit(rt, "RIRORUZ");
  shared::DrawTitleBar(rt, shared::Program::kDavuzare);
  rt.block.help_context = layout::kHelpContext;
  rt.block.help_step = layout::kStepTitle;

  const std::optional<DialogueAnswers> answers = RunDialogue(rt);
  if (answers) {
    // A hold given up (Esc in the box) goes back to the menu, nothing done.
    if (const std::optional<AnnexHold> hold = AnnexInitialisation(rt))
      AnnexUpdate(rt, *answers, *hold);
  }
  shared::ProgramExit(rt, "RIRORUZ");
}

int DavuzareMain() { return shared::RunProgram(shared::Program::kDavuzare, RunDavuzare); }

}  // namespace suite::annex
