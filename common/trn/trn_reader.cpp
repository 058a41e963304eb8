/*
 * Reads a task file section by section (header, materials, the three axes, material zones,
 * boundary-condition patches, region rows) under TrnReadRules that RulesFor derives for each
 * calling program. TrnReader holds the bytes, read position, line counter, a queue of comma-split
 * fields and the first error; once an error is recorded every Read method returns false, so
 * sections must be read in file order and the first failure is the one reported. Numbers go
 * through ParseNumber with a scan/convert pair, and ReadAll runs the sections up to a chosen one.
 */
#include "common/trn/trn_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/files.h"

namespace kv::trn {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A comma right after a number and before a digit: "1,5" written with the
// decimal separator of a locale.
bool IsDecimalComma(const std::string& s, size_t at) {
    // Example: in "1,5" with at on the comma this holds; "1," at the line end and "1,x" do not.
    return at + 1 < s.size() && s[at] == ',' && IsDigit(s[at + 1]);
}

// Moves p past an optional sign / past a run of digits (how many).
void SkipSign(const std::string& s, size_t& p) {
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
}
size_t SkipDigits(const std::string& s, size_t& p) {
    const size_t from = p;
    while (p < s.size() && IsDigit(s[p])) ++p;
    return p - from;
}

// Length of the real number at s[from..]: sign, digits with an optional point
// (a leading zero may be missing), optional exponent. 0 when there is none.
size_t ScanReal(const std::string& s, size_t from) {
    // Traces: ".5" gives 2, "-." gives 0, "2.E3" gives 4, and "1e" gives 1 because an exponent
    // without digits is left out of the number.
    size_t p = from;
    SkipSign(s, p);
    size_t digits = SkipDigits(s, p);
    if (p < s.size() && s[p] == '.') {
        ++p;
        digits += SkipDigits(s, p);
    }
    if (digits == 0) return 0;
    if (p < s.size() && (s[p] == 'E' || s[p] == 'e')) {
        size_t q = p + 1;
        SkipSign(s, q);
        if (SkipDigits(s, q) > 0) p = q;
    }
    return p - from;
}

// Converts a scanned real; false when it does not fit a float.
bool ToFloat(const std::string& s, size_t from, size_t len, float& value) {
    // std::from_chars accepts no leading '+', so the sign is taken off here and applied to the
    // result.
    const char* b = s.data() + from;
    const char* e = b + len;
    bool negative = false;
    if (b < e && (*b == '+' || *b == '-')) {
        negative = *b == '-';
        ++b;
    }
    float v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    // The whole scanned length must convert; a value beyond float range fails instead of becoming
    // infinite.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

// Length of a whole number at s[from..]: optional sign, digits.
size_t ScanWhole(const std::string& s, size_t from) {
    size_t p = from;
    SkipSign(s, p);
    return SkipDigits(s, p) == 0 ? 0 : p - from;
}

bool ToInt32(const std::string& s, size_t from, size_t len, int32_t& value) {
    const char* b = s.data() + from;
    const char* e = b + len;
    // Read as 64 bits first, so a number such as 3000000000 is refused by the range test rather
    // than wrapped.
    if (b < e && *b == '+') ++b;
    int64_t v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool RoundedToInt32(float real, int32_t& value) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4; the negated comparison also
    // refuses NaN.
    double r = std::nearbyint(static_cast<double>(real));  // ties to even
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return false;
    value = static_cast<int32_t>(r);
    return true;
}

// The number of a field: at the start of its line, ending at a blank or at
// the line end (`fromLineStart`, see ParseLineReal), or the whole field with
// blanks around it. `scan` gives its length, `convert` its value.
template <class T, class Scan, class Convert>
LineNumber ParseNumber(const std::string& text, bool fromLineStart, T& value, Scan scan, Convert convert) {
    size_t p = 0;
    while (p < text.size() && IsBlank(text[p])) ++p;
    const size_t len = scan(text, p);
    size_t q = p + len;
    // At the line start a number may be followed by a blank and any text, so "12.5 W/mK" gives
    // 12.5, while a field must hold nothing but the number and blanks, so the same text gives
    // NoNumber. Only the line-start form reports a decimal comma; in a field "1,5" is simply no
    // number.
    if (fromLineStart) {
        if (len > 0 && IsDecimalComma(text, q)) return LineNumber::DecimalComma;
        if (q < text.size() && !IsBlank(text[q])) return LineNumber::NoNumber;
    } else {
        while (q < text.size() && IsBlank(text[q])) ++q;
        if (q != text.size()) return LineNumber::NoNumber;
    }
    T v{};
    // A blank or empty text scans to length 0 and is no number.
    if (len == 0 || !convert(text, p, len, v)) return LineNumber::NoNumber;
    value = v;
    return LineNumber::Ok;
}

bool IsFormat2008(float year, FormatYearRule rule) {
    // For 2007.6 WholePart gives false and Rounded true; for 2008.4 both give true; Exact takes
    // 2008.0 only.
    switch (rule) {
    case FormatYearRule::Exact: return year == 2008.0f;
    case FormatYearRule::WholePart: return std::trunc(year) == 2008.0f;
    case FormatYearRule::Rounded: return std::nearbyint(year) == 2008.0f;
    }
    return false;
}

}  // namespace

std::string TrnFaultText(TrnErrorKind kind) {
    switch (kind) {
    case TrnErrorKind::None: return {};
    case TrnErrorKind::CannotOpen: return "soubor nelze otevřít";
    case TrnErrorKind::UnexpectedEnd: return "soubor předčasně končí";
    case TrnErrorKind::BadNumber: return "očekáváno číslo";
    case TrnErrorKind::BadCount: return "chybný počet";
    case TrnErrorKind::TooLarge: return "příliš rozsáhlá úloha";
    case TrnErrorKind::CountMismatch: return "počet uzlů nebo prvků neodpovídá počtu os";
    case TrnErrorKind::AxisOverrun: return "chyba v zadání souřadnic os sítě";
    case TrnErrorKind::ZoneOutsideGrid: return "oblast materiálu leží mimo síť";
    case TrnErrorKind::EmptyPatchList: return "chybí okrajové podmínky";
    case TrnErrorKind::AxisStepNotPositive: return "krok osy sítě musí být větší než 0";
    case TrnErrorKind::PatchOutsideGrid: return "okrajová podmínka leží mimo síť";
    case TrnErrorKind::DecimalComma: return "číslo s desetinnou čárkou (čísla se zapisují s desetinnou tečkou)";
    case TrnErrorKind::NoMaterial: return "úloha nemá žádný materiál";
    case TrnErrorKind::BelowAbsoluteZero: return "teplota nižší než -273,15 °C";
    case TrnErrorKind::TemperatureOutOfRange: return "teplota musí ležet mezi -273,15 °C a 10000 °C";
    case TrnErrorKind::HumidityOutOfRange: return "relativní vlhkost mimo rozsah 0 až 100 %";
    case TrnErrorKind::ConductivityNotPositive: return "tepelná vodivost musí být větší než 0";
    case TrnErrorKind::DiffusionFactorNegative: return "faktor difuzního odporu nesmí být záporný";
    case TrnErrorKind::TransferNotPositive: return "součinitel přestupu tepla musí být větší než 0";
    case TrnErrorKind::VapourTransferNegative: return "součinitel přestupu vodní páry nesmí být záporný";
    case TrnErrorKind::ExteriorNotLowest:
        return "teplota te v záhlaví se neshoduje s nejnižší teplotou okrajových podmínek na povrchu konstrukce";
    case TrnErrorKind::InteriorNotHighest:
        return "teplota ti v záhlaví se neshoduje s nejvyšší teplotou okrajových podmínek na povrchu konstrukce";
    }
    return {};
}

std::string TrnErrorDetail(const TrnError& error) {
    if (error.kind == TrnErrorKind::None) return {};
    const std::string fault = TrnFaultText(error.kind);
    // The material prefix appears only when ReadMaterials tagged the error with a material number
    // above 0.
    if (error.material > 0) return "materiál " + std::to_string(error.material) + ": " + fault;
    return fault;
}

std::string TrnErrorText(const TrnError& error) {
    if (error.kind == TrnErrorKind::None) return {};
    // A file that could not be opened has no line to name, so its text carries no line prefix.
    if (error.kind == TrnErrorKind::CannotOpen) return TrnFaultText(error.kind);
    return "řádek " + std::to_string(error.line) + ": " + TrnErrorDetail(error);
}

TrnErrorKind CalcTemperatureFault(float t) {
    // Below absolute zero is tested first so that it gets its own kind before the general range
    // test.
    if (t < kLowestTemperature) return TrnErrorKind::BelowAbsoluteZero;
    if (!TemperatureAllowed(t)) return TrnErrorKind::TemperatureOutOfRange;
    return TrnErrorKind::None;
}

LineNumber ParseLineReal(const std::string& line, float& value) {
    return ParseNumber(line, true, value, ScanReal, ToFloat);
}

LineNumber ParseLineWhole(const std::string& line, int32_t& value) {
    return ParseNumber(line, true, value, ScanWhole, ToInt32);
}

TrnReadRules RulesFor(TrnCaller caller) {
    TrnReadRules r;
    // The model limits and the zone test are the same for every caller; the
    // switch sets only what the programs read differently.
    r.maxMaterials = kTrnMaxMaterials;
    r.maxNodes = kTrnMaxNodes;
    r.maxElements = kTrnMaxElements;
    r.zonesWithinGrid = true;
    r.stepsPositive = true;
    r.patchesWithinGrid = true;
    switch (caller) {
    // Calc reads each number from the start of its own line, takes counts as whole numbers only
    // and checks values; Panel and Graphics read counts as reals and round them. Fields a case
    // leaves unset keep the defaults of TrnReadRules.
    case TrnCaller::Calc:
        r.numberFromLineStart = true;
        r.countsFromReals = false;
        r.formatYear = FormatYearRule::WholePart;
        r.lineAfterCountedList = true;
        r.countsMustMatchAxes = true;
        r.checkValues = true;
        break;
    case TrnCaller::Panel:
        r.countsFromReals = true;
        r.formatYear = FormatYearRule::Rounded;
        break;
    case TrnCaller::Graphics:
        // Graphics splits lines at commas, so several numbers may share one line there.
        r.splitAtCommas = true;
        r.countsFromReals = true;
        r.formatYear = FormatYearRule::Rounded;
        r.markerOverflow = PatchOverflow::ReuseLastSlot;
        r.maxAxisLines = 100;
        r.maxCountedPatches = kTrnMaxPatches;
        r.countsMustMatchAxes = true;
        break;
    }
    // An empty marker list fails for every caller, whatever the switch chose.
    r.emptyMarkerListIsError = true;
    return r;
}

int32_t TrnNodeNumber(int32_t nx, int32_t ny, int32_t i, int32_t j, int32_t k) {
    // The in-plane direction with fewer lines runs fastest, Y on ties: nx = 3, ny = 4 gives node
    // (2,3,1) = 2 + 3·2 = 8; nx = 4, ny = 3 gives 3 + 3·1 = 6.
    if (nx < ny) return i + nx * (j - 1) + nx * ny * (k - 1);
    return j + ny * (i - 1) + nx * ny * (k - 1);
}

int32_t TrnElementNumber(int32_t nx, int32_t ny, int32_t i, int32_t j, int32_t k) {
    // The same ordering over element counts, so it agrees with ZoneBlockOfRegion and with the row
    // stride ReadZones checks.
    const int32_t ux = nx - 1, uy = ny - 1;
    if (nx < ny) return i + ux * (j - 1) + ux * uy * (k - 1);
    return j + uy * (i - 1) + ux * uy * (k - 1);
}

// ------------------------------------------------------------------ reader

TrnReader::TrnReader(TrnCaller caller) : rules_(RulesFor(caller)) {}
TrnReader::TrnReader(const TrnReadRules& rules) : rules_(rules) {}

void TrnReader::Reset(std::string bytes) {
    // Clears every piece of per-file state, the recorded error included, so one reader can read
    // another file.
    bytes_ = std::move(bytes);
    pos_ = 0;
    line_ = 0;
    pendingFields_.clear();
    pendingIndex_ = 0;
    lastLine_ = 0;
    header_ = {};
    teLine_ = tiLine_ = 0;
    error_ = {};
}

bool TrnReader::Open(const std::filesystem::path& path) {
    Reset({});
    // Only a regular file can be read; a folder or a failing disk is a file
    // that cannot be opened, never an exception.
    if (plat::ReadWholeFile(path.string(), bytes_) != plat::FileErrorKind::None) {
        bytes_.clear();
        return Fail(TrnErrorKind::CannotOpen, 0);
    }
    return true;
}

void TrnReader::OpenBytes(std::string bytes) { Reset(std::move(bytes)); }

bool TrnReader::Fail(TrnErrorKind kind, int line) {
    // Only the first error is kept; the result is always false so callers can return it directly.
    if (!error_) error_ = TrnError{kind, line};
    return false;
}

// lastLine_ is the line of the text handed out last, so the error names the line of the value just
// read.
bool TrnReader::FailHere(TrnErrorKind kind) { return Fail(kind, lastLine_); }

bool TrnReader::AtEnd() const {
    // Queued comma fields still count as unread input.
    return pendingIndex_ >= pendingFields_.size() && pos_ >= bytes_.size();
}

int TrnReader::LinesRead() const { return line_; }

const TrnError& TrnReader::Error() const { return error_; }

// Lines end with CR LF; a lone CR or a lone LF ends a line as well, and the
// last line may lack its line end. At the end of the bytes the read fails
// with UnexpectedEnd on the line after the last one.
bool TrnReader::NextLine(std::string& text, int& line) {
    if (pos_ >= bytes_.size()) return Fail(TrnErrorKind::UnexpectedEnd, line_ + 1);
    size_t end = bytes_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) end = bytes_.size();
    text.assign(bytes_, pos_, end - pos_);
    pos_ = end;
    // Traces: "a\r\nb" and "a\nb" each end the line after one line end, "a\rb" after the CR alone;
    // "a\n\r" ends a line at the LF and starts an empty one at the CR. A line end at the very end
    // of the bytes adds no empty line, since the next call finds pos_ at the end.
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (end < bytes_.size() && bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n')
        ++pos_;
    else if (end < bytes_.size() && bytes_[end] == '\n')
        ++pos_;
    line = ++line_;
    lastLine_ = line;
    return true;
}

bool TrnReader::NextText(Field& field) {
    if (error_) return false;
    // Without comma splitting every text is one whole line.
    if (!rules_.splitAtCommas) return NextLine(field.text, field.line);
    if (pendingIndex_ >= pendingFields_.size()) {
        std::string text;
        int line = 0;
        if (!NextLine(text, line)) return false;
        pendingFields_.clear();
        pendingIndex_ = 0;
        size_t start = 0;
        // Every comma ends a field: "1,2," queues "1", "2" and "", and a line without commas
        // queues itself, even when empty.
        for (;;) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos) {
                pendingFields_.push_back(text.substr(start));
                break;
            }
            pendingFields_.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
    }
    field.text = pendingFields_[pendingIndex_++];
    // Fields carry the number of the line they were split from.
    field.line = line_;
    lastLine_ = line_;
    return true;
}

