#pragma once
// The USB link library: the four calls the program reaches the evaluation board with,
// a call log for tests and an optional trace file, like a bus analyser's log.
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace simboard {
class SimBoard;
}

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

// What the link hands out: the board's name byte in the search buffer and the handle.
constexpr uint8_t kBoardName = 0x31;
constexpr int32_t kBoardHandle = 0x5A01;
// Longest data stage of one vendor request on the control endpoint.
constexpr int32_t kMaxTransfer = 64;

// The device side of the link: the simulated board implements it.
class Device {
public:
    virtual ~Device() = default;
    virtual int16_t downloadFirmware(const std::string& path) = 0;   // 0, 3002 missing file, 3003 not Intel HEX
    // One vendor request. direction 1: fill `length` bytes of buffer, least significant first.
    virtual int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int32_t direction, int32_t length, uint8_t* buffer) = 0;
};

enum class Call { Search, Connect, Firmware, Request };

struct Record {                 // one call, for tests and the trace
    Call call; int16_t status;
    // Search and Connect keep the vendor identifier in value and the product identifier in index.
    int32_t request = 0, value = 0, index = 0, direction = 0, length = 0;
    std::vector<uint8_t> data;  // bytes returned for direction 1
    std::string path;           // firmware path as passed
    int16_t count = 0;          // search: boards found
};

class UsbLink {
public:
    // device == nullptr: no board attached ("absent").
    explicit UsbLink(std::shared_ptr<Device> device, std::string traceFile = {});
    // Backend from QX7310_LINK (sim default, absent) and trace from QX7310_TRACE.
    static std::unique_ptr<UsbLink> fromEnvironment();

    int16_t Search_For_Boards(int32_t vid, int32_t pid, int16_t* count, uint8_t* buffer128);
    int16_t Connect(int32_t vid, int32_t pid, uint8_t board, int32_t* handle);
    int16_t Download_Firmware(int32_t handle, const uint8_t* path);          // zero-terminated bytes
    int16_t Vendor_Request(int32_t handle, int16_t request, int32_t value, int32_t index, int32_t direction, int32_t length, uint8_t* buffer);

    // Fault injection for tests: the next calls of that kind return `status` (for Call::Request only request 0xE0 is affected). 0 clears.
    void injectFault(Call call, int16_t status);
    const std::vector<Record>& log() const;
    void clearLog();
    // The call log is kept for tests; off, only the trace (if any) sees the calls.
    void setRecording(bool on) { recording_ = on; }
    Device* device() const;
    simboard::SimBoard* simBoard() const;   // the attached simulated board, or nullptr

private:
    bool reaches(int32_t handle) const;
    int16_t fault(Call call) const;
    void append(Record record);

    std::shared_ptr<Device> device_;
    std::ofstream trace_;
    bool connected_ = false;
    std::array<int16_t, 4> faults_{};
    std::vector<Record> log_;
    bool recording_ = true;
};

int32_t boardVendorId();   // from the build settings QX7310_USB_VID / QX7310_USB_PID (compile definitions)
int32_t boardProductId();

}
