// The printer channel's host side: where SUITE_PRINTER sends a print.
//
// Contract:
// - SUITE_PRINTER is a host file path or "|command". Unset or empty it is
//   kDefaultPrinter, "|lp": the host's default printer, as LPT1 was. The
//   text is the user's own setting; nothing a program reads from a file or
//   the shared block ever becomes part of it.
// - OpenPrinter(port) makes the device that stands behind file 6
//   (FileTable::AttachDevice). Nothing happens on the host until something
//   is printed, so a program that never prints touches no file and starts
//   no command.
//   file     the first Write opens the path for appending (created when
//            missing) and every Write goes straight to it, so a failure
//            belongs to the print statement that met it and a retry writes
//            that statement again. A path that cannot be opened or written
//            is 25 (device fault); a full disk is 61. Close closes it; a
//            later Write of the same device opens it again.
//   command  Writes are kept; Close hands the whole print to the command,
//            run through /bin/sh -c with the print as its standard input
//            (its own output and errors go to /dev/null: they would write
//            over the screen) and waits for it. A command that exits with a
//            status other than 0 (127: not found) or dies of a signal is 27
//            (out of paper: "Stampante Spenta o senza Carta"), and so is a
//            command the user stopped while it ran (below); one that
//            cannot be started at all is 25. Either way the print is kept,
//            so a retry of the Close sends the whole print again; it is
//            dropped only once the command has taken it. Nothing printed:
//            no command is run. "|" with no command is 68.
//   none     (the destination "", a test runtime's): Write is 68 (device
//            unavailable), Close does nothing.
// - The wait for a command (RealCommandRunner). The command runs in a
//   process group of its own, so that it can be stopped whole, shell,
//   pipeline and all. While it runs the wait looks at it every
//   kWaitSlice; once it has run kQuietWait without ending, the
//   CommandWatch given to OpenPrinter (if any) is told (Waiting) and from
//   then on asked at every look whether the user wants it stopped
//   (StopWanted). Stopping it is SIGTERM to its group (and SIGCONT, for a
//   member that is stopped), then, unless every member has ended within
//   kStopGrace, SIGKILL to what is left; the shell is reaped either way.
//   The same happens when the wait is left by an exception (a key source
//   that gives out), and when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrives
//   during the wait: those are held back while the command runs, the
//   command is stopped, and then the signal takes its course, so no command
//   outlives the program (but for SIGKILL, which nothing can hold back).
// - The host calls go through HostFiles (the file) and CommandRunner (the
//   command), so tests can put faults in their place.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/dos/files.h"
#include "runtime/dos/host_files.h"

namespace suite::dos {

inline constexpr std::string_view kPrinterVariable = "SUITE_PRINTER";
inline constexpr std::string_view kDefaultPrinter = "|lp";

// How long a command runs before the wait says so and listens to the user,
// how often the wait looks at it, and how long a stopped command has to end
// before it is killed.
inline constexpr double kQuietWait = 0.5;   // seconds
inline constexpr double kWaitSlice = 0.01;  // seconds
inline constexpr double kStopGrace = 1.0;   // seconds

// What a command's wait shows and whom it asks (the printer channel of the
// shared library puts the screen and the keys behind it).
class CommandWatch {
 public:
  virtual ~CommandWatch() = default;
  // The command has run kQuietWait without ending.
  virtual void Waiting() = 0;
  // Asked at every look after Waiting: true stops the command.
  virtual bool StopWanted() = 0;
  // The wait is over, however it ended; called only after Waiting, and
  // also when the wait is left by an exception, so it must not throw.
  virtual void Done() noexcept = 0;
};

// What Run returns for a command stopped through its watch: no exit status
// (0..255) can be it.
inline constexpr int kCommandStopped = 256;

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs `command` through /bin/sh -c with `input` as its standard input
  // and standard output and error on /dev/null, and waits for it (see the
  // wait above; `watch` may be null). Returns its exit status (0..255;
  // 128 + N when signal N ended it), kCommandStopped, or -errno when it
  // could not be started.
  virtual int Run(const std::string& command, std::string_view input, CommandWatch* watch) = 0;
};

// The real one: posix_spawn and waitpid. Stateless, one for every caller.
CommandRunner& RealCommandRunner();

// What the printer channel is made from.
struct PrinterPort {
  std::string destination;  // a host path, "|command", or "" for no printer
  HostFiles* files = &RealHostFiles();
  CommandRunner* commands = &RealCommandRunner();
};

// SUITE_PRINTER of the process; kDefaultPrinter when it is unset or empty.
std::string PrinterFromEnvironment();

// `watch`, when given, must outlive the device.
std::unique_ptr<OutputDevice> OpenPrinter(const PrinterPort& port, CommandWatch* watch = nullptr);

}  // namespace suite::dos
