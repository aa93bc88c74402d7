// The program's own output devices as sinks of the worksheet channel: the
// screen, the printer and the output file.
#ifndef LINDEN_WORKSHEET_DEVICE_SINKS_H_
#define LINDEN_WORKSHEET_DEVICE_SINKS_H_

#include <cstdint>
#include <memory>

#include "worksheet/output_channel.h"

// The device of `outputTarget` (none for OutputNone), writing in the
// installed output forms: the printer in its format (the program's own
// bytes, UTF-8 text, or a PDF document per worksheet), the output file in
// its encoding. The file device opens the run settings' output file for
// appending into `output.file` at the start of the worksheet and closes it
// at the end.
std::unique_ptr<OutputSink> MakeDeviceSink(int16_t outputTarget,
                                           WorksheetOutput& output);

#endif  // LINDEN_WORKSHEET_DEVICE_SINKS_H_