bool TrnReader::NextWholeLine(Field& field) {
    if (error_) return false;
    if (pendingIndex_ < pendingFields_.size()) {
        // The rest of a line already split at commas, put back together.
        std::string text;
        // Example: after "a" of the line "a,b,c" was taken, this returns "b,c" and empties the
        // queue.
        for (size_t i = pendingIndex_; i < pendingFields_.size(); ++i) {
            if (i > pendingIndex_) text += ',';
            text += pendingFields_[i];
        }
        pendingIndex_ = pendingFields_.size();
        field.text = std::move(text);
        field.line = line_;
        lastLine_ = line_;
        return true;
    }
    return NextLine(field.text, field.line);
}

bool TrnReader::NextNumberField(Field& field) {
    // Line-start numbers take whole lines so that text after the number is ignored; otherwise one
    // comma field is taken.
    return rules_.numberFromLineStart ? NextWholeLine(field) : NextText(field);
}

bool TrnReader::ReadReal(float& value) {
    Field f;
    if (!NextNumberField(f)) return false;
    return LineNumberRead(ParseNumber(f.text, rules_.numberFromLineStart, value, ScanReal, ToFloat), f.line);
}

bool TrnReader::ReadCount(int32_t& value) {
    // A count read as a real is rounded: "12", "12.0" and "1.2E1" all give 12, "2.5" gives 2. As a
    // whole number "12.0" is refused, because the point is neither a blank nor the text end.
    if (rules_.countsFromReals) {
        float real = 0;
        if (!ReadReal(real)) return false;
        return RoundedToInt32(real, value) || FailHere(TrnErrorKind::BadNumber);
    }
    Field f;
    if (!NextNumberField(f)) return false;
    return LineNumberRead(ParseNumber(f.text, rules_.numberFromLineStart, value, ScanWhole, ToInt32), f.line);
}

