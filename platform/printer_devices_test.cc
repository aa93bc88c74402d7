// SPDX-License-Identifier: MIT
#include "platform/printer_devices.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include "pdf/pdf_printer.h"
#include "platform/run_time_error.h"
#include "tests/kit/test_support.h"

namespace {

std::string AllBytes() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) {
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Everything the FIFO's reader can take now.
std::string Drain(int reader) {
  std::string got;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(reader, buffer, sizeof buffer)) > 0) got.append(buffer, n);
  return got;
}

class PrinterDevicesTest : public testing::Test {
 protected:
  std::unique_ptr<PrinterDevice> Make(PrinterKind kind, std::string target) {
    PrinterTarget printer;
    printer.kind = kind;
    printer.target = std::move(target);
    printer.waitMilliseconds = 50;
    printer.commandMilliseconds = 10000;
    return MakePrinterDevice(printer);
  }

  // Sends all bytes in one call and expects them to be taken.
  void SendAll(PrinterDevice& printer, std::string_view bytes) {
    size_t taken = 0;
    EXPECT_EQ(printer.Send(bytes, taken), 0);
    EXPECT_EQ(taken, bytes.size());
  }

  std::string MakeFifo(const char* name) {
    std::string path = temp.File(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  TempDirectory temp;
};

TEST_F(PrinterDevicesTest, FileTargetAppendsEveryByteUnchanged) {
  std::string out = temp.File("printed.prn");
  auto printer = Make(PrinterKind::kFile, out);
  EXPECT_FALSE(HostFileExists(out));  // nothing opened before the first bytes
  SendAll(*printer, AllBytes());
  EXPECT_EQ(printer->EndJob(), 0);
  SendAll(*printer, "second\r\n\f\r\n");
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(out), AllBytes() + "second\r\n\f\r\n");
}

TEST_F(PrinterDevicesTest, FileTargetThatCannotBeOpenedIsNotOnUntilFixed) {
  std::string out = temp.File("spool/printed.prn");
  auto printer = Make(PrinterKind::kFile, out);
  size_t taken = 99;
  EXPECT_EQ(printer->Send("line\r\n", taken), kErrorDeviceTimeout);
  EXPECT_EQ(taken, 0u);
  std::filesystem::create_directory(temp.File("spool"));
  SendAll(*printer, "line\r\n");
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(out), "line\r\n");
}

// PDF jobs to the file target: each job its own numbered file beside the
// path, written when the job ends; a job that could not be written goes
// whole into the file of its first attempt.
TEST_F(PrinterDevicesTest, FileTargetWritesEachPdfJobToAFileOfItsOwn) {
  PrinterTarget target;
  target.kind = PrinterKind::kFile;
  target.format = PrinterFormat::kPdf;
  target.target = temp.File("spool/printed.prn");
  auto printer = MakeHostPrinter(target);
  SendAll(*printer, "%PDF-first ");
  SendAll(*printer, "job");
  EXPECT_EQ(printer->EndJob(), kErrorDeviceTimeout);  // no directory yet
  std::filesystem::create_directory(temp.File("spool"));
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(printer->EndJob(), 0);  // nothing more to write
  // The job's file is made, but the write fails half-way (a file size
  // limit): the job goes whole into the same file at the retry.
  const std::string second = "%PDF-second job, longer than the limit";
  SendAll(*printer, second);
  struct rlimit limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  struct rlimit small = limit;
  small.rlim_cur = 10;
  sighandler_t previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int16_t cut = printer->EndJob();
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(cut, kErrorDeviceTimeout);
  EXPECT_EQ(ReadHostFile(temp.File("spool/printed-0002.pdf")),
            second.substr(0, 10));
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(temp.File("spool/printed-0001.pdf")),
            "%PDF-first job");
  EXPECT_EQ(ReadHostFile(temp.File("spool/printed-0002.pdf")), second);
  EXPECT_FALSE(HostFileExists(temp.File("spool/printed-0003.pdf")));
  EXPECT_FALSE(HostFileExists(temp.File("spool/printed.prn")));
}

