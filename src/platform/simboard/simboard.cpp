/*
 * Simulates the board's controller: it accepts a firmware image, then turns vendor requests into
 * actions on the output device, the ADC, the sensor and the pins. Requests are refused until
 * downloadFirmware() has succeeded, and an accepted one first advances the device's clock.
 * Outgoing requests change state, while SPI, ADC and sensor reads answer through fill(). The
 * getters and bench setters bypass this path, so they need no firmware and do not call tick().
 */
#include "platform/simboard/simboard.h"

#include "platform/simboard/intelhex.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace simboard {

SimBoard::SimBoard()
{
    // The member initialisers set only the board's own copies of the pins; this also passes the
    // levels to the device.
    initPins();
}

int16_t SimBoard::downloadFirmware(const std::string& path)
{
    // The image is checked before the controller is halted, so a refused file leaves the
    // firmware that runs (if any) running.
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as not found instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return usblink::kFirmwareNotFound;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return usblink::kFirmwareNotFound;
    if (!isWellFormedIntelHex(in))
        return usblink::kFirmwareCorrupted;
    // Only a flag and the path are kept. Pins, counters and device state carry over from before
    // the download.
    firmware_ = true;
    firmwarePath_ = path;
    return usblink::kOk;
}

int16_t SimBoard::vendorRequest(int16_t request, int32_t value, int32_t index, int32_t direction, int32_t length,
                                uint8_t* buffer)
{
    if (!firmware_)
        return usblink::kNoFirmware;
    // Time passes between two requests: the device's ramp clock moves on.
    device_.tick();
    // Any direction other than 1 is treated as outgoing.
    const bool in = direction == 1;
    switch (request) {
    case requests::kReset:
        if (!in) {
            device_.reset();
            ++resets_;
        }
        break;
    case requests::kSpi:
        // The outgoing word has 24 bits, with the index's low byte on top: index 0x12 and value
        // 0x3456 give 0x123456. Its answer is fetched by a separate incoming request.
        if (in)
            fill(buffer, length, device_.answer());
        else
            device_.transfer((static_cast<uint32_t>(index & 0xFF) << 16) | static_cast<uint32_t>(value & 0xFFFF));
        break;
    case requests::kInit:
        if (!in) {
            initPins();
            ++inits_;
        }
        break;
    case requests::kHwInhibitHigh:
    case requests::kHwInhibitLow:
        if (!in) {
            // The pin is active low, so the Low request is the one that sets the flag.
            hwInhibit_ = request == requests::kHwInhibitLow;
            device_.setHwInhibit(hwInhibit_);
        }
        break;
    case requests::kMuxChannel:
        // Two select lines: the channel is the value's low two bits.
        if (!in)
            muxChannel_ = value & 3;
        break;
    case requests::kMuxEnable:
    case requests::kMuxDisable:
        if (!in)
            muxEnabled_ = request == requests::kMuxEnable;
        break;
    case requests::kAdcStart:
        // The multiplexer is only recorded: the ADC is wired to MEASOUT whatever the channel.
        if (!in)
            adc_.convert(device_.measout());
        break;
    case requests::kAdcRead:
        if (in)
            fill(buffer, length, adc_.result());
        break;
    case requests::kClampPinOn:
    case requests::kClampPinOff:
        if (!in) {
            clampPin_ = request == requests::kClampPinOn;
            device_.setClampPin(clampPin_);
        }
        break;
    case requests::kSensor:
        if (in) {
            // Refreshed before the register is read so that the remote channel follows the device.
            // A remote temperature set directly through sensor() is overwritten here.
            sensor_.setRemoteTemperature(device_.thermalArrayTemperature());
            fill(buffer, length, sensor_.read(static_cast<uint8_t>(value & 0xFF)));
        } else {
            sensor_.write(static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(index & 0xFF));
        }
        break;
    default:
        // The firmware acknowledges every vendor request and acts only on those it serves,
        // so an unknown code (or a known one in the other direction) succeeds and does nothing.
        break;
    }
    return usblink::kOk;
}

bool SimBoard::firmwareLoaded() const
{
    return firmware_;
}

const std::string& SimBoard::firmwarePath() const
{
    return firmwarePath_;
}

void SimBoard::abortFirmwareDownload()
{
    // Vendor requests answer kNoFirmware from here until another download succeeds; pins and
    // counters stay as they are.
    firmware_ = false;
    firmwarePath_.clear();
}

int SimBoard::initCount() const
{
    // The constructor's own initPins() call is not counted.
    return inits_;
}

bool SimBoard::hwInhibit() const
{
    return hwInhibit_;
}

bool SimBoard::clampEnablePin() const
{
    return clampPin_;
}

int SimBoard::muxChannel() const
{
    return muxChannel_;
}

bool SimBoard::muxEnabled() const
{
    return muxEnabled_;
}

int SimBoard::resetCount() const
{
    return resets_;
}

uint16_t SimBoard::registerValue(int address) const
{
    return device_.contents(address);
}

uint16_t SimBoard::calibratedCode(int x1Address) const
{
    return device_.calibratedCode(x1Address);
}

double SimBoard::outputVoltage() const
{
    return device_.output().volts;
}

double SimBoard::outputCurrent() const
{
    return device_.output().amps;
}

double SimBoard::measout() const
{
    return device_.measout();
}

void SimBoard::setVref(double volts)
{
    device_.setVref(volts);
}

double SimBoard::vref() const
{
    return device_.vref();
}

void SimBoard::setLoad(double ohms)
{
    device_.setLoad(ohms);
}

double SimBoard::load() const
{
    return device_.load();
}

void SimBoard::setLocalTemperature(int degC)
{
    sensor_.setLocalTemperature(degC);
}

void SimBoard::setDieTemperature(double degC)
{
    device_.setDieTemperature(degC);
}

double SimBoard::dieTemperature() const
{
    return device_.dieTemperature();
}

void SimBoard::setAlarmCondition(Alarm alarm, bool active)
{
    device_.setAlarmCondition(alarm, active);
}

// Pin levels set directly on the device do not update the board's copies, so hwInhibit() and
// clampEnablePin() would still report the old ones.
Qx7310& SimBoard::device()
{
    return device_;
}

const Qx7310& SimBoard::device() const
{
    return device_;
}

Qx2716& SimBoard::adc()
{
    return adc_;
}

Qxt3802& SimBoard::sensor()
{
    return sensor_;
}

// Shared by the constructor and the init request so that both leave the same state. The
// multiplexer settings exist only on the board, so only the two pins are passed on.
void SimBoard::initPins()
{
    hwInhibit_ = true;
    clampPin_ = false;
    muxChannel_ = 0;
    muxEnabled_ = false;
    device_.setHwInhibit(hwInhibit_);
    device_.setClampPin(clampPin_);
}

void SimBoard::fill(uint8_t* buffer, int32_t length, uint32_t answer)
{
    // Least significant byte first; bytes past the answer's three read as zero.
    if (!buffer)
        return;
    // Answer 0x123456 with length 4 gives 56 34 12 00. The test on i also keeps the shift below
    // the width of the answer, and a length of zero or less writes nothing.
    for (int32_t i = 0; i < length; ++i)
        buffer[i] = i < 3 ? static_cast<uint8_t>(answer >> (8 * i)) : 0;
}

}
