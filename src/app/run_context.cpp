#include "app/run_context.h"

#include "app/program.h"
#include "link/board_link.h"
#include "platform/forms/registry.h"
#include "platform/forms/services.h"
#include "words/current_range.h"
#include "words/dac.h"
#include "words/system_control.h"

#include <QPointer>

RunContext::RunContext(Program& program, forms::Form& window) : program_(program), window_(window) {}

RunSetup RunContext::PrepareRun(const RunPreparation& window)
{
    Program& p = program_;
    RunSetup setup;
    p.SysWord |= sys::kMeasoutGainFifth;
    const int32_t sys = p.SysWord;
    p.SPIout(sys);
    p.SPIout(spi::readWord(dac::kOffset));
    setup.OFFSET = p.board().USBRead24() - spi::addressBits(dac::kOffset);
    p.SPIout(sys::kReadWord);
    p.MiGain = (p.board().USBRead24() & sys::kImeasGainTen) ? 10 : 20;
    window.applyLists();
    const int32_t word = window.word();
    p.SPIout(word);
    p.RangeIndex = 0;
    if (window.clearResults)
        window.clearResults();
    window.applyRange();
    setup.Rsense = irange::runResistor(p.RangeIndex);
    return setup;
}

int32_t RunContext::ConvertAdc()
{
    boardlink::BoardLink& board = program_.board();
    uint8_t zero = 0;
    board.UsbStatus = board.vendorRequest(boardlink::req::AdcConvert, 0, 0, boardlink::kDirOut, 0, &zero);
    return board.USBReadADC();
}

double RunContext::ReadClock()
{
    return program_.services().clock->timer();
}

void RunContext::WaitSeconds(float d)
{
    WaitSecondsFrom(ReadClock(), d);
}

void RunContext::WaitSecondsFrom(double t0, float d)
{
    waitSeconds(*program_.services().clock, t0, d);
}

bool RunContext::PassEvents()
{
    // A window closed during the pass stays until the outermost pass is over (the registry sees
    // to it); the guard covers whatever deletes it otherwise. Nothing of this object is touched
    // after the pass, since it may have gone with its window.
    const QPointer<forms::Form> window(&window_);
    program_.services().eventPass->doEvents();
    return window && !window->isUnloaded();
}

void RunContext::waitSeconds(forms::Clock& clock, double t0, double d)
{
    const double end = t0 + d;
    for (;;) {
        const double now = clock.timer();
        if (now >= t0) {
            if (now > end)
                return;
        } else if (now + forms::kSecondsPerDay > end) {
            return;   // the clock passed midnight
        }
    }
}
