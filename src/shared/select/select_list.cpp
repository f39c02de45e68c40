/*
 * Lets the user type a start key and then pick a record from a paged window over an index. Run
 * saves and draws the window, Choose reads the start key and handles the keys, and a guard puts
 * the screen back. The pages come from ScanPage, which depends on two things the index commands
 * leave behind: rt.db_status and the record number in number_. Both always describe the entry to
 * be looked at next, so paging forward simply goes on scanning, while PageBack must first move the
 * index. ShowPage turns the records into texts_, and PaintLine reuses these without reading again.
 */
#include "shared/select/select_list.h"

#include <algorithm>
#include <vector>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/handover/shared_block.h"
#include "runtime/index/command_text.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "runtime/input/keys.h"
#include "shared/error_trap.h"
#include "shared/filter/filter.h"
#include "shared/select/archive_fields.h"
#include "shared/statements.h"

namespace suite::select {
namespace {

namespace key = input::key;

constexpr char kRule = '\xCD';       // 205, double horizontal line
constexpr char kMarkLeft = '\x10';   // 16, the current line's left mark
constexpr char kMarkRight = '\x11';  // 17, its right mark

// A negative width counts as 0; converted to size_t unchecked it would ask for an enormous string.
std::string PadOrCut(std::string text, int width) {
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return text;
}

// VAL of a layout number as a whole number; `fallback` when it does not
// fit an integer.
int WholeValue(std::string_view text, int fallback) {
  double v = 0;
  try {
    v = basic::TextValue(text);
  } catch (const RuntimeError&) {
    return fallback;
  }
  // Written as a negated range test so that a value that is not a number also takes the fallback;
  // RoundInt16 then only gets what fits.
  if (!(v >= -32768.0 && v <= 32767.0)) return fallback;
  return basic::RoundInt16(v);
}

struct ColumnDef {
  int field = 0;
  bool has_width = false;
  int width = 0;
};

// "3,10" gives field 3 cut or padded to 10 characters, while "3" gives field 3 at its own length.
// A field number that does not fit becomes -1, which LineText shows as nothing.
ColumnDef ParseColumn(std::string_view def) {
  ColumnDef column;
  const size_t comma = def.find(',');
  column.field = WholeValue(def.substr(0, comma), -1);
  if (comma != std::string_view::npos) {
    column.has_width = true;
    column.width = WholeValue(def.substr(comma + 1), 0);
  }
  return column;
}

// The page number right-aligned in three characters (its last three).
std::string PageText(int page) { return basic::RightText("   " + std::to_string(page), 3); }

class SelectionList {
 public:
  SelectionList(core::Runtime& rt, archive::ArchiveLibrary& library, int slot, int key_number)
      : rt_(rt),
        state_(SelectStateOf(rt)),
        library_(library),
        slot_(slot),
        key_(key_number),
        title_("SELEZIONE " + library.SlotAt(slot).layout_name),
        geometry_(
            GeometryOf(library.SlotAt(slot).list_width, rt.block.screen_rows, title_.size())) {}

  // The guard is made after Open because Open saves the rectangle it puts back. Choose's result is
  // worked out before the guard's destructor runs.
  std::int32_t Run() {
    Open();
    // The rectangle comes back however the list ends, a failure included.
    struct Restore {
      SelectionList& list;
      ~Restore() {
        const ListGeometry& g = list.geometry_;
        input::RestoreArea(list.rt_.console, g.top, g.left, g.bottom, g.right);
      }
    } restore{*this};
    return Choose();
  }

 private:
  int Colour(handover::ColourName name) const { return rt_.block.colour[name]; }
  int Row(int line) const { return 6 + line; }
  int N() const { return geometry_.lines; }
  int W() const { return geometry_.text_width; }
  bool Filtered() const { return !state_.filter_text.empty(); }

  void Open() {
    input::Console& console = rt_.console;
    const ListGeometry& g = geometry_;
    input::SaveArea(console, g.top, g.left, g.bottom, g.right);
    input::DrawBox(console, g.top, g.left, g.bottom, g.right, Colour(handover::kTitleColour),
                   Colour(handover::kWindowColour), Colour(handover::kAccentColour));
    console.screen.ShowCursor(false);
    // The title is cut before it is centred, so blanks and title together stay within title_room
    // and clear of the page text. With L = 39, W is 37 and the room 31: a title of 17 characters
    // gets 7 blanks.
    const std::string title = title_.substr(0, static_cast<size_t>(g.title_room));
    console.screen.PrintAt(
        5, g.left + 1,
        std::string(static_cast<size_t>(CentringBlanks(g.title_room, title.size())), ' ') + title);
    const std::string footer = ListFooter();
    console.screen.PrintAt(
        g.bottom - 1, g.left + 1,
        std::string(static_cast<size_t>(CentringBlanks(W(), footer.size())), ' ') + footer);
    input::SetTextColour(console, Colour(handover::kAccentColour));
    console.screen.PrintAt(6, g.left + 1, Rule());
    console.screen.PrintAt(g.bottom - 2, g.left + 1, Rule());
  }

