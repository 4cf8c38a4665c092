#pragma once
// The board controller only takes a firmware image in Intel HEX form.
#include <istream>

namespace simboard {

// True when every line is one well-formed record (':' and hex pairs, byte count and checksum
// right, a known record type) and the image ends with an end-of-file record.
bool isWellFormedIntelHex(std::istream& in);

}