bool TrnReader::LineNumberRead(LineNumber result, int line) {
    switch (result) {
    case LineNumber::Ok: return true;
    case LineNumber::DecimalComma: return Fail(TrnErrorKind::DecimalComma, line);
    case LineNumber::NoNumber: break;
    }
    return Fail(TrnErrorKind::BadNumber, line);
}

bool TrnReader::CheckTemperature(float t) {
    if (!rules_.checkValues) return true;
    const TrnErrorKind fault = CalcTemperatureFault(t);
    return fault == TrnErrorKind::None || FailHere(fault);
}

bool TrnReader::CheckWithin(int32_t value, int32_t last, TrnErrorKind kind) {
    return (value >= 1 && value <= last) || FailHere(kind);
}

bool TrnReader::ReadHeader(TrnHeader& h) {
    if (error_) return false;
    Field f;
    // The five text lines are taken whole, never split at commas.
    std::string* texts[] = {&h.name, &h.author, &h.date, &h.order, &h.variant};
    for (std::string* t : texts) {
        if (!NextWholeLine(f)) return false;
        *t = f.text;
    }
    if (!ReadReal(h.te) || !CheckTemperature(h.te)) return false;
    // The lines of te and ti are kept so that CheckHeaderTemperatures can point at them later.
    teLine_ = lastLine_;
    if (!ReadReal(h.ti) || !CheckTemperature(h.ti)) return false;
    tiLine_ = lastLine_;
    if (!ReadReal(h.formatYear)) return false;
    h.format2008 = IsFormat2008(h.formatYear, rules_.formatYear);

    int lines[8] = {};
    // Counts are read in file order NE, NN, NU, NM, heat sources, NX, NY, NZ, each with its line
    // for the messages below; NU and the heat-source count are not checked further.
    int32_t* counts[] = {&h.elementCount, &h.nodeCount, &h.unknownCount, &h.materialCount,
                         &h.heatSourceCount, &h.nx, &h.ny, &h.nz};
    for (int i = 0; i < 8; ++i) {
        if (!ReadCount(*counts[i])) return false;
        lines[i] = lastLine_;
    }
    const int lineNE = lines[0], lineNN = lines[1], lineNM = lines[3];
    const int lineNX = lines[5], lineNY = lines[6], lineNZ = lines[7];

    if (h.elementCount < 0) return Fail(TrnErrorKind::BadCount, lineNE);
    if (h.nodeCount < 0) return Fail(TrnErrorKind::BadCount, lineNN);
    if (h.materialCount < 0) return Fail(TrnErrorKind::BadCount, lineNM);
    if (rules_.checkValues && h.materialCount == 0) return Fail(TrnErrorKind::NoMaterial, lineNM);
    if (h.nx < 0) return Fail(TrnErrorKind::BadCount, lineNX);
    if (h.ny < 0) return Fail(TrnErrorKind::BadCount, lineNY);
    if (h.nz < 0) return Fail(TrnErrorKind::BadCount, lineNZ);

    if (rules_.maxMaterials > 0 && h.materialCount > rules_.maxMaterials)
        return Fail(TrnErrorKind::TooLarge, lineNM);
    if (rules_.maxAxisLines > 0) {
        if (h.nx > rules_.maxAxisLines) return Fail(TrnErrorKind::TooLarge, lineNX);
        if (h.ny > rules_.maxAxisLines) return Fail(TrnErrorKind::TooLarge, lineNY);
        if (h.nz > rules_.maxAxisLines) return Fail(TrnErrorKind::TooLarge, lineNZ);
    }
    // Example: 3 × 3 × 3 lines give 27 nodes and 8 elements, which NN and NE must then equal when
    // countsMustMatchAxes is set; an axis of 0 lines leaves no element.
    const int64_t nodes = int64_t(h.nx) * h.ny * h.nz;
    const int64_t elements = (h.nx > 0 && h.ny > 0 && h.nz > 0)
                                 ? int64_t(h.nx - 1) * (h.ny - 1) * (h.nz - 1)
                                 : 0;
    if (rules_.maxNodes > 0) {
        if (h.nodeCount > rules_.maxNodes) return Fail(TrnErrorKind::TooLarge, lineNN);
        // Excess derived from the axes is reported on the NZ line, the last count that enters it.
        if (nodes > rules_.maxNodes) return Fail(TrnErrorKind::TooLarge, lineNZ);
    }
    if (rules_.maxElements > 0) {
        if (h.elementCount > rules_.maxElements) return Fail(TrnErrorKind::TooLarge, lineNE);
        if (elements > rules_.maxElements) return Fail(TrnErrorKind::TooLarge, lineNZ);
    }
    if (rules_.countsMustMatchAxes) {
        if (h.elementCount != elements) return Fail(TrnErrorKind::CountMismatch, lineNE);
        if (h.nodeCount != nodes) return Fail(TrnErrorKind::CountMismatch, lineNN);
    }
    // Kept only after every check passed; ReadPatches takes its grid bounds from it and
    // CheckHeaderTemperatures its te and ti.
    header_ = h;
    return true;
}

