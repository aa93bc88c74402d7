#include "platform/printer_devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/run_time_error.h"
#include "tests/test_support.h"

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
  std::string big(1 << 20, 'x');  // more than a pipe holds
  const struct {
    const char* command;
    int16_t error;
  } cases[] = {
      {"exit 1", kErrorDeviceTimeout},
      {"no-such-print-command-linden -o raw", kErrorDeviceTimeout},
      {"kill -9 $$", kErrorDeviceTimeout},
      {"head -c 10 >/dev/null; exit 3", kErrorDeviceTimeout},
      {"true", 0},  // exits well without reading: printed
      {"echo request id is Office-1; echo warning >&2; cat >/dev/null", 0},
  };
  for (const auto& c : cases) {
    auto printer = Make(PrinterKind::kCommand, c.command);
    SendAll(*printer, big);
    EXPECT_EQ(printer->EndJob(), c.error) << c.command;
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
