#pragma once
// A bench model of the QX7310 power supply channel: its register file as the SPI port sees it,
// the calibrated DACs, the force output into a resistive load with current clamps, MEASOUT,
// the alarm status with latches, the ramp and the test registers. Not a circuit simulator.
#include <array>
#include <cstdint>
#include <optional>

namespace simboard {

// Register addresses, as they stand in bits 22..16 of an SPI word.
namespace reg {
constexpr int kSystemControl = 0x01;
constexpr int kDps1 = 0x02;
constexpr int kDps2 = 0x03;
constexpr int kComp1 = 0x04;
constexpr int kComp2 = 0x05;
constexpr int kAlarmSetup = 0x06;
constexpr int kDiag = 0x07;
constexpr int kFinX1 = 0x08;        // m at +1, c at +2 for every calibrated DAC
constexpr int kOffsetDac = 0x0B;
constexpr int kOsdDac = 0x0C;       // read only
constexpr int kCllX1 = 0x0D;
constexpr int kClhX1 = 0x10;
constexpr int kCplX1 = 0x13;        // current range row r at +3r, r = 0..6
constexpr int kCphX1 = 0x28;
constexpr int kDgsDac = 0x3D;
constexpr int kRampEnd = 0x3E;
constexpr int kRampStep = 0x3F;
constexpr int kRampDivider = 0x40;
constexpr int kRampStart = 0x41;    // write: enable and start; read: ramp status
constexpr int kRampInterrupt = 0x42;
constexpr int kAlarmStatus = 0x43;
constexpr int kAlarmStatusClear = 0x44;
constexpr int kCplVoltX1 = 0x45;
constexpr int kCphVoltX1 = 0x48;
constexpr int kTestFirst = 0x50;
constexpr int kTestSelect = 0x52;
constexpr int kTestData = 0x53;
constexpr int kTestAccess = 0x56;
constexpr int kTestLast = 0x5F;
}

// Field bits the model acts on.
namespace bits {
// system control
constexpr uint16_t kShutdownTemp = 0xC000;   // 130, 120, 110, 100 degC
constexpr uint16_t kMeasoutGainFifth = 0x2000;
constexpr uint16_t kIsenseGainTen = 0x1000;
constexpr uint16_t kFinToGround = 0x0800;
constexpr uint16_t kWindowComparator = 0x0400;
constexpr uint16_t kPowerUp = 0x0200;
// DPS register 1
constexpr uint16_t kChannelEnable = 0x8000;
constexpr uint16_t kRange = 0x3800;
constexpr uint16_t kCompare = 0x0600;
constexpr uint16_t kMeasoutEnable = 0x0100;
constexpr uint16_t kMeasoutSelect = 0x00E0;
constexpr uint16_t kClampEnable = 0x0010;
// diagnostic register
constexpr uint16_t kTsenseSelect = 0x0F80;
}

// Alarm status register: bits 15..4 active low, 1 = no alarm. Each alarm has a latched bit
// (odd) and a live bit (even); the setup register has its LATCH and DISABLE bits in the same places.
namespace alarm {
constexpr uint16_t kThermalLatched = 1u << 15;
constexpr uint16_t kThermal = 1u << 14;
constexpr uint16_t kOverStressLatched = 1u << 13;
constexpr uint16_t kOverStress = 1u << 12;
constexpr uint16_t kDutLatched = 1u << 11;
constexpr uint16_t kDut = 1u << 10;
constexpr uint16_t kClampLatched = 1u << 9;
constexpr uint16_t kClamp = 1u << 8;
constexpr uint16_t kGuardLatched = 1u << 7;
constexpr uint16_t kGuard = 1u << 6;
constexpr uint16_t kComparatorLow = 1u << 5;
constexpr uint16_t kComparatorHigh = 1u << 4;
// Steady bench state: no alarm, both comparator outputs inactive.
constexpr uint16_t kAllClear = 0xFFF0;
}

enum class Alarm { Thermal, OverStress, Dut, Clamp, Guard };

// Ramp status, read at the ramp start address.
namespace ramp {
constexpr uint16_t kRunning = 0x0001;
constexpr uint16_t kReachedEnd = 0x0002;
constexpr uint16_t kInterrupted = 0x0004;
}

// The test registers open only after this access code is written to the access register;
// the closing word shuts them again. With the select word in place the data register reads
// the silicon revision in its low byte.
constexpr uint16_t kTestModeAccessCode = 0x4A3C;
constexpr uint16_t kTestModeClosingWord = 0xE0F6;
constexpr uint16_t kRevisionSelectWord = 0x0050;
constexpr uint8_t kSiliconRevision = 0x12;

// A read-only trim the device keeps in its OSD DAC.
constexpr uint16_t kOsdTrimCode = 0x8000;

// Sense resistor per current range code (ohm): the five internal ranges, then the board's
// fitted external resistors (code 5 external range 2, code 6 external range 1). Code 7 names
// no range; the model takes the highest resistor for it.
constexpr std::array<double, 8> kSenseResistor{100000, 20000, 2000, 200, 20, 10, 5, 100000};

// Where the force output stands and what flows.
struct Output {
    bool on = false;            // powered up, enabled, not inhibited, not in thermal shutdown
    bool thermalShutdown = false;
    bool clamping = false;      // a clamp holds the current
    double volts = 0.0;
    double amps = 0.0;
};

class Qx7310 {
public:
    Qx7310();

