#include "telematic/vatfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ledger/archive_names.h"
#include "ledger/communication_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "runtime/input/choice_box.h"
#include "runtime/input/console.h"
#include "runtime/input/input_field.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "shared/program_table.h"
#include "shared/screen_table.h"
#include "telematic/data_checks.h"
#include "telematic/file_check.h"
#include "telematic/formatting.h"
#include "telematic/records.h"
#include "telematic/screen.h"
#include "telematic/vatfile_archives.h"

namespace suite::telematic {
namespace {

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
  VatFileRun(core::Runtime& rt, dos::HostFiles& host)
      : rt_(rt), archives_(rt, host), library_(archives_.library()) {}

  void Run() {
    shared::DrawTitleBar(rt_, shared::Program::kVatFile);
    Must(archives_.DeleteLeftOver());
    if (const std::optional<Refusal> refused = archives_.LoadLayouts()) Refuse(*refused);

    ChooseRecords();
    ShowSettings();
    if (library_.GetField(kCommunicationSlot, kTransmittedField) == "1") {
      rt_.block.help_step = kStepTransmitted;
      input::MessageBox(rt_.console, {std::string(kTransmittedText)}, 1, -1, 10, 0);
    }

    const std::string name = AskFileName();
    std::string directory(
        basic::WithoutTrailingBlanks(library_.GetField(kSettingsSlot, kDirectoryField)));
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    const std::string path = directory + name;

    WarnAboutData();
    LockFile(path);
    ResolveExisting(path);
    const PersonName person = AskPersonName();
    Show(kQuestion);
    rt_.block.help_step = kStepConfirm;
    bool asked = false;
    const auto answer = [&] {
      if (asked) input::StatusLine(rt_.console, kAnswerText, kStatusRow);
      asked = true;
      return input::WaitKey(rt_.console);
    };
    if (!AnswerIsYes(answer, false)) Abandon();
    input::StatusLine(rt_.console, "", kStatusRow);

    const std::int32_t communications = WriteWorkingFile(person);
    CheckWorkingFile(path);
    Copy(archives_.working_name(), path, [&] { return archives_.CopyOut(directory, path); });
    Must(archives_.DeleteWorkingFile());

    library_.SetField(kCommunicationSlot, kTransmittedField, "1");
    Must(archives_.WriteRecord(kCommunicationSlot, record_));
    rt_.block.next_program_param = ledger::CommunicationHandOverParam(record_);
    rt_.block.SetExitSummary(path + " scritto, " + std::to_string(communications) +
                             (communications == 1 ? " comunicazione" : " comunicazioni"));
    shared::ProgramExit(rt_, shared::HandsOnTo(shared::Program::kVatFile));
  }

 private:
  [[noreturn]] void Abandon() {
    rt_.block.next_program_param.clear();
    shared::ProgramExit(rt_, "");
  }

  // Back to the form the run was started from, on the same record, as a
  // run that wrote its file goes back; nothing written, nothing marked.
  [[noreturn]] void BackToForm() {
    rt_.block.next_program_param = ledger::CommunicationHandOverParam(record_);
    shared::ProgramExit(rt_, shared::HandsOnTo(shared::Program::kVatFile));
  }

  // The value of a file statement; the end of the run when the user gave
  // it up in the error box rather than go on without it.
  template <class T>
  T Must(shared::Result<T> result) {
    if (!result) Abandon();
    return *std::move(result);
  }
  void Must(shared::Result<> result) {
    if (!result) Abandon();
  }

  // A yes/no answer: S or s is yes, N or n no, Esc no when `esc_is_no`;
  // any other key is asked for again.
  static bool AnswerIsYes(const std::function<std::string()>& key, bool esc_is_no) {
    for (;;) {
      const std::optional<Answer> answer = kKeys.ActionOf(key());
      if (answer == Answer::kYes) return true;
      if (answer == Answer::kNo || (esc_is_no && answer == Answer::kLeave)) return false;
    }
  }

  // Tells why the run cannot go on and ends it.
  [[noreturn]] void Refuse(const std::vector<std::string>& lines) {
    input::MessageBox(rt_.console, lines, static_cast<int>(lines.size()), -1, 10, 0);
    Abandon();
  }

  // A label of the screen table and the value that follows it.
  void Show(const shared::ScreenText& label, std::string_view value = {}) {
    shared::DrawScreen(rt_.console.screen, std::span(&label, 1));
    if (!value.empty()) rt_.console.screen.PrintAt(label.row, label.EndColumn(), value);
  }

