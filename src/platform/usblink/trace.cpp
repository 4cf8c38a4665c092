/*
 * Formats one recorded link call as a line of text, with the fields chosen by the kind of call;
 * vendor requests leave the switch and get the longest form.
 */
#include "platform/usblink/trace.h"

#include <cstdio>

namespace usblink {

namespace {

std::string hex(uint32_t number, int digits)
{
    char text[16];
    // The digits are a minimum width, so callers mask first: -1 masked with 0xFFFF prints FFFF,
    // not FFFFFFFF.
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(number));
    return text;
}

}

std::string traceLine(const Record& r)
{
    const std::string status = "status=" + std::to_string(r.status);
    switch (r.call) {
    case Call::Search:
        return "SEARCH vid=" + hex(r.value & 0xFFFF, 4) + " pid=" + hex(r.index & 0xFFFF, 4) + " " + status
            + " count=" + std::to_string(r.count);
    case Call::Connect:
        return "CONNECT " + status;
    case Call::Firmware:
        return "FIRMWARE " + status + " path=" + r.path;
    case Call::Request:
        break;
    }
    std::string line = "REQ " + hex(r.request & 0xFF, 2) + " " + std::to_string(r.direction) + " "
        + hex(r.value & 0xFFFF, 4) + " " + hex(r.index & 0xFFFF, 4) + " " + std::to_string(r.length) + " " + status;
    // An incoming request that returned no bytes still ends in "data=".
    if (r.direction == 1) {
        line += " data=";
        for (size_t i = 0; i < r.data.size(); ++i)
            line += (i ? " " : "") + hex(r.data[i], 2);
    }
    return line;
}

}
