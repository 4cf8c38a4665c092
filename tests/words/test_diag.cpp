// Diagnostic register words: every option of each field.
#include "words/diag.h"
#include "field_table.h"

namespace {

using namespace wordtest;

// Data 0x0800 is code 16 in bits 11..7, the code that the option table below gives to option 9.
TEST(DiagWords, LoadAndDisabledOptions)
{
    // The window's load chooses the start TSENSE point: 0x070800.
    EXPECT_EQ(diagreg::withTsense(diagreg::kStartWord, diagreg::kStartTsenseOption), 0x070800);
    // Disabling the select clears bits 15..12 and must leave the TSENSE code standing.
    EXPECT_EQ(diagreg::withSelect(0x07F800, diagreg::kSelectDisabledOption), 0x070800);
}

// Option numbers are list positions, not register codes, so the tables below spell out the offset
// between them.
TEST(DiagWords, EachOptionPlacesItsCodeAndChangesOnlyItsFieldAndTheUnusedBits)
{
    std::vector<Value> select, tsense;
    // Codes run from 5 to 15, so option 3 is code 8, or 0x8000.
    for (int option = 0; option <= 10; ++option)
        select.push_back({option, option + 5, 0x1F});
    // Option 11 plus 5 would be 16, too wide for four bits, so it and the values outside the list
    // must give 0.
    for (int option : {11, -1, 12})
        select.push_back({option, 0, 0x1F});
    // TSENSE edits clear bits 3..0 but keep bit 4, unlike the other two fields.
    tsense.push_back({0, 0, 0xF});
    // Option 24 becomes 31, the highest code that five bits hold.
    for (int option = 1; option <= 24; ++option)
        tsense.push_back({option, option + 7, 0xF});
    for (int option : {-1, 25})
        tsense.push_back({option, 0, 0xF});
    // Test force options 4 to 7 reuse codes: 4 and 5 give 0, 6 gives 2 and 7 gives 3.
    checkFieldEdits(diagreg::kAddress, {
        {"DIAG select", diagreg::withSelect, 15, 12, select},
        {"TSENSE select", diagreg::withTsense, 11, 7, tsense},
        {"test force amp", diagreg::withTestForce, 6, 5,
         {{0, 0, 0x1F}, {1, 1, 0x1F}, {2, 2, 0x1F}, {3, 3, 0x1F}, {4, 0, 0x1F}, {5, 0, 0x1F}, {6, 2, 0x1F},
          {7, 3, 0x1F}, {-1, 0, 0x1F}}},
    });
}

TEST(DiagWords, WorkedExamples)
{
    // Options 2 and 6 must give the same word, as must 3 and 7.
    checkExamples({
        {"DIAG A VPTAT Lo", [](int32_t w) { return diagreg::withSelect(w, 3); }, 0x070800, 0x078800},
        {"then DIAG B DISABLED", [](int32_t w) { return diagreg::withSelect(w, 11); }, 0x078800, 0x070800},
        {"TSENSE DISABLED", [](int32_t w) { return diagreg::withTsense(w, 0); }, 0x070800, 0x070000},
        {"NPN 1C-2", [](int32_t w) { return diagreg::withTsense(w, 24); }, 0x070000, 0x070F80},
        {"EXTFORCE 1B", [](int32_t w) { return diagreg::withTestForce(w, 2); }, 0x070800, 0x070840},
        {"EXTFORCE 2A", [](int32_t w) { return diagreg::withTestForce(w, 6); }, 0x070800, 0x070840},
        {"EXTFORCE 1A", [](int32_t w) { return diagreg::withTestForce(w, 3); }, 0x070800, 0x070860},
        {"EXTFORCE 2B", [](int32_t w) { return diagreg::withTestForce(w, 7); }, 0x070800, 0x070860},
        {"ALL STAGES", [](int32_t w) { return diagreg::withTestForce(w, 4); }, 0x070860, 0x070800},
    });
}

}  // namespace