// A protected file (the database's) is never written, whichever kind of
// target leads to it: the file opened is looked at before the first byte.
TEST_F(PrinterDevicesTest, AProtectedFileIsRefusedUntouched) {
  const std::string database = temp.File("INDIV2.DAT");
  WriteHostFile(database, "records");
  struct stat info;
  ASSERT_EQ(::stat(database.c_str(), &info), 0);
  const FileIdentity protectedFile{static_cast<uint64_t>(info.st_dev),
                                   static_cast<uint64_t>(info.st_ino)};
  auto isProtected = [protectedFile](const FileIdentity& identity) {
    return identity == protectedFile;
  };
  ASSERT_EQ(::link(database.c_str(), temp.File("hard.prn").c_str()), 0);
  const struct {
    PrinterKind kind;
    std::string path;
  } cases[] = {
      {PrinterKind::kFile, database},
      {PrinterKind::kFile, temp.File("hard.prn")},
      {PrinterKind::kDevice, database},
  };
  for (const auto& c : cases) {
    auto printer = Make(c.kind, c.path);
    printer->ProtectFiles(isProtected);
    size_t taken = 99;
    EXPECT_EQ(printer->Send("worksheet\r\n", taken), kErrorPermissionDenied)
        << c.path;
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(printer->EndJob(), 0);
  }
  // A PDF job whose file has been put in the database file's place by the
  // retry: refused, not emptied.
  PrinterTarget target;
  target.kind = PrinterKind::kFile;
  target.format = PrinterFormat::kPdf;
  target.target = temp.File("printed.prn");
  auto pdf = MakeHostPrinter(target);
  pdf->ProtectFiles(isProtected);
  SendAll(*pdf, "%PDF-job");
  EXPECT_EQ(pdf->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(temp.File("printed-0001.pdf")), "%PDF-job");
  SendAll(*pdf, "%PDF-second");
  struct rlimit limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  struct rlimit small = limit;
  small.rlim_cur = 4;
  sighandler_t previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int16_t cut = pdf->EndJob();
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(cut, kErrorDeviceTimeout);
  const std::string second = temp.File("printed-0002.pdf");
  ASSERT_TRUE(HostFileExists(second));
  std::filesystem::remove(second);
  ASSERT_EQ(::link(database.c_str(), second.c_str()), 0);
  EXPECT_EQ(pdf->EndJob(), kErrorPermissionDenied);
  EXPECT_EQ(ReadHostFile(database), "records");
}

// A protected name (a database file's, in any case) is refused before
// anything is opened or made, whether or not a file is there; a missing
// file is made, but never through a link at its name.
TEST_F(PrinterDevicesTest, AProtectedNameIsRefusedBeforeAFileIsMade) {
  std::filesystem::create_directory(temp.File("db"));
  WriteHostFile(temp.File("db/notes2.dat"), "notes");
  ASSERT_EQ(::symlink(temp.File("db/NOTES2.DAT").c_str(),
                      temp.File("dangling.prn").c_str()),
            0);
  auto isProtectedName = [](std::string_view path) {
    std::string name(path.substr(path.find_last_of('/') + 1));
    for (char& c : name) c = static_cast<char>(std::toupper(c));
    return name == "NOTES2.DAT";
  };
  const struct {
    PrinterKind kind;
    std::string path;
    int16_t error;
  } cases[] = {
      {PrinterKind::kFile, temp.File("db/NOTES2.DAT"), kErrorPermissionDenied},
      {PrinterKind::kFile, temp.File("db/notes2.dat"), kErrorPermissionDenied},
      {PrinterKind::kFile, temp.File("db/Notes2.Dat"), kErrorPermissionDenied},
      {PrinterKind::kDevice, temp.File("db/notes2.dat"),
       kErrorPermissionDenied},
      {PrinterKind::kFile, temp.File("dangling.prn"), kErrorDeviceTimeout},
  };
  for (const auto& c : cases) {
    auto printer = Make(c.kind, c.path);
    printer->ProtectNames(isProtectedName);
    size_t taken = 99;
    EXPECT_EQ(printer->Send("worksheet\r\n", taken), c.error) << c.path;
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(printer->EndJob(), 0);
  }
  EXPECT_EQ(ReadHostFile(temp.File("db/notes2.dat")), "notes");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.File("db")),
                          std::filesystem::directory_iterator()),
            1);
  // Any other name is made and written as before.
  auto printer = Make(PrinterKind::kFile, temp.File("db/printed.prn"));
  printer->ProtectNames(isProtectedName);
  SendAll(*printer, "line\r\n");
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(temp.File("db/printed.prn")), "line\r\n");
}

