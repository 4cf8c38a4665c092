#pragma once
// The running program as the windows see it: link library, board link, shared module variables,
// window registry, services, the table of twin fields and the few operations by which one window
// reaches another. It knows no window class: the layer above builds the windows and hands them
// out by id. Nothing of it is global, so two programs in one process never see each other.
#include "app/form_id.h"
#include "app/twins.h"
#include "link/board_link.h"
#include "platform/forms/registry.h"
#include "platform/forms/run_state.h"
#include "platform/forms/services.h"
#include "words/comp1.h"
#include "words/comp2.h"
#include "words/dac.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace usblink { class UsbLink; }

class Program {
public:
    // programFolder: where the firmware file lies (the program's own folder).
    Program(forms::Services services, std::unique_ptr<usblink::UsbLink> library, QString programFolder);
    virtual ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Loads the startup window; its load handler runs the start-up sequence.
    void start();

    // The window of that id, created hidden (its Form_Load run) at first reference. Never keep
    // it across a call that may unload it: ask again.
    virtual forms::Form& form(FormId id) = 0;
    // What a window offers the others (an interface of app/ports.h), reached as form(id) is.
    template <class Port>
    Port& port(FormId id) { return dynamic_cast<Port&>(form(id)); }
    // Shows a window modeless and raised, creating it first where needed.
    void show(FormId id);
    // Shows a window on one of its tabs; the window is asked again after the show, which may
    // have been its first load.
    void showOnTab(FormId id, int tab);
    // A word from any window goes out through the register window's SPIout; a closed register
    // window is loaded again first (start-up and all), so the word goes out after its start words.
    void SPIout(int32_t code);

    TwinTable& twins() { return twins_; }
    forms::Registry& registry() { return registry_; }
    forms::Services& services() { return services_; }
    forms::MessageBoxes& boxes() { return *services_.messageBoxes; }
    usblink::UsbLink& library() { return *library_; }
    boardlink::BoardLink& board() { return board_; }
    const QString& programFolder() const { return programFolder_; }
    void endProcess() { services_.processEnd->end(); }
    // The sweep, the time run and the thermal log share the board and the one event pass: while
    // one goes on, the measurement and diagnostics windows start nothing else and send no write
    // sequence between its requests.
    forms::RunState& run() { return registry_.run(); }

    // ---- shared module variables ----
    int32_t SysWord = 0;
    int32_t PmuWord = 0;
    int32_t Dps2Word = 0;
    int32_t Comp1Word = comp1::kStartWord;
    int32_t Comp2Word = comp2::kStartWord;
    int32_t AlarmWord = 0;
    int32_t DiagWord = 0;
    int32_t DacWord = 0;
    int32_t RampWord = 0;
    int32_t CompReadBase = 0;
    // The DAC read-back words; like the images they outlive the register window.
    float CompSel = 0.0f;            // 0 CPL, 1 CPH
    int32_t CompRangeRead = 0;
    int32_t CompReadWord = 0;
    int32_t ClampReadWord = spi::readWord(dac::kCllX1);
    int32_t DacReadWord = spi::readWord(dac::kFinX1);
    int32_t SavedWord = 0;
    float VrefVolts = 0.0f;
    float ImeasGain = 0.0f;
    int16_t RangeIndex = 0;
    int32_t MiGain = 0;
    float RestDelay = 0.0f;
    float SettleDelay = 0.0f;
    float CyclePeriod = 0.0f;
    float FullScaleV = 0.0f;
    float ZeroScaleV = 0.0f;
    // The thermal log's state; it outlives the diagnostics window.
    int16_t StopFlag = 0;
    std::vector<double> LocalTemp, RemoteHigh, RemoteTemp, TimeAxis;
    int32_t ThermalSamples = 0;   // samples the last log took

private:
    forms::Services services_;
    std::unique_ptr<usblink::UsbLink> library_;
    boardlink::BoardLink board_;
    QString programFolder_;
    TwinTable twins_;
    forms::Registry registry_;   // last member: windows go before the rest
};