    // Power-on and reset (0xDB): every register to its reset value, latches and ramp cleared.
    void reset();
    // One 24-bit SPI word: bit 23 clear writes bits 15..0 to the address in bits 22..16;
    // bit 23 set makes the device prepare the answer to that address.
    void transfer(uint32_t word);
    // The answer to the latest read word: bit 23 clear, address in 22..16, contents in 15..0.
    uint32_t answer() const;
    // What a read of the address gives, without a read's side effects.
    uint16_t contents(int address) const;
    // The calibrated code taken when the x1 register of a DAC triple was written.
    uint16_t calibratedCode(int x1Address) const;
    static bool isCalibratedX1(int address);

    // One period of the ramp clock.
    void tick();
    bool rampRunning() const;

    // The board around the device.
    void setVref(double volts);
    double vref() const;
    void setLoad(double ohms);   // > 0; infinity for an open output
    double load() const;
    void setDieTemperature(double degC);
    double dieTemperature() const;
    void setClampPin(bool enabled);
    void setHwInhibit(bool inhibited);
    // An alarm condition the model does not derive itself (or forces on top of one it does).
    void setAlarmCondition(Alarm alarm, bool active);

    double k() const;            // output span, 5.125 x Vref
    Output output() const;
    double measout() const;
    uint16_t alarmStatus() const;
    // The thermal-array point's temperature on the GPO pin; nullopt when no point is selected.
    std::optional<double> thermalArrayTemperature() const;

private:
    void write(int address, uint16_t data);
    void writeTest(int address, uint16_t data);
    uint16_t readTest(int address) const;
    void setFinCode(uint16_t x1);
    void updateAlarms();
    std::array<bool, 5> alarmConditions() const;
    double senseResistor() const;
    double isenseGain() const;
    double currentOfCode(uint16_t code) const;
    uint16_t comparatorBits(const Output& out) const;
    double shutdownTemperature() const;

    std::array<uint16_t, 128> regs_{};
    std::array<uint16_t, 128> x2_{};
    std::array<bool, 5> latched_{};
    std::array<bool, 5> forced_{};
    uint32_t answer_ = 0;
    bool testOpen_ = false;
    bool rampRunning_ = false;
    uint16_t rampStatus_ = 0;

    double vref_ = 5.0;
    double load_ = 10000.0;
    double dieTemp_ = 35.0;
    bool clampPin_ = false;
    bool hwInhibit_ = true;
};

}
