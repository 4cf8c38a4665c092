#pragma once
// A fresh program on a simulated board with recording services, for every test.
#include "support/recording_services.h"
#include "platform/usblink/usblink.h"
#include "top/app.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <memory>
#include <optional>
#include <vector>

namespace forms { class Entry; class Combo; class BitDisplay; }
class QAbstractButton;
namespace simboard { class SimBoard; }

// One field change made on the register window, and what it must lead to.
struct FieldStep {
    const char* control;   // a list (value = index) or a check box (value = state)
    int value;
    int32_t word;          // the register image afterwards
    bool sent;             // the front panel's twin handler sent it at once
};

struct FieldCase {
    const char* name;
    std::vector<FieldStep> steps;
};
inline void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// One field handler run on its own from a preset image (its twin's handler held off).
struct MaskCase {
    bool front;            // the front panel's handler, else the register window's
    const char* control;
    int from;              // set first (with both handlers), or -1
    int value;
    int32_t preset;        // the image just before the change
    int32_t word;          // the image after it
};

struct ProgramOptions {
    bool board = true;     // false: no board attached
    bool start = true;     // run the start-up sequence
    QString folder;        // program folder; default: where the firmware file lies
};

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override { make({}); }
    void TearDown() override { destroy(); }

    void make(const ProgramOptions& options);
    void destroy();

    App& program() { return *program_; }
    usblink::UsbLink& link() { return *link_; }
    simboard::SimBoard* board() { return link_->simBoard(); }

    // SPI words written (request 0xDD out) since the last clearLog(), in order.
    std::vector<int32_t> words() const;
    // Every call since the last clearLog().
    const std::vector<usblink::Record>& calls() const { return link_->log(); }
    // Request codes since the last clearLog() (0xDD writes included).
    std::vector<int32_t> requestCodes() const;
    void clearLog() { link_->clearLog(); }

    // Replaces a box's text and presses Enter in it, as a user does.
    void enter(forms::Entry* box, const QString& text);
    void pressEnter(forms::Entry* box);
    // Picks a list item as a user does (a click in the open list).
    void pick(forms::Combo* list, int index);
    // Sets a list or check box of that name as a user does: picks the item, or clicks the box
    // when its state differs.
    void setByName(QWidget* window, const QString& name, int value);
    // A list's index or a check box's state, or nothing when the window has no such control.
    static std::optional<int> stateByName(QWidget* window, const QString& name);
    // Makes each step on the register window and checks the image, its SPI word box, what reached
    // the board and the front panel's twin, and that the write display waits; then the write
    // button sends the image as it stands and paints it.
    void checkFieldSteps(const std::vector<FieldStep>& steps, int32_t Program::*image, forms::BitDisplay* display,
                         QAbstractButton* write, int address);
    // Each case on a fresh program: the handler's mask clears exactly its bits.
    void checkMasks(const std::vector<MaskCase>& cases, int32_t Program::*image);
    // Lets deleted windows go.
    static void flushDeletes();

    forms::RecordingServices rec{};
    std::vector<forms::ShownBox>& boxes() { return rec.boxes->shown; }

private:
    usblink::UsbLink* link_ = nullptr;
    std::unique_ptr<App> program_;
};

// Counts the runs of a control's change handler (list, check box or option array), leaving the
// handler in place.
void countRuns(QObject* control, int* runs);

// Finds a control by object name anywhere inside a window.
template <class T>
T* control(QObject* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
    return found;
}

QString firmwareFolder();

// A word as its 24 bits, bit 23 first, the way a bit display reads left to right.
QString bitsOf(int32_t word);
// A word as the six hexadecimal digits the word boxes show.
QString hex6(int32_t word);

// The texts of a widget's labels and buttons in the order its layout places them, nested layouts
// included (a help frame's texts and pictures).
QStringList layoutTexts(const QWidget& widget);