  std::string Rule() const { return std::string(static_cast<size_t>(W() + 2), kRule); }

  std::int32_t Choose() {
    std::string answer;
    input::InputField(rt_.console, answer, geometry_.left + 2, 7, W(), " ", "");
    // The cast matters where char is signed: code page 437 letters above 127 would be negative and
    // pass for a leaving key. An empty answer is no leaving key and goes on to the list.
    if (!answer.empty() && static_cast<unsigned char>(answer[0]) < ' ') return 0;
    typed_ = basic::UpperCase(answer);

    Position();
    records_ = ScanPage();
    // From here on records_ is never empty while the key loop runs, so current stays within 1 and
    // its size and the indexing by current - 1 is valid.
    if (records_.empty()) return 0;
    page_ = 1;
    ShowPage();

    int current = 1;
    // 0 means that no line of the page on show carries the marks yet. It is set back after each
    // ShowPage, which paints all lines as normal; otherwise a new page with current at 1 could
    // stay without a marked line.
    int highlighted = 0;
    for (;;) {
      if (current != highlighted) {
        if (highlighted >= 1) PaintLine(highlighted, false);
        PaintLine(current, true);
        highlighted = current;
      }
      const std::string k = input::PollKey(rt_.console);
      const int count = static_cast<int>(records_.size());
      if (k == key::kEsc) return 0;
      if (k == key::kEnter) return records_[static_cast<size_t>(current - 1)];
      if (k == key::kTab) return -records_[static_cast<size_t>(current - 1)];
      if (k == key::kUp) {
        current = current > 1 ? current - 1 : count;
      } else if (k == key::kDown) {
        current = current < count ? current + 1 : 1;
      } else if (k == key::kPgDn && count == N()) {
        // Scanned into a local vector, so that an empty continuation leaves records_ and the page
        // on the screen matching each other.
        std::vector<std::int32_t> next = ScanPage();
        if (next.empty()) continue;
        records_ = std::move(next);
        ++page_;
        ShowPage();
        current = 1;
        highlighted = 0;
      } else if (k == key::kPgUp && page_ > 1) {
        // Lowered before the call, since PageBack takes page_ as the page wanted and count as the
        // lines of the page still shown.
        --page_;
        if (!PageBack(count)) return 0;
        ShowPage();
        current = 1;
        highlighted = 0;
      }
    }
  }

  // Positions on the first key at or after the typed one.
  void Position() {
    // Get takes the key number before the slot, Previous the slot before the key number. Both are
    // plain int, so the compiler would not notice a swap.
    core::DbCommand(rt_, index::Get(key_, slot_, typed_), number_);
    // Status 15 must become 0 here, because ScanPage only goes on while the status is 0 and would
    // otherwise return an empty page.
    if (rt_.db_status == 15) rt_.db_status = 0;
  }

  // Fills records_ for page_ (already the page before), from a page of
  // `count` lines; false when it comes out empty.
  bool PageBack(int count) {
    // Going back to page 2 under a filter scans pages 1 and 2 from the typed key; each pass
    // overwrites records_, so the last one remains.
    if (page_ == 1 || Filtered()) {
      Position();
      for (int p = 1; p <= page_; ++p) records_ = ScanPage();
    } else {
      // From just past the page (or past the end of the index, where the
      // first "P" gives the last entry) back to the first line of the page
      // before.
      for (int i = 0; i < N() + count; ++i)
        if (core::DbCommand(rt_, index::Previous(slot_, key_), number_) != 0) break;
      // With 14 lines per page and 5 on the last one, 19 steps back have led here: 5 to the first
      // line of that page and 14 more to the first line of the page before.
      records_ = ScanPage();
    }
    return !records_.empty();
  }

  // The records of one page, scanning on from the index position.
  std::vector<std::int32_t> ScanPage() {
    std::vector<std::int32_t> records;
    // The step to the next entry also follows the last record listed, so a full page leaves
    // number_ on the first entry not yet looked at. The next call starts there, without skipping
    // or repeating one. Once the index has ended, the non-zero status makes a further call return
    // nothing.
    while (rt_.db_status == 0 && static_cast<int>(records.size()) < N()) {
      const auto rec = static_cast<std::int32_t>(shared::RecordOf(number_));
      if (Listed(rec)) records.push_back(rec);
      core::DbCommand(rt_, index::Next(slot_), number_);
    }
    return records;
  }