bool TrnReader::ReadMaterials(const TrnHeader& header, std::vector<TrnMaterial>& materials) {
    // Cleared before the error test, so a failed read leaves no materials of an earlier call.
    materials.clear();
    if (error_) return false;
    for (int32_t m = 0; m < header.materialCount; ++m) {
        // A value the calculation cannot use names its material too.
        auto check = [&](bool sound, TrnErrorKind kind) {
            if (sound || !rules_.checkValues) return true;
            // FailHere records the fault because ReadReal has just succeeded, leaving no earlier
            // error; the 1-based material number is then attached to it.
            FailHere(kind);
            error_.material = m + 1;
            return false;
        };
        auto lambda = [&](float& v) { return ReadReal(v) && check(v > 0.0f, TrnErrorKind::ConductivityNotPositive); };
        auto mu = [&](float& v) { return ReadReal(v) && check(v >= 0.0f, TrnErrorKind::DiffusionFactorNegative); };
        TrnMaterial mat;
        // The 2008 format gives seven values per material: λ and μ in X, Y, Z and a heat source.
        if (header.format2008) {
            if (!lambda(mat.lambdaX) || !lambda(mat.lambdaY) || !lambda(mat.lambdaZ) || !mu(mat.muX) ||
                !mu(mat.muY) || !mu(mat.muZ) || !ReadReal(mat.heatSource))
                return false;
        } else {
            if (!lambda(mat.lambdaX) || !mu(mat.muX)) return false;
            // The older format gives λ and μ once; they are copied to all directions and the heat
            // source is set to 0.
            mat.lambdaY = mat.lambdaZ = mat.lambdaX;
            mat.muY = mat.muZ = mat.muX;
            mat.heatSource = 0;
        }
        materials.push_back(mat);
    }
    return true;
}

