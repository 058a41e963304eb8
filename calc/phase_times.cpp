/*
 * Charges wall and process CPU time to phases through the single global record g_times. Each
 * switch adds the time since the previous switch to the phase being left.
 */
#include "calc/phase_times.h"

#include <time.h>

namespace kv::calc {

namespace {

PhaseTimes* g_times = nullptr;

double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SwitchTo(PhaseTimes& t, Phase next) {
    const double w = Seconds(CLOCK_MONOTONIC);
    const double c = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const int i = static_cast<int>(t.current);
    t.wall[i] += w - t.sinceWall;
    t.cpu[i] += c - t.sinceCpu;
    t.sinceWall = w;
    t.sinceCpu = c;
    t.current = next;
}

}  // namespace

// The old record first gets its time up to now; the new one starts fresh in Other.
void SetPhaseTimes(PhaseTimes* times) {
    if (g_times) SwitchTo(*g_times, Phase::Other);
    g_times = times;
    if (g_times) {
        g_times->current = Phase::Other;
        g_times->sinceWall = Seconds(CLOCK_MONOTONIC);
        g_times->sinceCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    }
}

PhaseTimes* ActivePhaseTimes() { return g_times; }

ScopedPhase::ScopedPhase(Phase phase) {
    if (!g_times) return;
    active_ = true;
    previous_ = g_times->current;
    SwitchTo(*g_times, phase);
}

// Returns to the enclosing phase.
ScopedPhase::~ScopedPhase() {
    if (active_ && g_times) SwitchTo(*g_times, previous_);
}

}  // namespace kv::calc
