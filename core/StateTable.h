#pragma once
// The state table: the fifty states and the District of Columbia with their
// ids and postal codes, framed by the pseudo-states "Private Plans",
// "Generic Plans" and "Federal". The other shared constants live in
// core/SharedConsts.h.
#include <QString>

// One row of the state table.
struct TPELXStates
{
    int StateID;
    QString Name;
    QString Abbr;   // two-letter postal code; empty for the pseudo-states
    bool IsState;
    int WithholdingStateID;
};

inline constexpr int StateTableCount = 54;

// Row 0 "Private Plans" (id 0), row 1 "Generic Plans" (id 101), rows 2..52
// the states in alphabetical order with "Washington DC" after "Washington"
// (ids 1..51), row 53 "Federal" (id 100).
extern const TPELXStates StateTable[StateTableCount];
