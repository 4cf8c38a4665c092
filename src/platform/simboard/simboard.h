#pragma once
// The simulated evaluation board: its controller (firmware download, the board requests),
// the QX7310, the QX2716 ADC on MEASOUT, the QXT3802 sensor, and the pins and multiplexer.
#include "platform/simboard/adc.h"
#include "platform/simboard/device.h"
#include "platform/simboard/sensor.h"
#include "platform/usblink/backend.h"

#include <string>

namespace simboard {

// Board requests the controller's firmware serves.
namespace requests {
constexpr int16_t kReset = 0xDB;
constexpr int16_t kSpi = 0xDD;
constexpr int16_t kInit = 0xE0;
constexpr int16_t kHwInhibitHigh = 0xE2;   // /HW-INH released
constexpr int16_t kHwInhibitLow = 0xE3;    // /HW-INH driven: output inhibited
constexpr int16_t kMuxChannel = 0xE4;
constexpr int16_t kMuxEnable = 0xE5;
constexpr int16_t kMuxDisable = 0xE6;
constexpr int16_t kAdcStart = 0xE8;
constexpr int16_t kAdcRead = 0xE9;
constexpr int16_t kClampPinOn = 0xEA;
constexpr int16_t kClampPinOff = 0xEB;
constexpr int16_t kSensor = 0xEC;
}

class SimBoard : public usblink::Device {
public:
    SimBoard();

    int16_t downloadFirmware(const std::string& path) override;
    int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int32_t direction, int32_t length,
                          uint8_t* buffer) override;

    // Controller.
    bool firmwareLoaded() const;
    const std::string& firmwarePath() const;   // the image loaded last
    // A download that broke off after the controller was halted leaves it without firmware.
    void abortFirmwareDownload();
    int initCount() const;                     // 0xE0 requests served

    // Pins and multiplexer as the firmware drives them. Until the firmware's init they stand
    // at the controller's reset state: output inhibited, clamp pin off, multiplexer off on channel 0.
    bool hwInhibit() const;                    // true while /HW-INH inhibits the output
    bool clampEnablePin() const;
    int muxChannel() const;
    bool muxEnabled() const;

    // QX7310.
    int resetCount() const;                    // 0xDB requests served
    uint16_t registerValue(int address) const; // what a read of the address answers, bits 15..0
    uint16_t calibratedCode(int x1Address) const;
    double outputVoltage() const;
    double outputCurrent() const;
    double measout() const;

    // Bench settings.
    void setVref(double volts);                // board reference, 5 V unless set
    double vref() const;
    void setLoad(double ohms);                 // resistive load, 10 kOhm unless set; infinity for none
    double load() const;
    void setLocalTemperature(int degC);        // the sensor's own temperature
    void setDieTemperature(double degC);       // the QX7310 die, seen by the thermal array
    double dieTemperature() const;
    void setAlarmCondition(Alarm alarm, bool active);

    // The parts themselves, for finer settings.
    Qx7310& device();
    const Qx7310& device() const;
    Qx2716& adc();
    Qxt3802& sensor();

private:
    void initPins();
    static void fill(uint8_t* buffer, int32_t length, uint32_t answer);

    Qx7310 device_;
    Qx2716 adc_;
    Qxt3802 sensor_;
    bool firmware_ = false;
    std::string firmwarePath_;
    int inits_ = 0;
    int resets_ = 0;
    bool hwInhibit_ = true;
    bool clampPin_ = false;
    int muxChannel_ = 0;
    bool muxEnabled_ = false;
};

}
