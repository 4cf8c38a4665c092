#include "app/program.h"

#include "diagnostics/about_box.h"
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "front_panel/front_panel.h"
#include "measure/measure_window.h"
#include "platform/usblink/usblink.h"
#include "registers/main_window.h"
#include "registers/measout_gain_dialog.h"

namespace {

// Every event pass of the program goes through the registry, so that a window closed during the
// pass outlives the run that let the events pass.
class RegistryEventPass : public forms::EventPass {
public:
    RegistryEventPass(std::unique_ptr<forms::EventPass> inner, forms::Registry& registry)
        : inner_(std::move(inner)), registry_(registry)
    {
    }
    void doEvents() override
    {
        struct Pass {
            forms::Registry& registry;
            explicit Pass(forms::Registry& r) : registry(r) { registry.beginEventPass(); }
            ~Pass() { registry.endEventPass(); }
        } pass(registry_);
        inner_->doEvents();
    }

private:
    std::unique_ptr<forms::EventPass> inner_;
    forms::Registry& registry_;
};

}  // namespace

Program::Program(forms::Services services, std::unique_ptr<usblink::UsbLink> library, QString programFolder)
    : services_(std::move(services)),
      library_(std::move(library)),
      board_(*library_, *services_.messageBoxes, services_.applicationTitle),
      programFolder_(std::move(programFolder))
{
    if (services_.eventPass)
        services_.eventPass = std::make_unique<RegistryEventPass>(std::move(services_.eventPass), registry_);
    // The hidden windows keep the process alive; once the user has closed every loaded window
    // there is nothing left to end it with.
    registry_.LastUnloaded = [this] { endProcess(); };
}

Program::~Program() = default;

void Program::start()
{
    frmMAINQX7310();
}

::frmMAINQX7310& Program::frmMAINQX7310()
{
    return registry_.get<::frmMAINQX7310>([this] { return new ::frmMAINQX7310(*this); });
}

::frmMEASOUTGAIN& Program::frmMEASOUTGAIN()
{
    return registry_.get<::frmMEASOUTGAIN>([this] { return new ::frmMEASOUTGAIN(*this); });
}

::frmMain& Program::frmMain()
{
    return registry_.get<::frmMain>([this] { return new ::frmMain(*this); });
}

::frmMeasure& Program::frmMeasure()
{
    return registry_.get<::frmMeasure>([this] { return new ::frmMeasure(*this); });
}

::frmDIAG& Program::frmDIAG()
{
    return registry_.get<::frmDIAG>([this] { return new ::frmDIAG(*this); });
}

::frmCompensation& Program::frmCompensation()
{
    return registry_.get<::frmCompensation>([this] { return new ::frmCompensation(*this); });
}

::frmAbout& Program::frmAbout()
{
    return registry_.get<::frmAbout>([this] { return new ::frmAbout(*this); });
}
