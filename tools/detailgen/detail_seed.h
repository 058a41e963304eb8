// The shipped detail catalogue from its reviewable text source
// (resources/details/details.txt, whose head describes the format): each
// detail becomes name.dt1, name.dt3 and name.dt4 through the task model's
// record writers and name.trn through the solver input generation, as if a
// user had entered it; the index Korvex.MKF lists them in source order.
#pragma once

#include <string>
#include <vector>

namespace kv {

class RecDT1;

struct SeedRegion {
    std::string name;
    float lambda = 0, mu = 0;
    float box[6] = {};  // x1 x2 y1 y2 z1 z2
};

struct SeedCondition {
    float t = 0, rs = 0, fi = 0, betaP = 0;
    float box[6] = {};
};

struct SeedDetail {
    std::string name, category, comment;
    std::string title, order, author, date, variant;
    // The header's minimum axis counts; its maximum number of unknowns is
    // derived from them as the task description form derives it
    // (DerivedMaxUnknowns), so the form shows and keeps what the solver
    // input was generated with.
    int minAxes[3] = {3, 3, 3};
    std::vector<SeedRegion> regions;
    std::vector<SeedCondition> conditions;
};

// Generates the solver input of the task at `stem` (ending in the dot) from
// its record files, as closing the task description form does, without a
// window: the grid settings start empty (so the defaults are taken) and any
// question or message counts as a failure, given in `error`. Writes
// stem.TRN, as Korvex does.
bool GenerateSolverInput(const std::string& stem, const RecDT1& header, std::string& error);

// Reads the source text (UTF-8). False with `error` naming the line.
bool ParseDetailSeed(const std::string& text, std::vector<SeedDetail>& details, std::string& error);

// Writes the details' files and the index into the folder. False with
// `error` when a detail's solver input cannot be generated or a file cannot
// be written.
bool WriteSeedCatalogue(const std::vector<SeedDetail>& details, const std::string& catDir,
                        std::string& error);

// The build step: nothing when the folder already has an index (the user's
// catalogue is never touched); otherwise reads the source and writes the
// catalogue. 0 on success, 1 with `error` otherwise.
int GenerateDetailCatalogue(const std::string& sourcePath, const std::string& catDir, std::string& error);

}  // namespace kv