// A terminal is no printer file (it would get the raw bytes); a device may
// be one, a serial line.
TEST_F(PrinterDevicesTest, ATerminalIsRefusedAsAFileButNotAsADevice) {
  PseudoTerminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  size_t taken = 99;
  auto file = Make(PrinterKind::kFile, terminal.path());
  EXPECT_EQ(file->Send("\xb0\x1b@", taken), kErrorPathFileAccess);
  EXPECT_EQ(taken, 0u);
  auto device = Make(PrinterKind::kDevice, terminal.path());
  SendAll(*device, "line");
  EXPECT_EQ(device->EndJob(), 0);
  EXPECT_EQ(terminal.Read(), "line");
}

TEST_F(PrinterDevicesTest, DeviceOnAPlainFileTakesTheBytes) {
  std::string device = temp.File("lp0");
  auto printer = Make(PrinterKind::kDevice, device);
  size_t taken = 99;
  EXPECT_EQ(printer->Send("x", taken), kErrorDeviceTimeout);  // not there
  EXPECT_FALSE(HostFileExists(device));  // a device is never created
  WriteHostFile(device, "before|");
  SendAll(*printer, "\x1b@\x0fworksheet\r\n");
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(device), "before|\x1b@\x0fworksheet\r\n");
}

TEST_F(PrinterDevicesTest, DeviceOnAFifoWithoutReaderIsNotOn) {
  auto printer = Make(PrinterKind::kDevice, MakeFifo("lp0"));
  size_t taken = 99;
  EXPECT_EQ(printer->Send("line\r\n", taken), kErrorDeviceTimeout);
  EXPECT_EQ(taken, 0u);
}

TEST_F(PrinterDevicesTest, BusyDeviceReportsWhatItTookAndLosesNothing) {
  std::string fifo = MakeFifo("lp0");
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = Make(PrinterKind::kDevice, fifo);
  std::string job;
  for (int i = 0; job.size() < 300000; ++i) {
    job += "line " + std::to_string(i) + "\r\n";
  }
  std::string received;
  size_t sent = 0;
  int timeouts = 0;
  while (sent < job.size()) {
    size_t taken = 0;
    int16_t error = printer->Send(std::string_view(job).substr(sent), taken);
    sent += taken;
    if (error != 0) {
      EXPECT_EQ(error, kErrorDeviceTimeout);
      ++timeouts;
    }
    received += Drain(reader);  // the user fixes the printer
  }
  EXPECT_EQ(printer->EndJob(), 0);
  received += Drain(reader);
  ::close(reader);
  EXPECT_GT(timeouts, 0);
  EXPECT_EQ(received, job);
}

TEST_F(PrinterDevicesTest, ReaderThatWentAwayIsNotOnAndDoesNotKill) {
  std::string fifo = MakeFifo("lp0");
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = Make(PrinterKind::kDevice, fifo);
  SendAll(*printer, "first\r\n");
  ::close(reader);
  size_t taken = 99;
  EXPECT_EQ(printer->Send("second\r\n", taken), kErrorDeviceTimeout);
  EXPECT_EQ(taken, 0u);
}

TEST_F(PrinterDevicesTest, CommandGetsEachJobOnce) {
  std::string out = temp.File("out.prn");
  auto printer = Make(PrinterKind::kCommand, "cat >> " + Quoted(out));
  SendAll(*printer, "one ");
  SendAll(*printer, AllBytes());
  EXPECT_FALSE(HostFileExists(out));  // nothing runs before the end
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(printer->EndJob(), 0);  // an empty job runs nothing
  SendAll(*printer, "two");
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(out), "one " + AllBytes() + "two");
}

TEST_F(PrinterDevicesTest, FailedCommandKeepsTheJobForTheRetry) {
  std::string out = temp.File("out.prn");
  std::string mark = temp.File("mark");
  // Fails the first time, prints the second.
  auto printer = Make(PrinterKind::kCommand,
                      "if [ -e " + Quoted(mark) + " ]; then cat >> " +
                          Quoted(out) + "; else touch " + Quoted(mark) +
                          "; exit 1; fi");
  SendAll(*printer, "worksheet\r\n\f\r\n");
  EXPECT_EQ(printer->EndJob(), kErrorDeviceTimeout);
  EXPECT_FALSE(HostFileExists(out));
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(printer->EndJob(), 0);
  EXPECT_EQ(ReadHostFile(out), "worksheet\r\n\f\r\n");
}

