/*
 * Carries board calls to a device object in the same process and records them. Callers search,
 * connect, download firmware and then send vendor requests; the last two need an earlier
 * successful Connect() and its handle. Each call works out a status, lets an injected fault
 * replace it, and hands a record to append() for the trace and the log.
 */
#include "platform/usblink/usblink.h"

#include "platform/simboard/simboard.h"
#include "platform/usblink/trace.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#if !defined(QX7310_USB_VID) || !defined(QX7310_USB_PID)
#error "QX7310_USB_VID and QX7310_USB_PID come from the build settings"
#endif

namespace usblink {

namespace {

Record recordOf(Call call, int16_t status, int32_t value = 0, int32_t index = 0)
{
    Record record{};
    record.call = call;
    record.status = status;
    record.value = value;
    record.index = index;
    return record;
}

}

int32_t boardVendorId()
{
    return QX7310_USB_VID;
}

int32_t boardProductId()
{
    return QX7310_USB_PID;
}

UsbLink::UsbLink(std::shared_ptr<Device> device, std::string traceFile)
    : device_(std::move(device))
{
    if (traceFile.empty())
        return;
    // Append mode lets several runs add to one file. A failed open is not fatal, because append()
    // tests the stream before writing.
    trace_.open(traceFile, std::ios::out | std::ios::app);
    if (!trace_.is_open())
        std::cerr << "QX7310_TRACE: cannot open " << traceFile << ", carrying on without a trace\n";
}

std::unique_ptr<UsbLink> UsbLink::fromEnvironment()
{
    const char* link = std::getenv("QX7310_LINK");
    const std::string backend = link ? link : "";
    std::shared_ptr<Device> device;
    // Unset and empty both select the simulated board. "absent" leaves the device null silently,
    // and any other word does so with a message.
    if (backend.empty() || backend == "sim")
        device = std::make_shared<simboard::SimBoard>();
    else if (backend != "absent")
        std::cerr << "QX7310_LINK: unknown backend \"" << backend << "\", no board attached\n";
    const char* trace = std::getenv("QX7310_TRACE");
    auto result = std::make_unique<UsbLink>(std::move(device), trace ? trace : "");
    // A running program keeps no call log: a long sweep would grow it without end.
    result->setRecording(false);
    return result;
}

int16_t UsbLink::Search_For_Boards(int32_t vid, int32_t pid, int16_t* count, uint8_t* buffer128)
{
    const bool found = device_ && vid == boardVendorId() && pid == boardProductId();
    const int16_t boards = found ? 1 : 0;
    // Count and board name tell what is attached even when an injected fault turns the status
    // below into a failure.
    if (count)
        *count = boards;
    // Only the first byte is written; Connect() expects it back as its board argument.
    if (found && buffer128)
        buffer128[0] = kBoardName;
    int16_t status = found ? kOk : kNoDevicesFound;
    if (const int16_t injected = fault(Call::Search))
        status = injected;
    Record record = recordOf(Call::Search, status, vid, pid);
    record.count = boards;
    append(std::move(record));
    return status;
}

int16_t UsbLink::Connect(int32_t vid, int32_t pid, uint8_t board, int32_t* handle)
{
    int16_t status = kOk;
    if (!device_)
        status = kNoDeviceConnected;
    else if (vid != boardVendorId() || pid != boardProductId() || board != kBoardName)
        status = kNoMatchingDevice;
    // A failed connection, injected or not, leaves the caller's handle as it was.
    if (const int16_t injected = fault(Call::Connect))
        status = injected;
    // A failed attempt does not clear connected_, so an earlier connection stays usable.
    if (status == kOk) {
        connected_ = true;
        if (handle)
            *handle = kBoardHandle;
    }
    append(recordOf(Call::Connect, status, vid, pid));
    return status;
}

int16_t UsbLink::Download_Firmware(int32_t handle, const uint8_t* path)
{
    // A null path becomes an empty one, which SimBoard answers with kFirmwareNotFound.
    const std::string file = path ? reinterpret_cast<const char*>(path) : "";
    int16_t status;
    const int16_t injected = fault(Call::Firmware);
    // The handle is tested before the fault, so a call that cannot reach the board does not unload
    // its firmware.
    if (!reaches(handle)) {
        status = kNoDeviceConnected;
    } else if (injected) {
        // The transfer broke off after the controller was halted: it is left without firmware.
        if (auto* board = simBoard())
            board->abortFirmwareDownload();
        status = injected;
    } else {
        status = device_->downloadFirmware(file);
    }
    // Needed for the unreachable case, where the injected status replaces kNoDeviceConnected.
    if (injected)
        status = injected;
    Record record = recordOf(Call::Firmware, status);
    record.path = file;
    append(std::move(record));
    return status;
}

int16_t UsbLink::Vendor_Request(int32_t handle, int16_t request, int32_t value, int32_t index, int32_t direction,
                                int32_t length, uint8_t* buffer)
{
    // The setup packet carries an 8-bit request code and 16-bit value and index fields.
    const int16_t code = static_cast<int16_t>(request & 0xFF);
    // A value of -1 reaches the device as 0xFFFF, and the record keeps these masked fields, not
    // the caller's originals.
    value &= 0xFFFF;
    index &= 0xFFFF;
    const bool lengthFits = length >= 0 && length <= kMaxTransfer;
    int16_t status;
    // A request refused here does not reach the device, so its clock stands still and the buffer
    // is unchanged. A null buffer is accepted for a read of length 0.
    if (!reaches(handle))
        status = kNoDeviceConnected;
    else if (direction != 0 && direction != 1)
        status = kInvalidEndpoint;
    else if (!lengthFits || (direction == 1 && length > 0 && !buffer))
        status = kTransferIncomplete;
    else
        status = device_->vendorRequest(code, value, index, direction, length, buffer);
    // Among vendor requests only the init code can be made to fail. The fault replaces just the
    // status: a board that was reached has already reset its pins and counted the request.
    if (code == 0xE0) {
        if (const int16_t injected = fault(Call::Request))
            status = injected;
    }
    Record record = recordOf(Call::Request, status, value, index);
    record.request = code;
    record.direction = direction;
    record.length = length;
    // The length test keeps a negative or oversized length from forming a bad range. The bytes are
    // kept whatever the status, so after a refusal they are what the caller's buffer already held.
    if (direction == 1 && buffer && lengthFits)
        record.data.assign(buffer, buffer + length);
    append(std::move(record));
    return status;
}

void UsbLink::injectFault(Call call, int16_t status)
{
    // The fault stays in force for later calls of this kind until it is set to kOk, since zero
    // means no fault.
    faults_[static_cast<size_t>(call)] = status;
}

const std::vector<Record>& UsbLink::log() const
{
    return log_;
}

void UsbLink::clearLog()
{
    log_.clear();
}

Device* UsbLink::device() const
{
    return device_.get();
}

simboard::SimBoard* UsbLink::simBoard() const
{
    // Null when no device is attached or when it is of another class, so callers must test the
    // result.
    return dynamic_cast<simboard::SimBoard*>(device_.get());
}

bool UsbLink::reaches(int32_t handle) const
{
    return device_ && connected_ && handle == kBoardHandle;
}

int16_t UsbLink::fault(Call call) const
{
    return faults_[static_cast<size_t>(call)];
}

void UsbLink::append(Record record)
{
    // The trace line is written before the record is moved into the log. Flushing after each line
    // keeps the trace readable up to the last call if the program dies.
    if (trace_.is_open()) {
        trace_ << traceLine(record) << '\n';
        trace_.flush();
    }
    if (recording_)
        log_.push_back(std::move(record));
}

}
