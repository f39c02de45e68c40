// The record form of arcfix: one record's fields on the screen, one
// InputField per field beside its name, then the choice of what to do.
//
// EditRecord(rt, library, rec), rec 0 for a new record:
//  1. The record is read for update (ReadForUpdate; a failure that the
//     user abandons in the error box ends the form), or made empty for a
//     new one.
//  2. The fields, a page of them as kFieldPage places them, "Pag. p/n" at
//     row kTitleRow (screen.h).
//  3. Field by field (kFieldKeys): Enter takes the value and goes to the
//     next field (after the last one, to step 4), Up and Down (or Tab) move
//     between fields, PgUp and PgDn between pages, Esc goes to step 4. A
//     value the field cannot hold (field_values.h) is refused with a
//     message box and the field is asked again.
//  4. The choice (ChoiceBox, kRecordMenu or kNewRecordMenu): store the
//     record (StoreRecord "M", or "I" for a new one), clear it (StoreRecord
//     "C", after "S" to the question; not for a new record), or leave it as
//     it is. Storing and clearing are one change of the archive
//     (arcfix_archives.h ChangeArchive): the record is read again and only
//     the fields changed in the form are set in it; when its keys are no
//     longer those the form read, it is another record now and nothing is
//     written ("Record Cambiato da un'Altra Postazione"). The outcome is
//     told in a message box: stored, cleared, or the index status that
//     refused it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/input/choice_box.h"
#include "shared/archive/archive_library.h"
#include "suite/arcfix/screen.h"

namespace suite::arcfix {

void EditRecord(core::Runtime& rt, archive::ArchiveLibrary& library, std::int32_t rec);

// The pieces the archive screen shares with the form.

// A message box of `lines`, closed by a key or after `seconds` (0: a key).
void Tell(core::Runtime& rt, const std::vector<std::string>& lines, int seconds = 0);

// "Errore su Indice: stato 5": the index refused a store.
std::string IndexFailure(std::int16_t status);

// A key the user typed to leave an input field, rather than its text.
bool IsLeaving(const std::string& answer);

// The list of `choices` (ChoiceBox at `top`, opening on `current`, which
// then becomes the one chosen); what the one chosen does, nothing for Esc.
template <class Action>
std::optional<Action> Choose(core::Runtime& rt, std::span<const Choice<Action>> choices,
                             int& current, int top, std::string_view title) {
  std::vector<std::string> captions;
  for (const Choice<Action>& c : choices) captions.emplace_back(c.caption);
  const int chosen = input::ChoiceBox(rt.console, captions, static_cast<int>(captions.size()),
                                      current, 0, top, 0, 0, std::string(title));
  if (chosen == 0) return std::nullopt;
  current = chosen;
  return choices[static_cast<std::size_t>(chosen - 1)].action;
}

}  // namespace suite::arcfix
