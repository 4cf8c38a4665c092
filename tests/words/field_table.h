#pragma once
// The runner of the field tables: a field edit is described by the bits of its field, the code
// each control value puts there and the bits it clears besides (those that are 0 in every image
// the program builds), independently of the masks the edit is written with.
#include "words/spi_word.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>
#include <gtest/gtest.h>

namespace wordtest {

constexpr int kUnchanged = -1;   // the value leaves the field as it was

struct Value {
    int value;                // list index, option index, or 0/1 for a check box
    int code;                 // the field afterwards, or kUnchanged
    int32_t alsoClears = 0;   // bits outside the field that the edit clears
};

struct FieldEdit {
    const char* name;
    std::function<int32_t(int32_t word, int value)> edit;
    int hi, lo;               // the field's bits
    std::vector<Value> values;
};
inline void PrintTo(const FieldEdit& e, std::ostream* os) { *os << e.name; }

// Start words of the register at `address` with other bits set: every data bit, none, and two
// alternating patterns, so a mask that touches a neighbour shows whichever way it errs.
inline std::vector<int32_t> startWords(int address)
{
    std::vector<int32_t> words;
    for (int32_t data : {0xFFFF, 0x0000, 0xA5A5, 0x5A5A})
        words.push_back(spi::word(address, data));
    return words;
}

// Each value from each start word: only the field (and the bits named as also cleared) changes,
// and the field holds the value's code.
inline void checkFieldEdits(int address, const std::vector<FieldEdit>& edits)
{
    for (const FieldEdit& e : edits) {
        const int32_t field = ((1 << (e.hi - e.lo + 1)) - 1) << e.lo;
        for (const Value& v : e.values) {
            for (const int32_t start : startWords(address)) {
                const int32_t kept = start & ~(field | v.alsoClears);
                const int32_t placed = v.code == kUnchanged ? start & field : v.code << e.lo;
                EXPECT_EQ(e.edit(start, v.value), kept | placed)
                    << e.name << " value " << v.value << " from " << std::hex << start;
            }
        }
    }
}

// Every value 0..highest places itself; `outside` lists values that leave the field 0.
inline std::vector<Value> listValues(int highest, int32_t alsoClears, std::vector<int> outside = {-1})
{
    std::vector<Value> values;
    for (int v = 0; v <= highest; ++v)
        values.push_back({v, v, alsoClears});
    for (int v : outside)
        values.push_back({v, 0, alsoClears});
    return values;
}

// A check box's edit as a field edit of the box's state 0 or 1.
inline std::function<int32_t(int32_t, int)> checkBox(int32_t (*edit)(int32_t, bool))
{
    return [edit](int32_t word, int state) { return edit(word, state == 1); };
}

// A one-bit field set by 1 and cleared by 0.
inline std::vector<Value> checkValues(int32_t clearsWhenOn, int32_t clearsWhenOff)
{
    return {{1, 1, clearsWhenOn}, {0, 0, clearsWhenOff}};
}

// One worked example: an edit from a word, the word it gives.
struct Example {
    const char* what;
    std::function<int32_t(int32_t)> edit;
    int32_t from, to;
};
inline void PrintTo(const Example& e, std::ostream* os) { *os << e.what; }

inline void checkExamples(const std::vector<Example>& examples)
{
    for (const Example& e : examples)
        EXPECT_EQ(e.edit(e.from), e.to) << e.what << std::hex << " got " << e.edit(e.from);
}

}  // namespace wordtest
