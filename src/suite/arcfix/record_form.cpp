#include "suite/arcfix/record_form.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/statements.h"
#include "suite/arcfix/arcfix_archives.h"
#include "suite/arcfix/field_values.h"
#include "suite/arcfix/screen.h"

namespace suite::arcfix {
namespace {

class RecordForm {
 public:
  RecordForm(core::Runtime& rt, archive::ArchiveLibrary& library, std::int32_t rec)
      : rt_(rt), library_(library), rec_(rec) {}

  void Run() {
    if (rec_ > 0) {
      if (!shared::RunStatement(rt_, [&] { library_.ReadForUpdate(rec_, kSlot); })) return;
      read_keys_ = library_.SlotAt(kSlot).old_keys;
    } else if (!shared::RunStatement(rt_, [&] { BlankRecord(library_, kSlot); })) {
      return;
    }
    const archive::Slot& s = library_.SlotAt(kSlot);
    count_ = s.FieldCount();
    values_.assign(static_cast<size_t>(count_) + 1, std::string{});
    changed_.assign(static_cast<size_t>(count_) + 1, false);
    for (int f = 1; f <= count_; ++f) {
      if (shared::Result<std::string> value =
              shared::RunStatement(rt_, [&] { return library_.GetField(kSlot, f); }))
        values_[static_cast<size_t>(f)] = std::move(*value);
    }
    Edit();
    Decide();
  }

 private:
  const archive::FieldDef& Def(int f) const {
    return library_.SlotAt(kSlot).field_defs[static_cast<size_t>(f)];
  }
  int Pages() const { return std::max(1, (count_ + kFieldPage.fields - 1) / kFieldPage.fields); }
  static int PageOf(int f) { return (f - 1) / kFieldPage.fields; }
  static int FirstOfPage(int page) { return page * kFieldPage.fields + 1; }
  static int RowOf(int f) { return kFieldPage.first_row + (f - 1) % kFieldPage.fields; }
  static int Shown(const archive::FieldDef& def) {
    return std::min(EditWidth(def), kFieldPage.value_cells);
  }
  std::string Title() const {
    return rec_ > 0 ? "Record " + std::to_string(rec_) : std::string("Nuovo Record");
  }

  void DrawPage(int page) {
    input::Console& console = rt_.console;
    input::ClearFrom(console, kTitleRow);
    console.screen.PrintAt(kTitleRow, kFieldPage.label_column,
                           Title() + "  -  " + library_.SlotAt(kSlot).layout_name);
    console.screen.PrintAt(
        kPageText.row, kPageText.column,
        std::string(kPageText.text) + std::to_string(page + 1) + "/" + std::to_string(Pages()));
    for (int f = FirstOfPage(page); f <= std::min(count_, FirstOfPage(page + 1) - 1); ++f) {
      console.screen.PrintAt(RowOf(f), kFieldPage.label_column,
                             basic::LeftText(FieldLabel(Def(f)), kFieldPage.label_cells));
      console.screen.PrintAt(RowOf(f), kFieldPage.value_column,
                             basic::LeftText(values_[static_cast<size_t>(f)], Shown(Def(f))));
    }
    console.screen.PrintAt(kFieldKeysRow, kFieldPage.label_column, kFieldKeys.Line(kFieldKeyGap));
  }

  // The field the key moves to from field `f`.
  int Moved(FieldKey key, int f) const {
    switch (key) {
      case FieldKey::kPrevious:
        return std::max(1, f - 1);
      case FieldKey::kNext:
        return std::min(count_, f + 1);
      case FieldKey::kNextPage:
        return std::min(count_, FirstOfPage(PageOf(f) + 1));
      case FieldKey::kPreviousPage:
        return FirstOfPage(std::max(0, PageOf(f) - 1));
      case FieldKey::kStop:
      case FieldKey::kHelp:
        break;
    }
    return f;
  }