// A pair with a repeat of 0 still places one line (the next line reads the
// next pair), as every program has always decoded it.
bool TrnReader::ReadAxis(int32_t lines, TrnAxis& axis) {
    axis.runs.clear();
    axis.coordinates.clear();
    if (error_) return false;
    if (lines <= 0) return true;
    // No program can hold an axis longer than the largest node count.
    if (lines > kTrnMaxNodes) return Fail(TrnErrorKind::TooLarge, line_ + 1);
    axis.coordinates.reserve(static_cast<size_t>(lines));
    float coordinate = 0.0f;
    float step = 0.0f;
    int64_t runLength = 0, positionInRun = 0, covered = 0;
    // Coordinates start at 0 and each (step, repeat) pair adds its step repeat times. Trace for 4
    // lines with pairs (0.5, 2) and (1.0, 1): 0, 0.5, 1.0, 2.0, covered reaching 3 = lines − 1. A
    // sum of repeats above lines − 1 is an overrun; a shorter sum makes further pairs be read.
    for (int32_t n = 1; n <= lines; ++n) {
        if (n > 1) {
            if (positionInRun >= runLength) {
                TrnAxisRun run;
                if (!ReadReal(run.step)) return false;
                if (rules_.stepsPositive && !(run.step > 0.0f)) return FailHere(TrnErrorKind::AxisStepNotPositive);
                if (!ReadCount(run.repeat)) return false;
                if (run.repeat < 0) return FailHere(TrnErrorKind::BadCount);
                covered += run.repeat;
                if (covered > int64_t(lines) - 1) return FailHere(TrnErrorKind::AxisOverrun);
                axis.runs.push_back(run);
                step = run.step;
                runLength = run.repeat;
                positionInRun = 0;
            }
            // Coordinates accumulate by float addition, so the rounding of each step adds up along
            // a long axis.
            coordinate = coordinate + step;
        }
        ++positionInRun;
        axis.coordinates.push_back(coordinate);
    }
    return true;
}

