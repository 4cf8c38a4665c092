/*
 * Models the temperature sensor as a set of byte registers: setters store temperatures in degrees
 * Celsius, and read() encodes them when asked. Configuration bytes are kept and read back without
 * affecting the readings. Reading the status changes state, because it uses up one pending busy
 * read.
 */
#include "platform/simboard/sensor.h"

#include <algorithm>
#include <cmath>

namespace simboard {

namespace {

constexpr uint8_t kOpenReading = 0x7F;

bool isConfig(uint8_t reg)
{
    return std::find(Qxt3802::kConfigRegisters.begin(), Qxt3802::kConfigRegisters.end(), reg)
        != Qxt3802::kConfigRegisters.end();
}

// The remote reading in quarter degrees, two's complement integer part, fraction in bits 7..6.
int quarters(double degC)
{
    // Floor keeps the fraction bits positive below zero: -0.3 becomes -2 quarters, read as high
    // byte 0xFF (-1) and fraction 0x80 (+0.5).
    return static_cast<int>(std::floor(degC * 4.0));
}

}

Qxt3802::Qxt3802()
    : remote_(27.0)
{
}

uint8_t Qxt3802::read(uint8_t reg)
{
    switch (reg) {
    case kLocal:
        return static_cast<uint8_t>(local_);
    case kRemoteHigh:
        if (!remote_)
            return kOpenReading;
        return static_cast<uint8_t>(quarters(*remote_) >> 2);
    case kRemoteFraction:
        if (!remote_)
            return 0x00;
        return static_cast<uint8_t>((quarters(*remote_) & 3) << 6);
    case kStatus: {
        uint8_t status = remote_ ? 0x00 : kRemoteOpen;
        if (busyReads_ > 0) {
            --busyReads_;
            status |= kBusy;
        }
        return status;
    }
    default:
        return isConfig(reg) ? config_[reg] : 0x00;
    }
}

void Qxt3802::write(uint8_t reg, uint8_t data)
{
    // The temperature and status registers are read only; other addresses hold nothing.
    if (isConfig(reg))
        config_[reg] = data;
}

void Qxt3802::setLocalTemperature(int degC)
{
    // Limited to a signed byte, since read() returns it in one register.
    local_ = std::clamp(degC, -128, 127);
}

int Qxt3802::localTemperature() const
{
    return local_;
}

void Qxt3802::setRemoteTemperature(std::optional<double> degC)
{
    remote_ = degC;
}

std::optional<double> Qxt3802::remoteTemperature() const
{
    return remote_;
}

void Qxt3802::setBusyReads(int reads)
{
    busyReads_ = std::max(reads, 0);
}

}
