/*
 * Checks a stream line by line against the Intel HEX record layout and gives up at the first line
 * that breaks it. Each line goes from hex text to bytes, then its length, checksum and type are
 * tested in that order. Addresses and data are not interpreted, so gaps or overlaps between
 * records pass.
 */
#include "platform/simboard/intelhex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simboard {

namespace {

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> recordBytes(const std::string& line)
{
    // The size test comes first so that line[0] exists. An odd number of digits is refused here,
    // which keeps line[i + 1] in range below.
    if (line.size() < 3 || line[0] != ':' || (line.size() - 1) % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < line.size(); i += 2) {
        const auto high = hexDigit(line[i]);
        const auto low = hexDigit(line[i + 1]);
        if (!high || !low)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*high * 16 + *low));
    }
    return bytes;
}

// Data bytes each record type must carry; -1: any count.
int fixedCount(uint8_t type)
{
    switch (type) {
    case 0x00: return -1;   // data
    case 0x01: return 0;    // end of file
    case 0x02: return 2;    // extended segment address
    case 0x03: return 4;    // start segment address
    case 0x04: return 2;    // extended linear address
    case 0x05: return 4;    // start linear address
    default: return -2;
    }
}

}

bool isWellFormedIntelHex(std::istream& in)
{
    bool ended = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (ended) {
            // Blank lines may trail the end record; nothing else may.
            if (!line.empty())
                return false;
            continue;
        }
        const auto bytes = recordBytes(line);
        if (!bytes || bytes->size() < 5)
            return false;
        const size_t count = (*bytes)[0];
        // Count, two address bytes, type and checksum make up the 5: a record with 16 data bytes
        // must hold 21.
        if (bytes->size() != count + 5)
            return false;
        unsigned sum = 0;
        for (uint8_t b : *bytes)
            sum += b;
        // The checksum byte brings the sum to a multiple of 256: 00 00 00 01 FF adds up to 256.
        if (sum % 256 != 0)
            return false;
        const uint8_t type = (*bytes)[3];
        const int wanted = fixedCount(type);
        if (wanted == -2 || (wanted >= 0 && static_cast<size_t>(wanted) != count))
            return false;
        ended = type == 0x01;
    }
    // An empty stream has no end record and is refused.
    return ended;
}

}