  // Reading makes the record the slot's current one, and ArchiveFields takes its fields from
  // there, so the read must come before the filter.
  bool Listed(std::int32_t rec) {
    if (!Filtered()) return true;
    // A record that could not be read is not listed: its fields are unknown.
    if (!shared::Attempt(rt_, [&] { library_.ReadRecord(rec, slot_); })) return false;
    ArchiveFields fields(library_);
    // Starts as kFails, so a record whose filter evaluation is given up is left out.
    std::int16_t result = filter::kFails;
    shared::Attempt(rt_, [&] { result = filter::FilterResult(fields, state_.filter_text); });
    return result == filter::kHolds;
  }

  // Reads the record again, since without a filter the scan never read it and with one the slot
  // has moved on to later records. A record that cannot be read gives a blank line but can still
  // be chosen.
  std::string LineText(std::int32_t rec) {
    std::string text;
    if (shared::Attempt(rt_, [&] { library_.ReadRecord(rec, slot_); })) {
      const archive::Slot& s = library_.SlotAt(slot_);
      const int columns = std::clamp<int>(s.list_columns, 0, archive::MaxListColumns);
      // Definitions are counted from 1. "1,5" and "2" with the fields "AB" and "ROMA" give a
      // blank, "AB" padded to five, a blank and "ROMA".
      for (int c = 1; c <= columns; ++c) {
        const ColumnDef column = ParseColumn(s.list_column_defs[static_cast<size_t>(c)]);
        std::string field;
        // A column naming no field entry at all shows nothing.
        if (column.field >= 0 && column.field <= archive::MaxFields)
          shared::Attempt(rt_, [&] { field = library_.GetField(slot_, column.field); });
        text += ' ';
        text += column.has_width ? PadOrCut(std::move(field), column.width) : field;
      }
    }
    // Exactly W characters, so that with a blank or mark on either side a line fills columns L + 1
    // to 78 and stops short of the frame.
    return PadOrCut(std::move(text), W());
  }

  void ShowPage() {
    texts_.clear();
    for (const std::int32_t rec : records_) texts_.push_back(LineText(rec));
    input::Console& console = rt_.console;
    input::SetTextColour(console, Colour(handover::kNormalColour));
    input::SetBackColour(console, Colour(handover::kWindowColour));
    console.screen.PrintAt(5, geometry_.page_column, "Pag." + PageText(page_));
    for (int i = 1; i <= N(); ++i) {
      const bool present = i <= static_cast<int>(texts_.size());
      if (present)
        console.screen.PrintAt(Row(i), geometry_.left + 1,
                               " " + texts_[static_cast<size_t>(i - 1)] + " ");
      else if (i < N())
        console.screen.PrintAt(Row(i), geometry_.left + 1,
                               std::string(static_cast<size_t>(W() + 2), ' '));
    }
    // The last line shares its row with the lower rule: a short page
    // leaves the rule there.
    if (static_cast<int>(texts_.size()) < N()) {
      // Needed when a short page follows a full one, whose line N was printed over the rule.
      input::SetTextColour(console, Colour(handover::kAccentColour));
      console.screen.PrintAt(Row(N()), geometry_.left + 1, Rule());
    }
  }

  // `line` counts from 1 and must have an entry in texts_. Marks and blanks take the same two
  // columns, so repainting a line as normal wipes its marks completely.
  void PaintLine(int line, bool current) {
    input::Console& console = rt_.console;
    if (current) {
      input::SetTextColour(console, Colour(handover::kWindowColour));
      input::SetBackColour(console, Colour(handover::kNormalColour));
    } else {
      input::SetTextColour(console, Colour(handover::kNormalColour));
      input::SetBackColour(console, Colour(handover::kWindowColour));
    }
    const std::string& text = texts_[static_cast<size_t>(line - 1)];
    console.screen.PrintAt(Row(line), geometry_.left + 1,
                           current ? kMarkLeft + text + kMarkRight : " " + text + " ");
  }

  core::Runtime& rt_;
  const SelectState& state_;
  archive::ArchiveLibrary& library_;
  int slot_;
  int key_;
  // Must stay declared before geometry_, whose initialiser uses the title's length.
  std::string title_;
  ListGeometry geometry_;
  // The start key in upper case, kept because PageBack positions with it again.
  std::string typed_;
  float number_ = 0;
  int page_ = 1;
  std::vector<std::int32_t> records_;
  // Runs parallel to records_: texts_[i] is the line of records_[i].
  std::vector<std::string> texts_;
};

}  // namespace

std::int32_t SelectRecord(core::Runtime& rt, archive::ArchiveLibrary& library, int slot,
                          int key_number) {
  return SelectionList(rt, library, slot, key_number).Run();
}

}  // namespace suite::select