  void Edit() {
    if (count_ == 0) {
      DrawPage(0);
      return;
    }
    int f = 1;
    int drawn = -1;
    for (;;) {
      if (PageOf(f) != drawn) {
        drawn = PageOf(f);
        DrawPage(drawn);
      }
      const archive::FieldDef& def = Def(f);
      const int width = EditWidth(def);
      const int shown = Shown(def);
      const int length = shown < width ? shown * 256 + width : width;
      std::string result;
      std::string& value = values_[static_cast<size_t>(f)];
      rt_.block.help_step = kStepField;
      input::InputField(rt_.console, result, kFieldPage.value_column, RowOf(f), length,
                        EditKind(def), value);
      if (IsLeaving(result)) {
        const std::optional<FieldKey> key = kFieldKeys.ActionOf(result);
        if (key == FieldKey::kStop) return;
        if (key) f = Moved(*key, f);
        continue;
      }
      std::string prepared = result;
      const ValueCheck check = PrepareValue(def, prepared);
      if (check != ValueCheck::kOk) {
        Tell(rt_, {FieldLabel(def) + ": " + std::string(CheckText(check))});
        continue;
      }
      if (result != basic::WithoutTrailingBlanks(value)) {
        value = result;
        changed_[static_cast<size_t>(f)] = true;
      }
      if (f == count_) return;
      ++f;
    }
  }

  void Decide() {
    using Choices = std::span<const Choice<RecordChoice>>;
    int current = 1;
    rt_.block.help_step = kStepRecordMenu;
    const std::optional<RecordChoice> choice =
        Choose(rt_, rec_ > 0 ? Choices(kRecordMenu) : Choices(kNewRecordMenu), current, 0, Title());
    if (choice == RecordChoice::kStore) Store();
    if (choice == RecordChoice::kClear) Clear();
  }

  // StoreRecord by `op` as one change of the archive (ChangeArchive), and
  // a message box of how it went: `not_done` when it was given up or the
  // index refused it, "Record n " + `done` for 2 seconds when it was
  // carried out. The record is read again for the change and only the
  // fields the user changed are set in it, so that nothing another
  // workstation wrote meanwhile is undone; a record whose keys are no longer
  // those the form read (the table saved anew in another order) is another
  // record now, and nothing is written.
  void StoreAndTell(archive::StoreOp op, std::string_view done, std::string_view not_done) {
    std::int32_t rec = rec_;
    bool moved = false;
    const shared::Result<> changed = ChangeArchive(rt_, library_, kSlot, [&] {
      rec = rec_;
      if (rec_ > 0) {
        library_.ReadForUpdate(rec_, kSlot);
        moved = library_.SlotAt(kSlot).old_keys != read_keys_;
        if (moved) return;
      }
      if (op != archive::StoreOp::kClear) SetChangedFields();
      library_.StoreRecord(kSlot, op, rec);
    });
    if (!changed) {
      Tell(rt_, {std::string(not_done)});
    } else if (moved) {
      Tell(rt_, {"Record Cambiato da un'Altra Postazione", std::string(not_done)});
    } else if (rt_.db_status != 0) {
      Tell(rt_, {IndexFailure(rt_.db_status), std::string(not_done)});
    } else {
      Tell(rt_, {"Record " + std::to_string(rec) + " " + std::string(done)}, 2);
    }
  }

  void SetChangedFields() {
    for (int f = 1; f <= count_; ++f) {
      if (!changed_[static_cast<size_t>(f)]) continue;
      std::string prepared = values_[static_cast<size_t>(f)];
      PrepareValue(Def(f), prepared);
      library_.SetField(kSlot, f, prepared);
    }
  }

  void Store() {
    StoreAndTell(rec_ == 0 ? archive::StoreOp::kInsert : archive::StoreOp::kModify, "Registrato",
                 "Record non Registrato");
  }

  void Clear() {
    rt_.block.help_step = kStepClear;
    const std::string answer = input::MessageBox(
        rt_.console, {"Cancellare il Record " + std::to_string(rec_) + " ?", "(S/N)"}, 2, 0, 0, 0);
    if (basic::UpperCase(answer) != "S") return;
    StoreAndTell(archive::StoreOp::kClear, "Cancellato", "Record non Cancellato");
  }

  core::Runtime& rt_;
  archive::ArchiveLibrary& library_;
  std::int32_t rec_;
  int count_ = 0;
  std::vector<std::string> values_;
  std::vector<bool> changed_;
  std::array<std::string, archive::MaxKeys + 1> read_keys_{};  // as the form read them
};

}  // namespace

void EditRecord(core::Runtime& rt, archive::ArchiveLibrary& library, std::int32_t rec) {
  RecordForm(rt, library, rec).Run();
}

void Tell(core::Runtime& rt, const std::vector<std::string>& lines, int seconds) {
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, seconds);
}

std::string IndexFailure(std::int16_t status) {
  return "Errore su Indice: stato " + std::to_string(status);
}

bool IsLeaving(const std::string& answer) {
  return !answer.empty() && static_cast<unsigned char>(answer[0]) < ' ';
}

}  // namespace suite::arcfix
