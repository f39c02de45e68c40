#include "suite/arcfix/record_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/basic/text.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "runtime/input/keys.h"
#include "shared/error_trap.h"
#include "suite/arcfix/field_values.h"
#include "suite/arcfix/records.h"

namespace suite::arcfix {
namespace {

namespace key = input::key;

void Tell(core::Runtime& rt, std::vector<std::string> lines, int seconds = 0) {
  input::MessageBox(rt.console, lines, static_cast<int>(lines.size()), 0, 0, seconds);
}

class RecordForm {
 public:
  RecordForm(core::Runtime& rt, archive::ArchiveLibrary& library, std::int32_t rec)
      : rt_(rt), library_(library), rec_(rec) {}

  void Run() {
    if (rec_ > 0) {
      if (!shared::Attempt(rt_, [&] { library_.ReadForUpdate(rec_, kSlot); })) return;
    } else if (!shared::Attempt(rt_, [&] { BlankRecord(library_, kSlot); })) {
      return;
    }
    const archive::Slot& s = library_.SlotAt(kSlot);
    count_ = s.FieldCount();
    values_.assign(static_cast<size_t>(count_) + 1, std::string{});
    changed_.assign(static_cast<size_t>(count_) + 1, false);
    for (int f = 1; f <= count_; ++f)
      shared::Attempt(rt_, [&] { values_[static_cast<size_t>(f)] = library_.GetField(kSlot, f); });
    Edit();
    Decide();
  }

 private:
  const archive::FieldDef& Def(int f) const {
    return library_.SlotAt(kSlot).field_defs[static_cast<size_t>(f)];
  }
  int Pages() const { return std::max(1, (count_ + kFieldsPerPage - 1) / kFieldsPerPage); }
  static int PageOf(int f) { return (f - 1) / kFieldsPerPage; }
  static int RowOf(int f) { return kFirstRow + (f - 1) % kFieldsPerPage; }
  static int Shown(const archive::FieldDef& def) { return std::min(EditWidth(def), kShownCells); }

  void DrawPage(int page) {
    input::Console& console = rt_.console;
    input::ClearFrom(console, 4);
    const std::string title =
        rec_ > 0 ? "Record " + std::to_string(rec_) : std::string("Nuovo Record");
    console.screen.PrintAt(4, 2, title + "  -  " + library_.SlotAt(kSlot).layout_name);
    console.screen.PrintAt(4, 68,
                           "Pag. " + std::to_string(page + 1) + "/" + std::to_string(Pages()));
    for (int f = page * kFieldsPerPage + 1; f <= std::min(count_, (page + 1) * kFieldsPerPage);
         ++f) {
      console.screen.PrintAt(RowOf(f), 2, basic::LeftText(FieldLabel(Def(f)), 20));
      console.screen.PrintAt(RowOf(f), kValueColumn,
                             basic::LeftText(values_[static_cast<size_t>(f)], Shown(Def(f))));
    }
    console.screen.PrintAt(23, 2,
                           "Enter Campo Seguente   \x18 \x19 Campo   PgUp PgDn Pagina   Esc Fine");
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
      input::InputField(rt_.console, result, kValueColumn, RowOf(f), length, EditKind(def), value);
      if (!result.empty() && static_cast<unsigned char>(result[0]) < ' ') {
        if (result == key::kEsc) return;
        if (result == key::kUp) f = std::max(1, f - 1);
        if (result == key::kDown || result == key::kTab) f = std::min(count_, f + 1);
        if (result == key::kPgDn) f = std::min(count_, (PageOf(f) + 1) * kFieldsPerPage + 1);
        if (result == key::kPgUp) f = std::max(0, PageOf(f) - 1) * kFieldsPerPage + 1;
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
    std::vector<std::string> items;
    if (rec_ > 0) {
      items = {"Registra Modifiche", "Cancella Record", "Annulla"};
    } else {
      items = {"Registra Nuovo Record", "Annulla"};
    }
    const int chosen =
        input::ChoiceBox(rt_.console, items, static_cast<int>(items.size()), 1, 0, 0, 0, 0,
                         rec_ > 0 ? "Record " + std::to_string(rec_) : "Nuovo Record");
    if (chosen == 1) Store();
    if (chosen == 2 && rec_ > 0) Clear();
  }

  void Store() {
    for (int f = 1; f <= count_; ++f) {
      if (!changed_[static_cast<size_t>(f)]) continue;
      std::string prepared = values_[static_cast<size_t>(f)];
      PrepareValue(Def(f), prepared);
      shared::Attempt(rt_, [&] { library_.SetField(kSlot, f, prepared); });
    }
    const bool adding = rec_ == 0;
    std::int32_t rec = rec_;
    if (!shared::Attempt(rt_, [&] {
          library_.StoreRecord(kSlot,
                               adding ? archive::StoreOp::kInsert : archive::StoreOp::kModify, rec);
        })) {
      Tell(rt_, {"Record non Registrato"});
    } else if (rt_.db_status != 0) {
      Tell(rt_,
           {"Errore su Indice: stato " + std::to_string(rt_.db_status), "Record non Registrato"});
    } else {
      Tell(rt_, {"Record " + std::to_string(rec) + " Registrato"}, 2);
    }
  }

  void Clear() {
    const std::string answer = input::MessageBox(
        rt_.console, {"Cancellare il Record " + std::to_string(rec_) + " ?", "(S/N)"}, 2, 0, 0, 0);
    if (basic::UpperCase(answer) != "S") return;
    std::int32_t rec = rec_;
    if (!shared::Attempt(rt_,
                         [&] { library_.StoreRecord(kSlot, archive::StoreOp::kClear, rec); })) {
      Tell(rt_, {"Record non Cancellato"});
    } else if (rt_.db_status != 0) {
      Tell(rt_,
           {"Errore su Indice: stato " + std::to_string(rt_.db_status), "Record non Cancellato"});
    } else {
      Tell(rt_, {"Record " + std::to_string(rec_) + " Cancellato"}, 2);
    }
  }

  core::Runtime& rt_;
  archive::ArchiveLibrary& library_;
  std::int32_t rec_;
  int count_ = 0;
  std::vector<std::string> values_;
  std::vector<bool> changed_;
};

}  // namespace

void EditRecord(core::Runtime& rt, archive::ArchiveLibrary& library, std::int32_t rec) {
  RecordForm(rt, library, rec).Run();
}

}  // namespace suite::arcfix
