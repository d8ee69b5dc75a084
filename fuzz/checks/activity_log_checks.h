#pragma once
// Arbitrary bytes as an activity log: the line reader, the fast scan at each
// vector width and the whole run (in sequence and on threads) held to the
// rules applied line by line.
// Each check gives an empty text when the input was handled, or what went
// wrong.
#include <string>
#include <string_view>
#include <vector>

#include "core/transfer_tallies.h"

namespace baudstat::fuzz {

// The log cut into lines the plain way: CR LF, LF or CR end a line, Ctrl-Z
// ends the text, a last line without an end counts when not empty.
std::vector<std::string_view> ReferenceLines(std::string_view text);

// What differs between two tallies, if anything.
std::string CompareTallies(const TransferTallies& got, const TransferTallies& want);

// Arbitrary bytes as ACTIVITY.7 of a valid board: the whole run gives the
// same tallies as the rules applied line by line, or the same failure, and
// the scan on threads gives the same run.
std::string CheckActivityLog(const std::string& bytes);

}  // namespace baudstat::fuzz
