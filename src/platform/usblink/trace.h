#pragma once
// The trace file's line format, one line per link call.
#include "platform/usblink/usblink.h"

#include <string>

namespace usblink {

// One trace line for a call, without the line end; hexadecimal in upper case.
std::string traceLine(const Record& record);

}
