#include "platform/simboard/device.h"

#include <algorithm>
#include <cmath>

namespace simboard {

namespace {

// x1 registers of every DAC triple: FIN, CLL, CLH, CPL and CPH rows 0..6, CPL and CPH voltage range.
constexpr std::array<int, 19> kTriples{
    reg::kFinX1, reg::kCllX1, reg::kClhX1,
    reg::kCplX1, reg::kCplX1 + 3, reg::kCplX1 + 6, reg::kCplX1 + 9, reg::kCplX1 + 12, reg::kCplX1 + 15, reg::kCplX1 + 18,
    reg::kCphX1, reg::kCphX1 + 3, reg::kCphX1 + 6, reg::kCphX1 + 9, reg::kCphX1 + 12, reg::kCphX1 + 15, reg::kCphX1 + 18,
    reg::kCplVoltX1, reg::kCphVoltX1};

constexpr int kLastRegister = reg::kCphVoltX1 + 2;
constexpr uint16_t kMidScale = 0x8000;
constexpr uint16_t kTopCode = 0xFFFF;
// The TSENSE node on MEASOUT: a plain temperature-proportional voltage.
constexpr double kTsenseVoltsPerDegree = 0.01;

bool isTest(int address)
{
    return address >= reg::kTestFirst && address <= reg::kTestLast;
}

// Registers that keep what is written: everything up to the last DAC triple except the
// read-only OSD DAC and the ramp control and alarm status addresses, which act instead.
bool isStored(int address)
{
    if (address < reg::kSystemControl || address > kLastRegister)
        return false;
    return address != reg::kOsdDac && (address < reg::kRampStart || address > reg::kAlarmStatusClear);
}

uint16_t calibrate(uint16_t x1, uint16_t m, uint16_t c)
{
    const int64_t x2 = int64_t{x1} * (int64_t{m} + 1) / 65536 + int64_t{c} - 32768;
    return static_cast<uint16_t>(std::clamp<int64_t>(x2, 0, 65535));
}

uint16_t latchedBit(size_t alarm)
{
    return static_cast<uint16_t>(1u << (15 - 2 * alarm));
}

uint16_t liveBit(size_t alarm)
{
    return static_cast<uint16_t>(1u << (14 - 2 * alarm));
}

}

Qx7310::Qx7310()
{
    reset();
}

void Qx7310::reset()
{
    // Zeros, which leave the channel powered down, disabled, MEASOUT in high impedance and every
    // alarm unlatched; the DACs come up with neutral calibration (m 0xFFFF, c 0x8000), FIN and
    // OFFSET at mid-scale (0 V out), clamp and comparator limits at their outer ends.
    regs_.fill(0);
    for (int x1 : kTriples) {
        regs_[x1 + 1] = kTopCode;
        regs_[x1 + 2] = kMidScale;
    }
    regs_[reg::kFinX1] = kMidScale;
    regs_[reg::kClhX1] = kTopCode;
    for (int row = 0; row < 7; ++row)
        regs_[reg::kCphX1 + 3 * row] = kTopCode;
    regs_[reg::kCphVoltX1] = kTopCode;
    regs_[reg::kOffsetDac] = kMidScale;
    regs_[reg::kDgsDac] = kMidScale;
    x2_.fill(0);
    for (int x1 : kTriples)
        x2_[x1] = regs_[x1];
    latched_.fill(false);
    answer_ = 0;
    testOpen_ = false;
    rampRunning_ = false;
    rampStatus_ = 0;
    updateAlarms();
}

void Qx7310::transfer(uint32_t word)
{
    const int address = static_cast<int>((word >> 16) & 0x7F);
    if (!(word & 0x800000)) {
        write(address, static_cast<uint16_t>(word & 0xFFFF));
        return;
    }
    answer_ = (static_cast<uint32_t>(address) << 16) | contents(address);
    if (address == reg::kAlarmStatusClear) {
        latched_.fill(false);
        updateAlarms();   // an alarm still present latches again at once
    }
}

uint32_t Qx7310::answer() const
{
    return answer_;
}

uint16_t Qx7310::contents(int address) const
{
    switch (address) {
    case reg::kOsdDac:
        return kOsdTrimCode;
    case reg::kRampStart:
        return rampStatus_;
    case reg::kAlarmStatus:
    case reg::kAlarmStatusClear:
        return alarmStatus();
    default:
        break;
    }
    if (isTest(address))
        return readTest(address);
    return isStored(address) ? regs_[static_cast<size_t>(address)] : 0;
}

uint16_t Qx7310::calibratedCode(int x1Address) const
{
    return isCalibratedX1(x1Address) ? x2_[static_cast<size_t>(x1Address)] : 0;
}

bool Qx7310::isCalibratedX1(int address)
{
    return std::find(kTriples.begin(), kTriples.end(), address) != kTriples.end();
}

void Qx7310::write(int address, uint16_t data)
{
    switch (address) {
    case reg::kRampStart:
        // Any write enables and starts; the ramp runs from the FIN code where it stands.
        rampRunning_ = true;
        rampStatus_ = ramp::kRunning;
        break;
    case reg::kRampInterrupt:
        if (rampRunning_) {
            rampRunning_ = false;
            rampStatus_ = ramp::kInterrupted;
        }
        break;
    default:
        if (isTest(address)) {
            writeTest(address, data);
        } else if (isStored(address)) {
            regs_[static_cast<size_t>(address)] = data;
            // m and c take effect only when x1 is written again.
            if (isCalibratedX1(address))
                x2_[static_cast<size_t>(address)] = calibrate(data, regs_[address + 1], regs_[address + 2]);
        }
        // Read-only and unassigned addresses ignore writes.
        break;
    }
    updateAlarms();
}

void Qx7310::writeTest(int address, uint16_t data)
{
    if (address == reg::kTestAccess) {
        if (!testOpen_) {
            testOpen_ = data == kTestModeAccessCode;
            return;
        }
        if (data == kTestModeClosingWord) {
            testOpen_ = false;
            return;
        }
    }
    if (testOpen_)
        regs_[static_cast<size_t>(address)] = data;
}

uint16_t Qx7310::readTest(int address) const
{
    if (!testOpen_)
        return 0;
    if (address == reg::kTestData)
        return regs_[reg::kTestSelect] == kRevisionSelectWord ? kSiliconRevision : 0;
    return regs_[static_cast<size_t>(address)];
}

void Qx7310::tick()
{
    // The model's ramp clock is the host's request rate: one step per tick. The divider is
    // kept for read-back only. A step size of 0 makes no progress until interrupted.
    if (!rampRunning_)
        return;
    const int from = regs_[reg::kFinX1];
    const int end = regs_[reg::kRampEnd];
    const int step = regs_[reg::kRampStep] & 0x7F;
    int to = from < end ? std::min(from + step, end) : std::max(from - step, end);
    if (to == end) {
        rampRunning_ = false;
        rampStatus_ = ramp::kReachedEnd;
    }
    setFinCode(static_cast<uint16_t>(to));
    updateAlarms();
}

bool Qx7310::rampRunning() const
{
    return rampRunning_;
}

void Qx7310::setFinCode(uint16_t x1)
{
    regs_[reg::kFinX1] = x1;
    x2_[reg::kFinX1] = calibrate(x1, regs_[reg::kFinX1 + 1], regs_[reg::kFinX1 + 2]);
}

void Qx7310::setVref(double volts)
{
    vref_ = volts;
    updateAlarms();
}

double Qx7310::vref() const
{
    return vref_;
}

void Qx7310::setLoad(double ohms)
{
    // A short is kept at a milliohm so the current stays finite.
    load_ = std::max(ohms, 1e-3);
    updateAlarms();
}

double Qx7310::load() const
{
    return load_;
}

void Qx7310::setDieTemperature(double degC)
{
    dieTemp_ = degC;
    updateAlarms();
}

double Qx7310::dieTemperature() const
{
    return dieTemp_;
}

void Qx7310::setClampPin(bool enabled)
{
    clampPin_ = enabled;
    updateAlarms();
}

void Qx7310::setHwInhibit(bool inhibited)
{
    hwInhibit_ = inhibited;
    updateAlarms();
}

void Qx7310::setAlarmCondition(Alarm alarm, bool active)
{
    forced_[static_cast<size_t>(alarm)] = active;
    updateAlarms();
}

double Qx7310::k() const
{
    return 5.125 * vref_;
}

Output Qx7310::output() const
{
    Output out;
    const uint16_t sys = regs_[reg::kSystemControl];
    const uint16_t dps1 = regs_[reg::kDps1];
    out.thermalShutdown = dieTemp_ >= shutdownTemperature();
    out.on = (sys & bits::kPowerUp) && (dps1 & bits::kChannelEnable) && !hwInhibit_ && !out.thermalShutdown;
    if (!out.on)
        return out;
    // FIN to GND stands for a zero-volt force input.
    out.volts = (sys & bits::kFinToGround)
        ? 0.0
        : k() * (double(x2_[reg::kFinX1]) - double(regs_[reg::kOffsetDac])) / 65536.0;
    if (!std::isfinite(load_))
        return out;   // an open output draws nothing, so no clamp acts
    double amps = out.volts / load_;
    if ((dps1 & bits::kClampEnable) || clampPin_) {
        const double high = currentOfCode(x2_[reg::kClhX1]);
        const double low = currentOfCode(x2_[reg::kCllX1]);
        if (amps > high) {
            amps = high;
            out.clamping = true;
        } else if (amps < low) {
            amps = low;
            out.clamping = true;
        }
    }
    out.amps = amps;
    if (out.clamping)
        out.volts = amps * load_;
    return out;
}

double Qx7310::measout() const
{
    const uint16_t sys = regs_[reg::kSystemControl];
    const uint16_t dps1 = regs_[reg::kDps1];
    // Powered down or high impedance: the board's pull-down holds MEASOUT at 0 V.
    if (!(sys & bits::kPowerUp) || !(dps1 & bits::kMeasoutEnable))
        return 0.0;
    const double gain = (sys & bits::kMeasoutGainFifth) ? 0.2 : 1.0;
    const double shift = k() * regs_[reg::kOffsetDac] / 65536.0;
    const Output out = output();
    double node = 0.0;
    switch ((dps1 & bits::kMeasoutSelect) >> 5) {
    case 0:
        return 0.0;
    case 1:
        node = out.amps * senseResistor() * isenseGain();
        break;
    case 2:
    case 3:   // KSENSE: no lead resistance in the model, so it sees what VSENSE sees
        node = out.volts;
        break;
    case 4:
        node = kTsenseVoltsPerDegree * dieTemp_;
        break;
    default:  // DUTGND at board ground; the DIAG paths are not modelled and read as ground
        node = 0.0;
        break;
    }
    return gain * (node + shift);
}

uint16_t Qx7310::alarmStatus() const
{
    const auto conditions = alarmConditions();
    const uint16_t setup = regs_[reg::kAlarmSetup];
    uint16_t status = 0;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const bool disabled = setup & liveBit(i);
        const bool liveOk = disabled || !conditions[i];
        // Without LATCH the latched bit follows the live one; a disabled alarm holds no latch.
        const bool latchedOk = (setup & latchedBit(i)) ? !latched_[i] : liveOk;
        if (liveOk)
            status |= liveBit(i);
        if (latchedOk)
            status |= latchedBit(i);
    }
    return static_cast<uint16_t>(status | comparatorBits(output()));
}

