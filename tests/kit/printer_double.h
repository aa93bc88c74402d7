// SPDX-License-Identifier: MIT
// A printer for tests: keeps every byte it takes, and fails the next sends
// or job ends as a test asks (time-out, paper out, after a partial take).
#ifndef LINDEN_TESTS_KIT_PRINTER_DOUBLE_H_
#define LINDEN_TESTS_KIT_PRINTER_DOUBLE_H_

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/printer.h"

struct PrinterFailure {
  int16_t error = 0;
  size_t take = 0;  // bytes taken before the failure
};

class PrinterDouble : public PrinterDevice {
 public:
  PrinterDouble() : previous_(InstalledPrinter()) { InstallPrinter(this); }
  ~PrinterDouble() override { InstallPrinter(previous_); }
  PrinterDouble(const PrinterDouble&) = delete;
  PrinterDouble& operator=(const PrinterDouble&) = delete;

  std::string received;   // every byte taken, in order
  int sends = 0;          // calls of Send
  int jobs = 0;           // job ends that succeeded
  std::deque<PrinterFailure> sendFailures;  // used up one per send
  std::deque<int16_t> jobFailures;          // used up one per job end

  int16_t Send(std::string_view bytes, size_t& taken) override {
    ++sends;
    taken = bytes.size();
    if (!sendFailures.empty()) {
      PrinterFailure failure = sendFailures.front();
      sendFailures.pop_front();
      taken = std::min(failure.take, bytes.size());
      received.append(bytes.substr(0, taken));
      return failure.error;
    }
    received.append(bytes);
    return 0;
  }

  int16_t EndJob() override {
    if (!jobFailures.empty()) {
      int16_t error = jobFailures.front();
      jobFailures.pop_front();
      return error;
    }
    ++jobs;
    return 0;
  }

 private:
  PrinterDevice* previous_;
};

#endif  // LINDEN_TESTS_KIT_PRINTER_DOUBLE_H_
