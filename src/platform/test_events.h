// A channel for the end-to-end tests: lines telling of states that pass too quickly to be caught
// in a screenshot. Only a test turns it on; otherwise nothing is written anywhere.
#pragma once

// Appends the line (and a line end) to the file that REEFWARD_TEST_EVENTS names; does nothing when
// that variable is unset or empty, or when the file cannot be opened.
void writeTestEvent(const char* line);