bool TrnReader::ReadAxes(const TrnHeader& header, TrnAxis& x, TrnAxis& y, TrnAxis& z) {
    return ReadAxis(header.nx, x) && ReadAxis(header.ny, y) && ReadAxis(header.nz, z);
}

bool TrnReader::ReadZones(const TrnHeader& header, std::vector<TrnZone>& zones) {
    zones.clear();
    if (error_) return false;
    // Zone blocks are checked against NE as written, with the strides of the element numbering in
    // which the in-plane direction with fewer lines runs fastest.
    const int64_t ux = header.nx - 1, uy = header.ny - 1;
    const int64_t rowStride = std::min(header.nx, header.ny) - 1;
    const int64_t layerStride = ux * uy;
    const int32_t elements = header.elementCount;
    const TrnErrorKind outside = TrnErrorKind::ZoneOutsideGrid;
    auto within = [&](int32_t e) { return !rules_.zonesWithinGrid || CheckWithin(e, elements, outside); };
    for (int32_t m = 0; m < header.materialCount; ++m) {
        TrnZone zone;
        int32_t blocks = 0;
        if (!ReadCount(blocks)) return false;
        // A count of 0 or less holds no block.
        for (int32_t b = 0; b < blocks; ++b) {
            TrnZoneBlock block;
            if (!ReadCount(block.first) || !within(block.first) || !ReadCount(block.last) ||
                !within(block.last) || !ReadCount(block.rows) || !ReadCount(block.layers))
                return false;
            // Its further rows and layers lie above the first one.
            if (rules_.zonesWithinGrid && block.rows > 0 && block.layers > 0 && block.last >= block.first) {
                const int64_t highest = int64_t(block.last) + (block.rows - 1) * rowStride +
                                        (block.layers - 1) * layerStride;
                if (highest > elements) return FailHere(outside);
            }
            zone.blocks.push_back(block);
        }
        zones.push_back(std::move(zone));
    }
    return true;
}