std::optional<double> Qx7310::thermalArrayTemperature() const
{
    const int point = (regs_[reg::kDiag] & bits::kTsenseSelect) >> 7;
    if (point < 8)
        return std::nullopt;
    // The cool block sits away from the force amplifier and reads a little cooler than the die;
    // the force amplifier's own transistors read a little warmer.
    if (point < 16)
        return dieTemp_ - 2.0;
    return dieTemp_ + 0.25 * (point & 7) + (point >= 24 ? 0.5 : 0.0);
}

void Qx7310::updateAlarms()
{
    const auto conditions = alarmConditions();
    const uint16_t setup = regs_[reg::kAlarmSetup];
    for (size_t i = 0; i < conditions.size(); ++i) {
        if ((setup & liveBit(i)) || !(setup & latchedBit(i)))
            latched_[i] = false;
        else if (conditions[i])
            latched_[i] = true;
    }
}

std::array<bool, 5> Qx7310::alarmConditions() const
{
    const Output out = output();
    std::array<bool, 5> conditions = forced_;
    conditions[static_cast<size_t>(Alarm::Thermal)] = conditions[static_cast<size_t>(Alarm::Thermal)] || out.thermalShutdown;
    conditions[static_cast<size_t>(Alarm::Clamp)] = conditions[static_cast<size_t>(Alarm::Clamp)] || out.clamping;
    return conditions;
}

