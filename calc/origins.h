// Where parts of the solver input stand in the task's editors, so that a
// message about a patch or a material names the row the user sees (its
// number as the editor labels it, and its form) and says what to correct
// there. The rows come with the input (TaskInput::conditionRows,
// materialForms); without them a message names the file's own numbering and
// says how to write the file again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/model.h"

namespace kv::calc {

// The condition rows that patch `patch` (1-based) can have come from. The
// writer gives each used row a run of patches in order: a flat row exactly
// one patch, flat in the same directions, any other row single faces of
// cells (maybe none), each patch carrying its row's values. A row is named
// when some such split of the whole patch list among the rows gives it the
// patch: usually one row; several where rows of equal values leave it open;
// none when the rows do not account for the patches (stem.trn is older than
// the conditions) or none are known.
std::vector<FormRow> ConditionRowsOfPatch(const TaskInput& in, int32_t patch);

// The rows as the messages name them, joined by "nebo":
// "č. 13 (formulář č. 2)", "č. 3 (formulář č. 1) nebo č. 5 (formulář č. 1)".
std::string FormRowsText(const std::vector<FormRow>& rows);

// How the solver input `trnFile` (its name, without the folder) is written
// again from the task's data, as a sentence that ends the message.
std::string RewriteSolverInputText(const std::string& trnFile);

// Why a patch cannot act on the construction, and what to correct, for the
// message "Chyba v zadání okrajových podmínek!":
enum class PatchFault {
    NoFace,        // a line or a point: it selects no face of the grid
    NotOnSurface,  // a corner of a face has no unknown: the face is in the air
};
std::string PatchFaultDetail(const TaskInput& in, int32_t patch, PatchFault fault, const std::string& trnFile);

// A material as a message names it: "materiál 2 (Beton; oblast č. 11 na
// formuláři č. 2)", the region row numbered on through the pages as the
// editor labels it; without its region row known "materiál 2 (Beton)", and
// without a name "materiál 2".
std::string MaterialText(int32_t material, const std::string& name, const std::vector<FormRow>& materialForms);

}  // namespace kv::calc