  void ChooseRecords() {
    const std::int32_t communications = Must(archives_.RecordCount(kCommunicationSlot));
    const std::int32_t settings = Must(archives_.RecordCount(kSettingsSlot));
    const std::optional<double> wanted = NumberOf(rt_.block.next_program_param);
    if (!wanted || *wanted < 1 || *wanted > communications) Abandon();
    // Without its settings entry the communication cannot be filed: the
    // user must know that the table lacks it.
    if (settings <= 0) Refuse({std::string(kNoSettingsText) + archives_.SettingsName()});
    record_ = basic::RoundInt32(*wanted);
    Must(archives_.ReadRecord(kCommunicationSlot, record_));

    const std::string entry_text = library_.GetField(kCommunicationSlot, kEntryField);
    const std::optional<double> entry = NumberOf(entry_text);
    if (!entry || !(*entry > 0)) Abandon();
    if (*entry > settings)
      Refuse({archives_.SettingsName() + std::string(kMissingEntryText) +
                  std::string(basic::WithoutOuterBlanks(entry_text)),
              std::string(kMissingEntryLine) + std::to_string(settings)});
    const std::int32_t settings_record = basic::RoundInt32(*entry);
    if (settings_record < 1) Abandon();
    Must(archives_.ReadRecord(kSettingsSlot, settings_record));
  }

  void ShowSettings() {
    Show(kSupplierLabel, library_.GetField(kSettingsSlot, kSupplierField));
    Show(kDirectoryLabel, library_.GetField(kSettingsSlot, kDirectoryField));
  }

  // An edited text; nothing when the user left the field with a key.
  std::optional<std::string> Edited(const EditedField& field, std::string_view proposal) {
    std::string result;
    input::InputField(rt_.console, result, field.column, field.label.row, field.length, " M",
                      proposal);
    if (!result.empty() && static_cast<unsigned char>(result[0]) < ' ') return std::nullopt;
    return result;
  }

  // An edited text, or the end of the run when the user left the field.
  std::string Edit(const EditedField& field, std::string_view proposal) {
    std::optional<std::string> result = Edited(field, proposal);
    if (!result) Abandon();
    return *std::move(result);
  }

