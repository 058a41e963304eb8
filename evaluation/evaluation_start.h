// The start of an evaluation program (Evalora, Evalisk), shared by both
// main files and the tests.
#pragma once

#include "evaluation/wizard_variant.h"

#include <QString>
#include <QStringList>

namespace kv::eval {

class frmCSN;

// The task stem as the programs take it: the arguments joined by one blank.
// One argument comes back unchanged (not trimmed, quotes kept).
QString JoinArguments(const QStringList& arguments);

// The process-wide choices: the main string table, DecimalIsDot from the
// system's number format, the requirement programs' key filter for the
// shared dialogs, and the variant's country code.
void SetUpEvaluationProgram(const WizardVariant& variant);

// Starts the wizard on the arguments: an empty stem beeps and says so
// (exclamation, "Pozor") before any window; a stem.csn that cannot be
// opened is reported by the form's loading. Both give null: the program
// ends. Otherwise the loaded form, not yet shown.
frmCSN* StartEvaluationProgram(const WizardVariant& variant, const QStringList& arguments);

}  // namespace kv::eval