double Qx7310::senseResistor() const
{
    return kSenseResistor[(regs_[reg::kDps1] & bits::kRange) >> 11];
}

double Qx7310::isenseGain() const
{
    return (regs_[reg::kSystemControl] & bits::kIsenseGainTen) ? 10.0 : 20.0;
}

double Qx7310::currentOfCode(uint16_t code) const
{
    // The clamp and comparator transfer: mid-scale is zero current, full span is K across Rsense x gain.
    return (double(code) - 32768.0) * k() / (65536.0 * senseResistor() * isenseGain());
}

uint16_t Qx7310::comparatorBits(const Output& out) const
{
    const uint16_t sys = regs_[reg::kSystemControl];
    const uint16_t dps1 = regs_[reg::kDps1];
    const uint16_t inactive = alarm::kComparatorLow | alarm::kComparatorHigh;
    const int mode = (dps1 & bits::kCompare) >> 9;
    if (mode < 2)
        return inactive;   // comparator outputs in high impedance; the board pulls them up
    double value;
    double low;
    double high;
    if (mode == 3) {
        const double offset = regs_[reg::kOffsetDac];
        value = out.volts;
        low = k() * (x2_[reg::kCplVoltX1] - offset) / 65536.0;
        high = k() * (x2_[reg::kCphVoltX1] - offset) / 65536.0;
    } else {
        const int range = (dps1 & bits::kRange) >> 11;
        if (range == 7)
            return inactive;
        // The comparator rows list external range 1 before external range 2.
        const int row = range == 5 ? 6 : range == 6 ? 5 : range;
        value = out.amps;
        low = currentOfCode(x2_[static_cast<size_t>(reg::kCplX1 + 3 * row)]);
        high = currentOfCode(x2_[static_cast<size_t>(reg::kCphX1 + 3 * row)]);
    }
    const bool below = value < low;
    const bool above = value > high;
    if (sys & bits::kWindowComparator)
        return static_cast<uint16_t>(alarm::kComparatorLow | ((below || above) ? 0 : alarm::kComparatorHigh));
    return static_cast<uint16_t>((below ? 0 : alarm::kComparatorLow) | (above ? 0 : alarm::kComparatorHigh));
}

double Qx7310::shutdownTemperature() const
{
    return 130.0 - 10.0 * ((regs_[reg::kSystemControl] & bits::kShutdownTemp) >> 14);
}

}
