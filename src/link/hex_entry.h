#pragma once
// The hexadecimal code entry procedure that every code box follows: Enter only; the whole text
// read as hexadecimal; a bad or out-of-range entry gets its message, the box is emptied and
// focused and nothing else happens; an accepted text is normalised and the value acts.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace forms { class Entry; class MessageBoxes; }

namespace entry {

extern const QString kNotValidNumber;   // "Not a valid number. Please reenter it."
extern const QString kEntryErrorTitle;  // "Entry Error"
extern const QString kCode16TooLarge;   // "Number too large. Please reenter code between 0 and xFFFF."

struct HexRange {
    uint32_t maximum;
    std::optional<uint32_t> minimum;
    QString message;   // the box's range message
};

// A box of a 16-bit code, 0..0xFFFF, with that message. A function, so that a table of another
// file made at start-up never copies the message before it exists.
HexRange code16Range();

enum class HexVerdict { Accepted, NotANumber, OutOfRange };
HexVerdict checkHex(const QString& text, const HexRange& range, uint32_t* value = nullptr);

// For a box's KeyPress handler. Returns true when the key was Enter and the code was accepted.
bool hexEntryKeyPress(forms::Entry& box, int keyAscii, forms::MessageBoxes& boxes, const HexRange& range,
                      const std::function<void(uint32_t value)>& action);

// The refusal half on its own, for boxes with checks of their own.
void refuseEntry(forms::Entry& box, forms::MessageBoxes& boxes, const QString& message);

}  // namespace entry
