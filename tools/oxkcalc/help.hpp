// The texts of --help and of the help command.
#pragma once

namespace oxkcalc {

extern const char* const usage_text;    // the one-line usage
extern const char* const options_text;  // what the program does and its options
extern const char* const language_text; // the expressions, functions and commands

}  // namespace oxkcalc
