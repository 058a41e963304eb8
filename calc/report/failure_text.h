// The texts of the calculation's failure messages, composed one way for the
// program's message boxes and for the last words of the protocol of a run
// that did not finish. Texts of the string table come through `text` (UTF-8);
// lines are joined by CR LF, as the boxes and the protocol take them.
#pragma once

#include <string>

#include "calc/model.h"
#include "calc/report/protocol.h"

namespace calcreport {

// A fault of an input file: "Chyba ve vstupním souboru <file> na řádku
// <line>." (without a line when it is not known), then the detail on a line
// of its own, as a sentence (its first letter a capital).
std::string InputErrorText(const kv::calc::InputError& error, const TextById& text);

// A failed step: its text, then the detail (what the fault concerns and
// what to correct) on a line of its own, as a sentence.
std::string StepErrorText(int textId, const std::string& detail, const TextById& text);

// A fatal error: its text, then the file it concerns on a line of its own,
// as the path stands.
std::string FatalErrorText(int textId, const std::string& path, const TextById& text);

// Why a run did not finish, as the run recorded it: the failure's message,
// or that Storno stopped it.
std::string FailureText(const kv::calc::RunFailure& failure, const TextById& text);

}  // namespace calcreport