bool TrnReader::CheckHeaderTemperatures(const TrnPatchList& list) {
    if (error_) return false;
    const std::vector<TrnPatch>& patches = list.patches;
    // Without value checks or without patches there is nothing to compare.
    if (!rules_.checkValues || patches.empty()) return true;
    float lowest = patches[0].t, highest = patches[0].t;
    for (const TrnPatch& p : patches) {
        lowest = std::min(lowest, p.t);
        highest = std::max(highest, p.t);
    }
    // Every temperature factor is referred to te or ti: one that no patch
    // has would give factors of a task that is not there.
    constexpr float kTolerance = 0.001f;
    // Example: patch temperatures −15, 5 and 20 need te within 0.001 of −15 and ti within 0.001 of
    // 20; the error names the te or ti line.
    if (!(std::fabs(header_.te - lowest) < kTolerance)) return Fail(TrnErrorKind::ExteriorNotLowest, teLine_);
    if (!(std::fabs(header_.ti - highest) < kTolerance)) return Fail(TrnErrorKind::InteriorNotHighest, tiLine_);
    return true;
}

bool TrnReader::ReadPatches(TrnPatchList& list) {
    list = TrnPatchList{};
    if (error_) return false;
    // A negative first value opens the marker form, ended by kTrnEndMarker or the file end; 0 or
    // more is the count of patches that follow.
    if (!ReadCount(list.firstValue)) return false;

    auto check = [this](bool sound, TrnErrorKind kind) { return sound || !rules_.checkValues || FailHere(kind); };
    auto gridLine = [this](int32_t& v, int32_t last) {
        return ReadCount(v) && (!rules_.patchesWithinGrid || CheckWithin(v, last, TrnErrorKind::PatchOutsideGrid));
    };
    const int32_t nx = header_.nx, ny = header_.ny, nz = header_.nz;
    // Each patch is six grid-line numbers i1, i2, j1, j2, k1, k2, then t, h, rh and hp, each
    // tested as read, so the first bad value stops the list.
    auto readPatch = [&](TrnPatch& p) {
        return gridLine(p.i1, nx) && gridLine(p.i2, nx) && gridLine(p.j1, ny) && gridLine(p.j2, ny) &&
               gridLine(p.k1, nz) && gridLine(p.k2, nz) && ReadReal(p.t) && CheckTemperature(p.t) &&
               ReadReal(p.h) && check(p.h > 0.0f, TrnErrorKind::TransferNotPositive) && ReadReal(p.rh) &&
               check(RelativeHumidityAllowed(p.rh), TrnErrorKind::HumidityOutOfRange) && ReadReal(p.hp) &&
               check(p.hp >= 0.0f, TrnErrorKind::VapourTransferNegative);
    };
    // The list is over: at the end of the file, or at its marker.
    auto finish = [&](bool byMarker) {
        list.endedByMarker = byMarker;
        // Records whether any input remains after the list.
        list.fileEndsAfterList = AtEnd();
        return true;
    };

    if (list.firstValue < 0) {
        list.form = TrnPatchForm::Marker;
        Field f;
        if (AtEnd()) {
            if (rules_.emptyMarkerListIsError) return Fail(TrnErrorKind::EmptyPatchList, line_ + 1);
            return finish(false);
        }
        // In the marker form this field is only compared with the marker; its number is never
        // parsed.
        if (!NextText(f)) return false;  // the first patch's sequence number
        if (f.text == kTrnEndMarker) {
            if (rules_.emptyMarkerListIsError) return Fail(TrnErrorKind::EmptyPatchList, f.line);
            return finish(true);
        }
        for (;;) {
            TrnPatch p;
            if (!readPatch(p)) return false;
            ++list.patchesInFile;
            // With ReuseLastSlot, once kTrnMaxPatches are stored each further patch overwrites the
            // last slot, while patchesInFile still counts every patch read.
            if (rules_.markerOverflow == PatchOverflow::ReuseLastSlot &&
                list.patches.size() >= size_t(kTrnMaxPatches))
                list.patches.back() = p;
            else
                list.patches.push_back(p);
            if (AtEnd()) return finish(false);
            if (!NextText(f)) return false;
            if (f.text == kTrnEndMarker) return finish(true);  // exact: a trailing blank is no marker
        }
    }

    list.form = TrnPatchForm::Counted;
    if (rules_.maxCountedPatches > 0 && list.firstValue > rules_.maxCountedPatches)
        return FailHere(TrnErrorKind::TooLarge);
    for (int32_t n = 0; n < list.firstValue; ++n) {
        int32_t sequence = 0;
        TrnPatch p;
        // In the counted form the sequence number must be a valid count, but its value is not
        // used.
        if (!ReadCount(sequence) || !readPatch(p)) return false;
        ++list.patchesInFile;
        list.patches.push_back(p);
    }
    // One further line, or the rest of the current split line, is consumed when input remains; its
    // text is not looked at.
    if (rules_.lineAfterCountedList && !AtEnd()) {
        Field f;
        if (!NextWholeLine(f)) return false;
    }
    return finish(false);
}

