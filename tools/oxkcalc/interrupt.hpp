// Ctrl-C in an interactive session. At the prompt it discards the line being
// typed (the read returns early); during a computation it asks the evaluator
// to stop at its next safe point, between two library calls, since a call in
// progress cannot be abandoned without leaking or corrupting its operands. A
// second Ctrl-C before that point ends the program, and says so.
#pragma once

namespace oxkcalc::interrupt {

// Installs the handler for SIGINT, without restarting interrupted reads.
// Until then nothing is ever requested and Ctrl-C keeps its default action.
void install();

// Brackets a computation: Ctrl-C inside it requests a stop, a second one
// ends the program.
void begin_computation();
void end_computation();

// A Ctrl-C arrived since the last clear().
bool requested();
void clear();

// Throws CalcError "interrupted" when a stop was requested.
void check();

}  // namespace oxkcalc::interrupt
