#pragma once
// Measurement against time: one forced voltage, 101 samples of the board ADC at the cycle period.
#include "measure/sweep.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class MeasureTabs;
namespace chart { class StripChart; }
namespace forms { class Button; class Entry; class Frame; class ListBox; }

namespace timerun {

constexpr int kLastSample = 100;   // samples 0..100

// The force code of a voltage: (V + il / 65536 x K) x 65536 / K, halves to even; nothing when
// the code does not fit the 16-bit field of the force-DAC word.
std::optional<int32_t> forceCode(double volts, int32_t offset, double k);

// The extremes as the sweep takes them.
using measure::Extremes;
using measure::extremes;

// Y limits of the time chart: close around the values, on the side their sign needs.
using measure::Limits;
Limits chartLimits(const Extremes& e);

// List rows; the header is empty for a measure mode that is neither 0 nor 1.
QString headerRow(int measureMode);
QString sampleRow(int i, int32_t code, double adcVolts, float sampleTime, double measured);
QString pairRow(float min, float max);

// The point a chart event names (1-based x), halves to even.
int64_t pointIndex(double x);
QString readoutValue(double value);   // "0.000000000"
QString readoutTime(double seconds);  // "0.0000"

}  // namespace timerun

class TimeRunPanel {
public:
    explicit TimeRunPanel(MeasureTabs& window);

    // ---- public operations of the window ----
    void SweepandMeasure(float gain, int32_t il);
    void minandmaxV();

    // ---- handlers ----
    void cmdPlotit_Click();
    void Strip2_PointSelected(double x);
    void txtForceV_KeyPress(int& keyAscii);

    // ---- controls ----
    forms::Frame* fraForceV = nullptr;
    forms::Entry* txtForceV = nullptr;
    forms::Entry* txtForceC = nullptr;
    forms::Button* cmdPlotit = nullptr;
    forms::ListBox* List2 = nullptr;
    chart::StripChart* Strip2 = nullptr;
    forms::Frame* fraMinMax = nullptr;
    forms::Entry* txtmin1 = nullptr;
    forms::Entry* txtmax1 = nullptr;
    forms::Entry* txtdiff = nullptr;
    forms::Frame* fraXY = nullptr;
    forms::Entry* txtX = nullptr;
    forms::Entry* txtY = nullptr;

    // ---- run arrays, indices 0..100 of the last run (AdcVolts and MeasVolts are the window's) ----
    std::vector<double> TimeCurrent, SampleTimes;
    float TimeRsense = 0.0f;

private:
    // Extremes, list row and chart of the 101 values; false when the window went meanwhile.
    bool minandmax(const std::vector<double>& values);
    MeasureTabs& w_;
};
