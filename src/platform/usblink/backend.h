#pragma once
// What a board behind the link answers with: the link's status codes and the device interface,
// apart from the link itself so that a board can be written without it.
#include <cstdint>
#include <string>

namespace usblink {

// Status codes the link returns. 0 is success.
constexpr int16_t kOk = 0;
constexpr int16_t kNoDevicesFound = 1001;
constexpr int16_t kNoMatchingDevice = 2001;
constexpr int16_t kNoDeviceConnected = 3001;
constexpr int16_t kFirmwareNotFound = 3002;
constexpr int16_t kFirmwareCorrupted = 3003;
constexpr int16_t kTransferIncomplete = 3005;
constexpr int16_t kInvalidEndpoint = 3008;
constexpr int16_t kNoFirmware = 3010;

// The device side of the link: the simulated board implements it.
class Device {
public:
    virtual ~Device() = default;
    virtual int16_t downloadFirmware(const std::string& path) = 0;   // 0, 3002 missing file, 3003 not Intel HEX
    // One vendor request. direction 1: fill `length` bytes of buffer, least significant first.
    virtual int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int32_t direction, int32_t length, uint8_t* buffer) = 0;
};

}