bool TrnReader::ReadRegionRows(int32_t count, std::vector<TrnRegionRow>& rows) {
    rows.clear();
    if (error_) return false;
    // Each row is a name line followed by 13 reals: λ and μ in X, Y, Z, the heat source, and the
    // bounds x1, x2, y1, y2, z1, z2.
    for (int32_t m = 0; m < count; ++m) {
        TrnRegionRow r;
        Field f;
        if (!NextWholeLine(f)) return false;
        r.name = f.text;
        float* values[] = {&r.lambdaX, &r.lambdaY, &r.lambdaZ, &r.muX, &r.muY, &r.muZ,
                           &r.heatSource, &r.x1, &r.x2, &r.y1, &r.y2, &r.z1, &r.z2};
        for (float* v : values)
            if (!ReadReal(*v)) return false;
        rows.push_back(std::move(r));
    }
    return true;
}

// ------------------------------------------------------------ whole file

namespace {

TrnReadResult ReadAll(TrnReader& reader, TrnSection last) {
    TrnReadResult result;
    TrnContent& c = result.content;
    // Sections are compared by their numeric enumerator values, so each is read only when last
    // reaches it and every earlier one succeeded.
    const int upTo = static_cast<int>(last);
    bool ok = reader.ReadHeader(c.header);
    if (ok && upTo >= int(TrnSection::Materials)) ok = reader.ReadMaterials(c.header, c.materials);
    if (ok && upTo >= int(TrnSection::Axes))
        ok = reader.ReadAxes(c.header, c.axisX, c.axisY, c.axisZ);
    if (ok && upTo >= int(TrnSection::Zones)) ok = reader.ReadZones(c.header, c.zones);
    if (ok && upTo >= int(TrnSection::Patches)) ok = reader.ReadPatches(c.patchList);
    if (ok && upTo >= int(TrnSection::RegionRows))
        ok = reader.ReadRegionRows(c.header.materialCount, c.regionRows);
    // Runs after the region rows when those are read; its result needs no check here because a
    // failure lands in the reader's error, which is copied next.
    if (ok && upTo >= int(TrnSection::Patches)) reader.CheckHeaderTemperatures(c.patchList);
    result.error = reader.Error();
    return result;
}

}  // namespace

TrnReadResult ReadTrnFile(const std::filesystem::path& path, TrnCaller caller, TrnSection last) {
    return ReadTrnFile(path, RulesFor(caller), last);
}

TrnReadResult ReadTrnFile(const std::filesystem::path& path, const TrnReadRules& rules,
                          TrnSection last) {
    TrnReader reader(rules);
    // A file that cannot be opened gives empty content and the CannotOpen error.
    if (!reader.Open(path)) {
        TrnReadResult r;
        r.error = reader.Error();
        return r;
    }
    return ReadAll(reader, last);
}

TrnReadResult ReadTrnBytes(std::string bytes, const TrnReadRules& rules, TrnSection last) {
    TrnReader reader(rules);
    // The bytes skip the open step and go through the same section sequence.
    reader.OpenBytes(std::move(bytes));
    return ReadAll(reader, last);
}

}  // namespace kv::trn
