/*
 * Turns Enter in a code box into at most one call of the box's action. hexEntryKeyPress acts on
 * the verdict of checkHex, and both failing verdicts end in refuseEntry. Nothing is kept between
 * calls, so the box's text is the only state.
 */
#include "link/hex_entry.h"

#include "link/text_routines.h"
#include "platform/forms/controls.h"
#include "platform/forms/services.h"

namespace entry {

const QString kNotValidNumber = QStringLiteral("Not a valid number. Please reenter it.");
const QString kEntryErrorTitle = QStringLiteral("Entry Error");
const QString kCode16TooLarge = QStringLiteral("Number too large. Please reenter code between 0 and xFFFF.");

HexRange code16Range()
{
    return {0xFFFF, std::nullopt, kCode16TooLarge};
}

HexVerdict checkHex(const QString& typed, const HexRange& range, uint32_t* value)
{
    const auto parsed = text::parseHex(typed);
    if (!parsed)
        return HexVerdict::NotANumber;
    // Both bounds are inclusive: with code16Range, FFFF passes and 10000 is refused. The caller's
    // value stays untouched on refusal.
    if (*parsed > range.maximum || (range.minimum && *parsed < *range.minimum))
        return HexVerdict::OutOfRange;
    if (value)
        *value = *parsed;
    return HexVerdict::Accepted;
}

void refuseEntry(forms::Entry& box, forms::MessageBoxes& boxes, const QString& message)
{
    boxes.show(message, kEntryErrorTitle, forms::Icon::Exclamation);
    box.setText(QString());
    box.setFocus(Qt::OtherFocusReason);
}

bool hexEntryKeyPress(forms::Entry& box, int keyAscii, forms::MessageBoxes& boxes, const HexRange& range,
                      const std::function<void(uint32_t value)>& action)
{
    if (keyAscii != forms::kEnterKey)
        return false;
    uint32_t value = 0;
    switch (checkHex(box.Text(), range, &value)) {
    case HexVerdict::NotANumber:
        refuseEntry(box, boxes, kNotValidNumber);
        return false;
    case HexVerdict::OutOfRange:
        refuseEntry(box, boxes, range.message);
        return false;
    case HexVerdict::Accepted:
        break;
    }
    // NormaliseHex rewrites its argument, so it gets a named copy. The box is updated before the
    // action runs, but value comes from the text as typed: 1f shows as 001F and passes 31.
    QString typed = box.Text().toUpper();
    box.setText(text::NormaliseHex(typed));
    if (action)
        action(value);
    return true;
}

}  // namespace entry
