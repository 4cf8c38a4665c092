#pragma once
// The USB link library: the four calls the program reaches the evaluation board with,
// a call log for tests and an optional trace file, like a bus analyser's log.
#include "platform/usblink/backend.h"
#include "platform/usblink/trace.h"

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

// What the link hands out: the board's name byte in the search buffer and the handle.
constexpr uint8_t kBoardName = 0x31;
constexpr int32_t kBoardHandle = 0x5A01;
// Longest data stage of one vendor request on the control endpoint.
constexpr int32_t kMaxTransfer = 64;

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
