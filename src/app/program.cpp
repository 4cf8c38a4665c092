#include "app/program.h"

#include "app/ports.h"
#include "platform/usblink/usblink.h"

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
      programFolder_(std::move(programFolder)),
      twins_([this](FormId id) -> QObject& { return form(id); })
{
    if (services_.eventPass)
        services_.eventPass = std::make_unique<RegistryEventPass>(std::move(services_.eventPass), registry_);
    // A hidden window keeps the board link open and nothing on screen reaches it: once the user
    // has closed the last visible window the program ends, as File > Exit ends it.
    registry_.LastClosed = [this] { endProcess(); };
}

Program::~Program() = default;

void Program::start()
{
    form(FormId::frmMAINQX7310);
}

void Program::show(FormId id)
{
    form(id).showModeless();
}

void Program::showOnTab(FormId id, int tab)
{
    show(id);
    port<TabbedForm>(id).mainTabs().setTab(tab);
}

void Program::SPIout(int32_t code)
{
    port<SpiPort>(FormId::frmMAINQX7310).SPIout(code);
}
