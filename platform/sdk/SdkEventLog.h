#pragma once
// The record of every call the game makes to an outside SDK: one JSON object a line,
// {"kind": ..., "name": ..., "fields": {...}}, appended to analytics.jsonl in the data folder
// (SdkSettings), and the same call written to the run trace as an "analytics" event with its
// name. Without a data folder only the trace is written.

#include <string>
#include <vector>

#include "platform/core/Trace.h"

namespace nw {

class SdkEventLog {
public:
    // Records one call. kind is "design", "ad", "publisher", "dimension" or "review"; fields
    // keep their order. A file that cannot be written is reported once per path.
    static void Write(const std::string& kind, const std::string& name,
                      const std::vector<TraceField>& fields = {});
    // The line Write appends for these values, without the line break (tests).
    static std::string FormatLine(const std::string& kind, const std::string& name,
                                  const std::vector<TraceField>& fields);
};

}  // namespace nw