TEST_F(PrinterDevicesTest, CommandsThatFailAreNotOn) {
  // A worksheet's size, which any buffer between program and command
  // holds whole, and more than a pipe or socket holds.
  const std::string jobs[] = {"worksheet\r\n\f\r\n",
                              std::string(1 << 20, 'x')};
  const struct {
    const char* command;
    int16_t error;
  } cases[] = {
      {"exit 1", kErrorDeviceTimeout},
      {"no-such-print-command-linden -o raw", kErrorDeviceTimeout},
      {"kill -9 $$", kErrorDeviceTimeout},
      {"head -c 10 >/dev/null; exit 3", kErrorDeviceTimeout},
      // Exits well without reading all of the worksheet: not printed.
      {"true", kErrorDeviceTimeout},
      {"head -c 4 >/dev/null", kErrorDeviceTimeout},
      {"exec <&-; sleep 0.1", kErrorDeviceTimeout},
      {"echo request id is Office-1; echo warning >&2; cat >/dev/null", 0},
  };
  for (const std::string& job : jobs) {
    for (const auto& c : cases) {
      auto printer = Make(PrinterKind::kCommand, c.command);
      SendAll(*printer, job);
      EXPECT_EQ(printer->EndJob(), c.error) << c.command << ", " << job.size();
    }
  }
}

// Nothing a print command starts outlives its job: what it leaves running
// when it exits well, and what still runs at the deadline, SIGTERM ignored
// or not. Each command tells the process id of what it left.
TEST_F(PrinterDevicesTest, NothingOfACommandOutlivesItsJob) {
  const std::string pidFile = Quoted(temp.File("left.pid"));
  const struct {
    std::string command;
    int16_t error;
  } cases[] = {
      {"sleep 30 & echo $! >" + pidFile + "; cat >/dev/null", 0},
      {"(trap '' TERM; exec sleep 30) & echo $! >" + pidFile +
           "; cat >/dev/null",
       0},
      {"sleep 30 & echo $! >" + pidFile + "; cat >/dev/null; wait",
       kErrorDeviceTimeout},
      {"trap '' TERM; sleep 30 & echo $! >" + pidFile +
           "; cat >/dev/null; wait",
       kErrorDeviceTimeout},
  };
  for (const auto& c : cases) {
    PrinterTarget target;
    target.kind = PrinterKind::kCommand;
    target.target = c.command;
    target.commandMilliseconds = 300;
    auto printer = MakePrinterDevice(target);
    SendAll(*printer, "worksheet\r\n");
    EXPECT_EQ(printer->EndJob(), c.error) << c.command;
    const std::string left = ReadHostFile(temp.File("left.pid"));
    ASSERT_FALSE(left.empty()) << c.command;
    const pid_t pid = static_cast<pid_t>(std::stol(left));
    EXPECT_EQ(::kill(pid, 0), -1) << c.command;
    EXPECT_EQ(errno, ESRCH) << c.command;
    std::filesystem::remove(temp.File("left.pid"));
  }
}

TEST_F(PrinterDevicesTest, CommandThatHangsIsStoppedAndNotOn) {
  PrinterTarget target;
  target.kind = PrinterKind::kCommand;
  target.target = "sleep 30";
  target.commandMilliseconds = 100;
  auto printer = MakePrinterDevice(target);
  SendAll(*printer, std::string(1 << 20, 'x'));
  EXPECT_EQ(printer->EndJob(), kErrorDeviceTimeout);
}

TEST_F(PrinterDevicesTest, NoPrinterIsNeverOn) {
  auto printer = MakePrinterDevice(PrinterTarget());
  size_t taken = 99;
  EXPECT_EQ(printer->Send("line\r\n", taken), kErrorDeviceTimeout);
  EXPECT_EQ(taken, 0u);
  EXPECT_EQ(printer->EndJob(), 0);
}

}  // namespace
