// The results per environment (stem.csn) as the evaluation programs read
// them: one record per environment (name line, θai, φi, θsi,min, fRsi,
// optionally the marker "@v2014cont@" and one more number), then, when the
// annual balance was computed, the marker "@#$@@", Mc,a and "ano"/"ne".
//
// The reader never stops on bad input: an item that does not read is
// skipped and its variable keeps what it held (0 and the empty text for a
// slot used for the first time), so a damaged, binary or truncated file
// gives whatever could be read. Markers are recognised without the blanks
// around them; name lines are kept whole, blanks included; the last balance
// section of the file wins.
//
// What could not be read, or what no physics allows, is recorded beside the
// value (EnvFault, BalanceFault), so that no verdict is given on it: a
// value the file lacks, a number that does not read ("nan", "inf", text, a
// value beyond a Single), a temperature outside -273.15 .. 1000 °C, a
// relative humidity outside 0 .. 100 %, a negative condensate amount and an
// evaporation answer other than "ano" or "ne".
//
// A name line is cut to the width of the task-name field it comes from
// (kCsnNameChars), so a damaged line of any length costs nothing later.
//
// At most 31 environments are kept. Further environments of the file are
// read past and counted (environmentsInFile), never stored, so every listed
// environment keeps its own number; the caller says once that only the
// first 31 can be evaluated.
//
// Plain C++ over platform/core; no widgets.
#pragma once

#include "platform/core/textfile.h"

#include <array>
#include <cstdint>
#include <string>

namespace kv::eval {

inline constexpr int kEnvironmentSlots = 31;
// The calculation writes the task's name into the name line, from a field
// of 50 characters.
inline constexpr int kCsnNameChars = 50;
// The range of temperatures the evaluation takes, °C: nothing is colder
// than absolute zero, and above 1000 °C (the top of the range the
// conditions editor tests for an air temperature) the standards' vapour
// formulas have long lost their meaning.
inline constexpr float kCsnLowestTemperature = -273.15f;
inline constexpr float kCsnHighestTemperature = 1000.0f;

// The values of stem.csn an evaluation rests on.
enum class CsnValue : uint8_t {
    AirTemp,          // θai
    Humidity,         // φi
    MinSurfaceTemp,   // θsi,min
    TempFactor,       // fRsi
    Condensate,       // Mc,a of the balance
    Evaporation,      // "ano" / "ne" of the balance
};

enum class CsnFault : uint8_t {
    None,
    Missing,      // the file ends before it
    Unreadable,   // what stands there is no number (no answer)
    Impossible,   // a number no physics allows
};

// The first faulty value of an environment or of the balance section.
struct CsnValueFault {
    CsnFault fault = CsnFault::None;
    CsnValue value = CsnValue::AirTemp;
    float number = 0;      // Impossible: the number read
    std::string text;      // Unreadable: what stood in the file (cut to 30 characters)
    explicit operator bool() const { return fault != CsnFault::None; }
};

struct CsnEnvironments {
    // Slots 0 .. EnvUpper are used; slots above keep 0 and the empty text.
    std::array<std::string, kEnvironmentSlots> EnvName{};   // UTF-8, whole line
    std::array<float, kEnvironmentSlots> EnvAirTemp{};      // θai, °C
    std::array<float, kEnvironmentSlots> EnvHumidity{};     // φi, %
    std::array<float, kEnvironmentSlots> EnvMinSurfaceTemp{};  // θsi,min, °C
    std::array<float, kEnvironmentSlots> EnvTempFactor{};   // fRsi
    // The first value of each slot that cannot be evaluated; none when all
    // four read and are possible.
    std::array<CsnValueFault, kEnvironmentSlots> EnvFault{};
    int16_t EnvUpper = -1;
    // The balance section; the reader only overwrites what the caller
    // preset (Evalora −1 and "", Evalisk 0 and "": no balance).
    float CondensateMca = 0;
    std::string EvaporationText;
    // The last balance section's fault (each section read starts afresh).
    CsnValueFault BalanceFault;
    // Environments the file holds, also those beyond the slots.
    int32_t environmentsInFile = 0;

    bool TooManyEnvironments() const { return environmentsInFile > kEnvironmentSlots; }
};

struct CsnReadRules {
    // Evalora stores a negative fRsi as 0 (no evaluation for it); Evalisk
    // keeps it.
    bool negativeFactorIsZero = true;
};

// Reads the open file from its current position to its end into `env`
// (whose balance values the caller has preset). EnvUpper starts at −1.
void ReadCsnResults(plat::TextReader& in, const CsnReadRules& rules, CsnEnvironments& env);

// The environment preselected on the first page: the warmest by θai
// (strictly greater than the warmest so far, starting from −100), the first
// of equals; 0 when none is warmer than −100 °C or the list is empty.
int16_t WarmestEnvironment(const CsnEnvironments& env);

// The items of a list-directed read over a text file, as stem.csn is read:
//  - a whole line: the rest of the current line when an item ended on it
//    before a comma, else the next line;
//  - a number: blanks and empty lines before it are skipped; it runs to the
//    next blank, comma or line end and is written with a decimal point
//    (exponent form accepted: "2.00000000000000E+0001"); a following comma
//    or the line end is consumed;
//  - a text: blanks and empty lines before it are skipped; in quotes it
//    runs to the closing quote, else to the next comma or line end, without
//    trailing blanks.
// A read that fails leaves the variable unchanged and returns false; the
// item is consumed all the same, so the next read goes on after it.
class CsnItemReader {
public:
    explicit CsnItemReader(plat::TextReader& in) : in_(in) {}

    bool AtEnd() const { return !pending_ && in_.AtEnd(); }
    bool ReadWholeLine(std::string& line);
    bool ReadNumber(float& value);
    bool ReadText(std::string& value);
    // ReadNumber, telling the end of the file (Missing) from an item that is
    // no number (Unreadable, `token` then holds it).
    CsnFault ReadNumberItem(float& value, std::string* token = nullptr);

private:
    // The rest of a line with an item in it, reading further lines past
    // blank ones; false at the end of the file.
    bool NextItemStart();
    // After an item: blanks, then a comma or the line end, are consumed.
    void EndItem();

    plat::TextReader& in_;
    std::string rest_;       // unread part of the current line
    bool pending_ = false;   // rest_ belongs to a line not yet finished
};

}  // namespace kv::eval
