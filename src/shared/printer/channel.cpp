#include "shared/printer/channel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/dos/printer.h"
#include "runtime/error.h"
#include "runtime/input/console.h"
#include "runtime/input/keys.h"
#include "shared/error_trap.h"

namespace suite::shared {
namespace {

// The printer of SUITE_PRINTER as the programs have it on file 6: a
// command's wait on the screen and the keys, and one box per print for a
// printer that cannot take it.
class ChannelDevice final : public dos::OutputDevice, private dos::CommandWatch {
 public:
  explicit ChannelDevice(core::Runtime& rt)
      : rt_(rt), printer_(dos::OpenPrinter(rt.printer, this)) {}

  // After a failed write the next one is either its retry (Enter in the box)
  // or the next statement of a print the user gave up (Esc): the rest of
  // that print is dropped then.
  void Write(std::string_view bytes) override {
    if (failed_ && GivenUp() != given_up_at_) dropping_ = true;
    if (dropping_) return;
    try {
      printer_->Write(bytes);
      failed_ = false;
    } catch (const RuntimeError&) {
      failed_ = true;
      given_up_at_ = GivenUp();
      throw;
    }
  }

  // The end of the print: the next one tries the printer again.
  void Close() override {
    failed_ = false;
    dropping_ = false;
    printer_->Close();
  }

 private:
  std::uint64_t GivenUp() { return ErrorBoxStateOf(rt_).given_up; }

  void Waiting() override {
    input::SaveArea(rt_.console, kPrintingRow, 1, kPrintingRow, screen::kColumns);
    input::StatusLine(rt_.console, kPrintingText, kPrintingRow);
    input::ConsoleRefresh(rt_.console);
  }

  // Esc or Ctrl+C stops the command; any other key is kept for the program,
  // unless the print is stopped, when what was typed meanwhile must not
  // answer the box that follows.
  bool StopWanted() override {
    std::string key = input::PollKey(rt_.console);
    if (key == input::key::kEsc || key == input::key::Control('C')) {
      kept_.clear();
      return true;
    }
    if (!key.empty()) kept_.push_back(std::move(key));
    return false;
  }

  void Done() noexcept override {
    input::RestoreArea(rt_.console, kPrintingRow, 1, kPrintingRow, screen::kColumns);
    while (!kept_.empty()) {
      rt_.console.typed_ahead.push_back(std::move(kept_.front()));
      kept_.pop_front();
    }
  }

  core::Runtime& rt_;
  std::unique_ptr<dos::OutputDevice> printer_;
  bool failed_ = false;    // the last write failed
  bool dropping_ = false;  // given up: the rest of this print goes nowhere
  std::uint64_t given_up_at_ = 0;
  std::deque<std::string> kept_;  // keys typed during a command's wait
};

}  // namespace

void OpenPrinterChannel(core::Runtime& rt) {
  if (!rt.files.IsOpen(kPrinterChannel))
    rt.files.AttachDevice(kPrinterChannel, std::make_unique<ChannelDevice>(rt));
}

}  // namespace suite::shared
