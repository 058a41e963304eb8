// Where the time of a run goes, for the benchmark: wall and CPU seconds per
// phase of the engine and a few counts. Off unless a caller hands a record to
// SetPhaseTimes; then each engine step charges the time since the last switch
// to the phase it leaves. Scopes nest: leaving one returns to the phase
// around it. Nothing here runs per column or per element.
#pragma once

#include <array>
#include <cstdint>

namespace kv::calc {

enum class Phase {
    Other,          // everything not named below (status, scans of the fields, ...)
    Reading,        // reading the task and building the mesh
    Unknowns,       // counting and numbering the unknowns, the profile
    Assembly,       // clearing and assembling matrix and right-hand side
    Factorisation,
    Substitution,   // substitution and moving the solution to node order
    ZonePasses,     // condensation-zone passes through kept factors
    Flows,          // heat and vapour flows, environments
    Results,        // protocol and result files (charged by the callers of the sinks)
};
inline constexpr int kPhaseCount = 9;

struct PhaseTimes {
    std::array<double, kPhaseCount> wall{}, cpu{};
    int64_t factorisations = 0;   // full factorisations made
    int64_t substitutions = 0;    // substitutions of a field through factors (made or kept)
    int64_t zonePasses = 0;       // passes of the condensation-zone iterations
    int64_t keptFactorsUsed = 0;  // field solutions that reused factors

    // Internal: the phase being charged and when it was entered.
    Phase current = Phase::Other;
    double sinceWall = 0, sinceCpu = 0;
};

// Starts charging `times` (null stops it); the current phase becomes Other.
void SetPhaseTimes(PhaseTimes* times);
PhaseTimes* ActivePhaseTimes();

// Charges the time so far to the current phase and makes `phase` current
// until the scope ends.
class ScopedPhase {
public:
    explicit ScopedPhase(Phase phase);
    ~ScopedPhase();
    ScopedPhase(const ScopedPhase&) = delete;
    ScopedPhase& operator=(const ScopedPhase&) = delete;

private:
    Phase previous_ = Phase::Other;
    bool active_ = false;
};

// Counts into the active record, when there is one.
inline void CountPhaseEvent(int64_t PhaseTimes::*counter) {
    if (PhaseTimes* t = ActivePhaseTimes()) ++(t->*counter);
}

}  // namespace kv::calc