  // Leaving the name goes back to the form, where the user came from.
  std::string AskFileName() {
    const std::string proposal = ledger::TelematicFileProposal(
        rt_.block.company_data[1], library_.GetField(kCommunicationSlot, 1));
    Show(kFileNameLabel);
    rt_.block.help_step = kStepFileName;
    for (;;) {
      const std::optional<std::string> edited = Edited(kFileNameField, proposal);
      if (!edited) BackToForm();
      const std::string name(basic::WithoutLeadingBlanks(*edited));
      if (!name.empty()) {
        input::StatusLine(rt_.console, "", kStatusRow);
        return name;
      }
      input::StatusLine(rt_.console, kNoFileNameText, kStatusRow);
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

    std::vector<std::string> lines = {std::string(kDataWarningText), ""};
    lines.insert(lines.end(), problems.begin(), problems.end());
    lines.push_back("");
    lines.push_back(kKeys.Line(kKeyGap));
    rt_.block.help_step = kStepDataWarning;
    for (;;) {
      const std::optional<Answer> answer = kKeys.ActionOf(
          input::MessageBox(rt_.console, lines, static_cast<int>(lines.size()), -1, 0, 0));
      if (answer == Answer::kGoOn) return;
      if (answer == Answer::kLeave) Abandon();
    }
  }

  // The rest of the run on the telematic file is this run's alone; the
  // status row names the file while another run has it.
  void LockFile(const std::string& path) {
    bool waited = false;
    Must(archives_.LockTelematicFile(path, [&] {
      waited = true;
      input::StatusLine(rt_.console, std::string(kInUseText) + path + std::string(kInUseTail),
                        kStatusRow);
    }));
    if (waited) input::StatusLine(rt_.console, "", kStatusRow);
  }

  // The box lines of a damage found: its first lines and how many more.
  static void AddDamage(std::vector<std::string>& lines, const VatFileArchives::Damage& damage) {
    lines.insert(lines.end(), damage.first.begin(), damage.first.end());
    if (damage.count > damage.first.size())
      lines.push_back(std::string(kMoreProblems) +
                      std::to_string(damage.count - damage.first.size()));
  }

  // A file whose records cannot be counted is not added to: a new B record
  // would land over one of its own. It can only be overwritten.
  void OfferOverwrite(const std::string& path, const VatFileArchives::Damage& damage) {
    std::vector<std::string> lines = {std::string(kDamagedText) + path + std::string(kDamagedTail),
                                      ""};
    AddDamage(lines, damage);
    lines.push_back("");
    lines.push_back(std::string(kDamagedQuestion));
    const auto key = [&] {
      return input::MessageBox(rt_.console, lines, static_cast<int>(lines.size()), -1, 0, 0);
    };
    if (!AnswerIsYes(key, true)) Abandon();
    // Nothing is copied in: the new file takes the old one's name only
    // when whole, so a run that fails or is given up leaves it as it was.
  }

  void ResolveExisting(const std::string& path) {
    if (!Must(archives_.Exists(path))) return;
    const VatFileArchives::Damage damage = Must(archives_.DamageOf(path));
    if (damage.count != 0) {
      OfferOverwrite(path, damage);
      return;
    }
    const std::vector<std::string> items = {std::string(kAppendItem), std::string(kOverwriteItem)};
    rt_.block.help_step = kStepExisting;
    const int chosen =
        input::ChoiceBox(rt_.console, items, 2, 1, 36, 2, 5, 20,
                         std::string(kExistingText) + path + std::string(kExistingTail));
    if (chosen == 0) Abandon();
    if (chosen == 1) {
      const bool repeated = Must(archives_.HoldsCommunication(
          path, rt_.block.company_data[13], library_.GetField(kCommunicationSlot, 1)));
      if (repeated) {
        const std::vector<std::string> lines = {std::string(kRepeatText)};
        rt_.block.help_step = kStepRepeat;
        if (!AnswerIsYes([&] { return input::MessageBox(rt_.console, lines, 1, -1, 10, 0); }, true))
          Abandon();
      }
      Copy(path, archives_.working_name(), [&] { return archives_.CopyToWorking(path); });
    }
    // Overwrite: the old file stays until the new one replaces it whole.
  }

  PersonName AskPersonName() {
    if (!IsNaturalPerson(rt_.block)) return {};
    const PersonName proposal = ProposeName(rt_.block.company_data[2], rt_.block.company_data[3]);
    PersonName person;
    Show(kSurnameLabel);
    rt_.block.help_step = kStepSurname;
    person.surname = Edit(kSurnameField, basic::WithoutLeadingBlanks(proposal.surname));
    Show(kFirstNameLabel);
    rt_.block.help_step = kStepFirstName;
    person.first_name = Edit(kFirstNameField, basic::WithoutLeadingBlanks(proposal.first_name));
    return person;
  }

  // The communications the file holds, the one added included.
  std::int32_t WriteWorkingFile(const PersonName& person) {
    if (const std::optional<Refusal> refused = archives_.OpenWorkingFile()) Refuse(*refused);
    const std::int32_t records = Must(archives_.RecordCount(kSlotB));
    const std::int32_t existing = records - 2 > 0 ? records - 2 : 0;

    BuildRecordA(library_);
    Must(archives_.WriteRecord(kSlotA, 1));
    BuildRecordB(library_, rt_.block, person);
    Must(archives_.WriteRecord(kSlotB, existing + 2));
    BuildRecordZ(library_, existing + 1);
    Must(archives_.WriteRecord(kSlotZ, existing + 3));
    Must(archives_.CloseWorkingFile());
    return existing + 1;
  }

  // What was written goes into place only as a telematic file: a layout
  // that does not give the authority's records (another length, a field
  // moved) leaves the file and the communication as they were.
  void CheckWorkingFile(const std::string& path) {
    const VatFileArchives::Damage damage = Must(archives_.DamageOf(archives_.working_name()));
    if (damage.count == 0) return;
    Must(archives_.DeleteWorkingFile());
    std::vector<std::string> lines = {std::string(kBadOutputText), ""};
    AddDamage(lines, damage);
    lines.push_back("");
    lines.push_back(std::string(kNothingWrittenText) + path);
    lines.push_back(std::string(kCheckLayoutsText));
    Refuse(lines);
  }

  // The copy with its status line; `shown` is the destination the user
  // knows.
  void Copy(const std::string& from, const std::string& shown,
            const std::function<shared::Result<>()>& copy) {
    input::StatusLine(rt_.console, std::string(kCopyText) + from + std::string(kCopyArrow) + shown,
                      kStatusRow);
    Must(copy());
    input::StatusLine(rt_.console, "", kStatusRow);
  }

  core::Runtime& rt_;
  VatFileArchives archives_;
  archive::ArchiveLibrary& library_;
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

int Main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--check") return CheckFile(argv[2]);
  if (argc != 1) {
    std::cerr << "uso: vatfile [--check FILE]\n";
    return 2;
  }
  return shared::RunProgram(shared::Program::kVatFile, [](core::Runtime& rt) { RunVatFile(rt); });
}

}  // namespace suite::telematic
