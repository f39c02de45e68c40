#include "telematic/vatfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ledger/communication_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/dos/files.h"
#include "runtime/dos/host_error.h"
#include "runtime/error.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/input_field.h"
#include "runtime/input/keys.h"
#include "shared/archive/archive_library.h"
#include "shared/archive/layout_reader.h"
#include "shared/error_trap.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "telematic/data_checks.h"
#include "telematic/file_check.h"
#include "telematic/formatting.h"
#include "telematic/records.h"

namespace suite::telematic {
namespace {

using archive::ArchiveLibrary;

constexpr int kCommunicationFields = ledger::CommunicationRecord::kFieldCount;
constexpr int kCommunicationLength = ledger::CommunicationRecord::kLength;
constexpr int kSettingsFields = 35;
constexpr int kIntermediaryMark = 35, kDirectoryField = 34, kSupplierField = 3;
constexpr int kEntryField = 27, kTransmittedField = ledger::CommunicationRecord::kTransmittedField;

// VAT's value of a text; one beyond the double range is no number.
std::optional<double> NumberOf(std::string_view text) {
  try {
    return basic::TextValue(text);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

class VatFileRun {
 public:
  VatFileRun(core::Runtime& rt, dos::HostFiles& host) : rt_(rt), host_(host), library_(rt) {}

  void Run() {
    shared::DrawTitleBar(rt_, shared::Program::kVatFile);
    working_ = basic::UpperCase(library_.ExpandName(kWorkingPattern));
    Must([&] {
      if (dos::Exists(rt_.drives, working_, host_)) dos::Kill(rt_.drives, working_, host_);
    });

    Load(kSettingsLayout, kSettingsSlot);
    Load(kCommunicationLayout, kCommunicationSlot);
    CheckTableLayouts();
    CheckWorkingLayouts();

    ChooseRecords();
    ShowSettings();
    if (library_.GetField(kCommunicationSlot, kTransmittedField) == "1")
      input::MessageBox(rt_.console, {std::string(kTransmittedText)}, 1, -1, 10, 0);

    const std::string name = AskFileName();
    std::string directory(
        basic::WithoutTrailingBlanks(library_.GetField(kSettingsSlot, kDirectoryField)));
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    const std::string path = directory + name;

    WarnAboutData();
    ResolveExisting(path);
    const PersonName person = AskPersonName();
    rt_.console.screen.PrintAt(24, 20, kQuestionText);
    if (!AnswerIsYes([&] { return input::WaitKey(rt_.console); }, false)) Abandon();

    WriteWorkingFile(person);
    CopyOut(directory, path);

    library_.SetField(kCommunicationSlot, kTransmittedField, "1");
    Must([&] { library_.WriteRecord(record_, kCommunicationSlot); });
    rt_.block.next_program_param = ledger::CommunicationHandOverParam(record_);
    shared::ProgramExit(rt_, kSuccessor);
  }

 private:
  [[noreturn]] void Abandon() {
    rt_.block.next_program_param.clear();
    shared::ProgramExit(rt_, "");
  }

  // One file statement under the error trap; Esc in the error box ends the
  // run rather than go on without the statement's result.
  void Must(const std::function<void()>& statement) {
    if (!shared::Attempt(rt_, statement)) Abandon();
  }

  // A yes/no answer: S or s is yes, N or n no, Esc no when `esc_is_no`;
  // any other key is asked for again.
  static bool AnswerIsYes(const std::function<std::string()>& key, bool esc_is_no) {
    for (;;) {
      const std::string k = key();
      if (k == "S" || k == "s") return true;
      if (k == "N" || k == "n" || (esc_is_no && k == input::key::kEsc)) return false;
    }
  }

  // Tells why the run cannot go on and ends it.
  [[noreturn]] void Refuse(const std::vector<std::string>& lines) {
    input::MessageBox(rt_.console, lines, static_cast<int>(lines.size()), -1, 10, 0);
    Abandon();
  }

  std::string LayoutPath(std::string_view name) {
    return archive::ArchiveStateOf(rt_).template_path + std::string(name);
  }

  bool LayoutExists(const std::string& path) {
    try {
      return dos::Exists(rt_.drives, path, host_);
    } catch (const RuntimeError&) {
      return false;
    }
  }

  void Load(std::string_view name, int slot) {
    const std::string path = LayoutPath(name);
    if (!LayoutExists(path)) Refuse({"Tracciato mancante:", path});
    if (!library_.LoadLayout(name, slot)) Refuse({"Tracciato illeggibile:", path});
  }

  // Slot 5 is written back: a layout that does not lie over the 200-byte
  // record as the communication program writes it would spoil the record.
  void CheckTableLayouts() {
    const archive::Slot& comm = library_.SlotAt(kCommunicationSlot);
    if (comm.FieldCount() != kCommunicationFields || comm.record_length != kCommunicationLength)
      Refuse({"Tracciato " + std::string(kCommunicationLayout) + " non conforme:",
              "servono 31 campi in record di 200 caratteri"});
    if (library_.SlotAt(kSettingsSlot).FieldCount() < kSettingsFields)
      Refuse({"Tracciato " + std::string(kSettingsLayout) + " non conforme:",
              "servono almeno 35 campi"});
  }

  std::optional<archive::Slot> ReadLayoutOnly(std::string_view name) {
    const std::string path = LayoutPath(name);
    if (!LayoutExists(path)) Refuse({"Tracciato mancante:", path});
    archive::Slot slot;
    try {
      archive::ReadLayoutFile(rt_.files, path, slot);
      return slot;
    } catch (const RuntimeError&) {
      Refuse({"Tracciato illeggibile:", path});
    }
  }

  // The three views of the working file must agree before any of them is
  // used: record n of the file is record n whichever slot writes it.
  void CheckWorkingLayouts() {
    constexpr std::array<std::string_view, 3> kNames = {kLayoutA, kLayoutB, kLayoutZ};
    constexpr std::array<int, 3> kFields = {13, 51, 6};
    std::array<archive::Slot, 3> slots;
    for (std::size_t i = 0; i < 3; ++i) slots[i] = *ReadLayoutOnly(kNames[i]);
    for (std::size_t i = 0; i < 3; ++i) {
      const archive::Slot& s = slots[i];
      const int count = s.FieldCount();
      if (count != kFields[i])
        Refuse({"Tracciato " + std::string(kNames[i]) + " non conforme:",
                basic::IntegerText(count) + " campi invece di " + std::to_string(kFields[i])});
      for (int f = 1; f <= count; ++f) {
        const char type = s.field_defs[static_cast<std::size_t>(f)].type;
        if (type != 'C' && type != '$')
          Refuse({"Tracciato " + std::string(kNames[i]) + " non conforme:",
                  "il campo " + std::to_string(f) + " non \x8A di testo"});
      }
      if (s.field_defs[static_cast<std::size_t>(count)].width != 2 ||
          s.field_defs[static_cast<std::size_t>(count - 1)].width != 1)
        Refuse({"Tracciato " + std::string(kNames[i]) + " non conforme:",
                "gli ultimi due campi devono essere di 1 e 2 caratteri"});
    }
    if (slots[0].record_length != slots[1].record_length ||
        slots[0].record_length != slots[2].record_length)
      Refuse({"Tracciati TELANN non conformi:", "record di lunghezze diverse (" +
                                                    std::to_string(slots[0].record_length) + ", " +
                                                    std::to_string(slots[1].record_length) + ", " +
                                                    std::to_string(slots[2].record_length) + ")"});
    for (const archive::Slot& s : slots) {
      if (basic::UpperCase(library_.ExpandName(s.data_name)) != working_)
        Refuse({"Tracciati TELANN non conformi:",
                "il file di lavoro deve essere " + working_ + " in tutti e tre"});
    }
    layout_b_ = slots[1];
  }

  void ChooseRecords() {
    std::int32_t communications = 0, settings = 0;
    Must([&] { communications = library_.RecordCount(kCommunicationSlot); });
    Must([&] { settings = library_.RecordCount(kSettingsSlot); });
    const std::optional<double> wanted = NumberOf(rt_.block.next_program_param);
    if (!wanted || *wanted < 1 || *wanted > communications || settings <= 0) Abandon();
    record_ = basic::RoundInt32(*wanted);
    Must([&] { library_.ReadRecord(record_, kCommunicationSlot); });

    const std::optional<double> entry =
        NumberOf(library_.GetField(kCommunicationSlot, kEntryField));
    if (!entry || !(*entry > 0) || *entry > settings) Abandon();
    const std::int32_t settings_record = basic::RoundInt32(*entry);
    if (settings_record < 1) Abandon();
    Must([&] { library_.ReadRecord(settings_record, kSettingsSlot); });
  }

  void ShowSettings() {
    rt_.console.screen.PrintAt(
        8, 20, "Intermediario/Fornitore: " + library_.GetField(kSettingsSlot, kSupplierField));
    rt_.console.screen.PrintAt(10, 20,
                               "Directory: " + library_.GetField(kSettingsSlot, kDirectoryField));
  }

  // An edited text, or the end of the run when the user left the field.
  std::string Edit(int column, int row, int length, std::string_view proposal) {
    std::string result;
    input::InputField(rt_.console, result, column, row, length, " M", proposal);
    if (!result.empty() && static_cast<unsigned char>(result[0]) < ' ') Abandon();
    return result;
  }

  std::string AskFileName() {
    const std::string year = library_.GetField(kCommunicationSlot, 1);
    const std::string proposal = "DA" + basic::RightText("000" + rt_.block.company_data[1], 3) +
                                 "-" + basic::RightText(year, 2) + ".IVC";
    rt_.console.screen.PrintAt(12, 20, "File generato:");
    for (;;) {
      const std::string name(basic::WithoutLeadingBlanks(Edit(40, 12, 30, proposal)));
      if (!name.empty()) return name;
    }
  }

  void WarnAboutData() {
    auto mark = [&](int field) {
      return basic::UpperCase(library_.GetField(kCommunicationSlot, field)) == "X";
    };
    FilingData data;
    data.taxpayer_code = rt_.block.company_data[13];
    data.vat_number = rt_.block.company_data[14];
    // Both go into the file in upper case ("A").
    data.declarant_code = basic::UpperCase(library_.GetField(kCommunicationSlot, 5));
    data.intermediary_code = basic::UpperCase(library_.GetField(kSettingsSlot, kSupplierField));
    data.with_intermediary =
        basic::UpperCase(library_.GetField(kSettingsSlot, kIntermediaryMark)) != "S";
    data.commitment_marked = mark(23) || mark(24);
    data.commitment_date = library_.GetField(kCommunicationSlot, 25);
    const std::vector<std::string> problems = FilingProblems(data);
    if (problems.empty()) return;

    std::vector<std::string> lines = {"Attenzione! Dati da controllare:", ""};
    lines.insert(lines.end(), problems.begin(), problems.end());
    lines.push_back("");
    lines.push_back("<Enter> Genera il file ... <Esc> Abbandona");
    for (;;) {
      const std::string key =
          input::MessageBox(rt_.console, lines, static_cast<int>(lines.size()), -1, 0, 0);
      if (key == input::key::kEnter) return;
      if (key == input::key::kEsc) Abandon();
    }
  }

  void ResolveExisting(const std::string& path) {
    bool exists = false;
    Must([&] { exists = dos::Exists(rt_.drives, path, host_); });
    if (!exists) return;
    const std::vector<std::string> items = {" Aggiungi la Dichiarazione al file",
                                            " Sovrascrivi file con dichiarazione"};
    const int chosen = input::ChoiceBox(rt_.console, items, 2, 1, 36, 2, 5, 20,
                                        "File: " + path + " gi\x85 esistente");
    if (chosen == 0) Abandon();
    if (chosen == 1) {
      if (HoldsThisCommunication(path)) {
        const std::vector<std::string> lines = {std::string(kRepeatText)};
        if (!AnswerIsYes([&] { return input::MessageBox(rt_.console, lines, 1, -1, 10, 0); }, true))
          Abandon();
      }
      Copy(path, working_, [&] { dos::Copy(rt_.drives, path, working_, host_); });
    } else {
      Must([&] { dos::Kill(rt_.drives, path, host_); });
    }
  }

  // Field f of a record read through the layout of record B, trimmed.
  std::string FieldOfB(std::string_view record, int f) const {
    const auto i = static_cast<std::size_t>(f);
    const auto at = static_cast<std::size_t>(layout_b_.offsets[i]);
    const auto width = static_cast<std::size_t>(layout_b_.field_defs[i].width);
    return std::string(basic::WithoutOuterBlanks(record.substr(at, width)));
  }

  // The file at `path` holds a B record for this taxpayer (field 2, the
  // text CompanyData 13 puts there) and this tax year (field 12): a
  // communication for the same year, which the authority takes once.
  bool HoldsThisCommunication(const std::string& path) {
    const auto width = [&](int f) {
      return static_cast<std::size_t>(layout_b_.field_defs[static_cast<std::size_t>(f)].width);
    };
    const std::string code = basic::UpperCase(basic::WithoutOuterBlanks(
        std::string_view(rt_.block.company_data[13]).substr(0, width(2))));
    const std::string year(basic::WithoutOuterBlanks(
        FormatValue(library_.GetField(kCommunicationSlot, 1), "N4").substr(0, width(12))));
    if (code.empty()) return false;  // told of before, and nothing to match
    bool found = false;
    Must([&] {
      found = false;
      const int number = rt_.files.FreeFile();
      dos::ClosingGuard guard(rt_.files, number);
      rt_.files.Open(
          number, path,
          dos::OpenOptions{.mode = dos::OpenMode::kBinary, .access = dos::Access::kRead});
      const auto length = static_cast<std::int64_t>(layout_b_.record_length);
      const std::int64_t records = rt_.files.Length(number) / length;
      for (std::int64_t r = 0; r < records && !found; ++r) {
        const std::string record = rt_.files.Read(number, r * length, length);
        found = FieldOfB(record, 1) == "B" && basic::UpperCase(FieldOfB(record, 2)) == code &&
                FieldOfB(record, 12) == year;
      }
      guard.Close();
    });
    return found;
  }

  PersonName AskPersonName() {
    if (!IsNaturalPerson(rt_.block)) return {};
    const PersonName proposal = ProposeName(rt_.block.company_data[2], rt_.block.company_data[3]);
    PersonName person;
    rt_.console.screen.PrintAt(19, 20, "Cognome:");
    person.surname = Edit(40, 19, 24, basic::WithoutLeadingBlanks(proposal.surname));
    rt_.console.screen.PrintAt(21, 20, "Nome:");
    person.first_name = Edit(40, 21, 20, basic::WithoutLeadingBlanks(proposal.first_name));
    return person;
  }

  void LoadWorking(std::string_view name, int slot) {
    if (!library_.LoadLayout(name, slot)) Refuse({"Tracciato illeggibile:", LayoutPath(name)});
  }

  void WriteWorkingFile(const PersonName& person) {
    LoadWorking(kLayoutA, kSlotA);
    LoadWorking(kLayoutB, kSlotB);
    LoadWorking(kLayoutZ, kSlotZ);
    std::int32_t records = 0;
    Must([&] { records = library_.RecordCount(kSlotB); });
    const std::int32_t existing = records - 2 > 0 ? records - 2 : 0;

    BuildRecordA(library_);
    Must([&] { library_.WriteRecord(1, kSlotA); });
    BuildRecordB(library_, rt_.block, person);
    Must([&] { library_.WriteRecord(existing + 2, kSlotB); });
    BuildRecordZ(library_, existing + 1);
    Must([&] { library_.WriteRecord(existing + 3, kSlotZ); });
    for (int slot : {kSlotA, kSlotB, kSlotZ}) Must([&] { library_.CloseArchive(slot); });
  }

  // The copy with its status line; `shown` is the destination the user
  // knows.
  void Copy(const std::string& from, const std::string& shown, const std::function<void()>& copy) {
    input::StatusLine(rt_.console, "Copia " + from + " ---> " + shown, 25);
    Must(copy);
    input::StatusLine(rt_.console, "", 25);
  }

  // The whole file goes beside the old one first and then takes its name,
  // so that a failure on the way leaves the old file as it was.
  void CopyOut(const std::string& directory, const std::string& path) {
    const std::string fresh = directory + working_.substr(0, working_.rfind('.')) + ".NEW";
    Copy(working_, path, [&] {
      dos::Copy(rt_.drives, working_, fresh, host_);
      try {
        Replace(fresh, path);
      } catch (const RuntimeError&) {
        host_.Unlink(rt_.drives.Resolve(fresh, false).c_str());
        throw;
      }
    });
    Must([&] { dos::Kill(rt_.drives, working_, host_); });
  }

  void Replace(const std::string& from, const std::string& to) {
    const std::string source = rt_.drives.Resolve(from, false).string();
    const std::string target = rt_.drives.Resolve(to, true).string();
    if (const int rc = host_.Rename(source.c_str(), target.c_str()); rc < 0)
      dos::RaiseHostError(-rc, "rename " + from);
  }

  core::Runtime& rt_;
  dos::HostFiles& host_;
  ArchiveLibrary library_;
  std::string working_;     // the working file's bare name
  archive::Slot layout_b_;  // TELANN-B.TRK as checked: where fields 1, 2 and 12 lie
  std::int32_t record_ = 0;
};

// Why a host call on the file failed, for the user.
std::string ReasonText(int err) {
  switch (err) {
    case ENOENT:
      return "file inesistente";
    case ENOTDIR:
      return "percorso non valido";
    case EACCES:
    case EPERM:
      return "permesso negato";
    case EIO:
      return "errore di lettura del disco";
    default:
      return "errore di sistema " + std::to_string(err);
  }
}

int CannotCheck(const char* path, std::string_view why) {
  std::cerr << "vatfile: " << path << ": " << why << '\n';
  return 2;
}

// A telematic file is a plain file: a directory, a device or a FIFO is
// refused before a byte is read (a FIFO is opened without waiting for a
// writer, and /dev/zero would never end).
int CheckFile(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0)
    return CannotCheck(path, "impossibile leggere il file (" + ReasonText(errno) + ")");
  if (S_ISDIR(st.st_mode)) return CannotCheck(path, "è una cartella, non un file");
  if (!S_ISREG(st.st_mode))
    return CannotCheck(path, "non è un file ordinario (dispositivo, FIFO o socket)");
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return CannotCheck(path, "impossibile leggere il file (" + ReasonText(errno) + ")");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Swapped for something else between the two looks.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return CannotCheck(path, "non è un file ordinario (dispositivo, FIFO o socket)");

  int read_error = 0;
  const ByteSource source = [&](char* buffer, std::size_t size) -> std::size_t {
    for (;;) {
      const ssize_t n = ::read(fd, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      read_error = errno;
      return 0;
    }
  };
  const std::size_t problems =
      CheckTelematicRecords(source, [](const std::string& line) { std::cout << line << '\n'; });
  std::cout.flush();
  if (read_error != 0)
    return CannotCheck(path, "errore di lettura (" + ReasonText(read_error) + ")");
  return problems == 0 ? 0 : 1;
}

}  // namespace

void RunVatFile(core::Runtime& rt, dos::HostFiles& host) { VatFileRun(rt, host).Run(); }

void RunVatFile(core::Runtime& rt) { RunVatFile(rt, dos::RealHostFiles()); }

int VatFileMain(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--check") return CheckFile(argv[2]);
  if (argc != 1) {
    std::cerr << "uso: vatfile [--check FILE]\n";
    return 2;
  }
  return shared::RunProgram(shared::Program::kVatFile, [](core::Runtime& rt) { RunVatFile(rt); });
}

}  // namespace suite::telematic
