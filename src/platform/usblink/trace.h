#pragma once
// One link call as the call log and the trace file keep it, and the trace file's line format.
#include <cstdint>
#include <string>
#include <vector>

namespace usblink {

enum class Call { Search, Connect, Firmware, Request };

struct Record {                 // one call, for tests and the trace
    Call call; int16_t status;
    // Search and Connect keep the vendor identifier in value and the product identifier in index.
    int32_t request = 0, value = 0, index = 0, direction = 0, length = 0;
    std::vector<uint8_t> data;  // bytes returned for direction 1
    std::string path;           // firmware path as passed
    int16_t count = 0;          // search: boards found
};

// One trace line for a call, without the line end; hexadecimal in upper case.
std::string traceLine(const Record& record);

}
