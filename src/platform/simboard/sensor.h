#pragma once
// The board's QXT3802 temperature sensor: a local channel (its own temperature) and a remote
// channel wired to the point of the QX7310's thermal array that the diagnostic register selects.
#include <array>
#include <cstdint>
#include <optional>

namespace simboard {

class Qxt3802 {
public:
    static constexpr uint8_t kLocal = 0x00;
    static constexpr uint8_t kRemoteHigh = 0x01;
    static constexpr uint8_t kStatus = 0x02;
    static constexpr uint8_t kRemoteFraction = 0x10;
    // Status bits: a conversion still running, and no remote diode on the pins.
    static constexpr uint8_t kBusy = 0x80;
    static constexpr uint8_t kRemoteOpen = 0x04;
    // Configuration registers that keep what is written to them.
    static constexpr std::array<uint8_t, 5> kConfigRegisters{0x09, 0x0A, 0x0C, 0x0D, 0x19};

    Qxt3802();

    uint8_t read(uint8_t reg);
    void write(uint8_t reg, uint8_t data);

    void setLocalTemperature(int degC);
    int localTemperature() const;
    // nullopt: nothing on the remote pins.
    void setRemoteTemperature(std::optional<double> degC);
    std::optional<double> remoteTemperature() const;
    // The next `reads` status reads report a conversion in progress.
    void setBusyReads(int reads);

private:
    std::array<uint8_t, 256> config_{};
    int local_ = 27;
    std::optional<double> remote_;
    int busyReads_ = 0;
};

}
