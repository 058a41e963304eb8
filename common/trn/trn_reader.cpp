#include "common/trn/trn_reader.h"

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
    return at + 1 < s.size() && s[at] == ',' && IsDigit(s[at + 1]);
}

// Length of the real number at s[from..]: sign, digits with an optional point
// (a leading zero may be missing), optional exponent. 0 when there is none.
size_t ScanReal(const std::string& s, size_t from) {
    size_t p = from;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    size_t digits = 0;
    while (p < s.size() && IsDigit(s[p])) { ++p; ++digits; }
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && IsDigit(s[p])) { ++p; ++digits; }
    }
    if (digits == 0) return 0;
    if (p < s.size() && (s[p] == 'E' || s[p] == 'e')) {
        size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        size_t expDigits = 0;
        while (q < s.size() && IsDigit(s[q])) { ++q; ++expDigits; }
        if (expDigits > 0) p = q;
    }
    return p - from;
}

// Converts a scanned real; false when it does not fit a float.
bool ToFloat(const std::string& s, size_t from, size_t len, float& value) {
    const char* b = s.data() + from;
    const char* e = b + len;
    bool negative = false;
    if (b < e && (*b == '+' || *b == '-')) {
        negative = *b == '-';
        ++b;
    }
    float v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

// Length of a whole number at s[from..]: optional sign, digits.
size_t ScanWhole(const std::string& s, size_t from) {
    size_t p = from;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    size_t digits = 0;
    while (p < s.size() && IsDigit(s[p])) { ++p; ++digits; }
    return digits == 0 ? 0 : p - from;
}

bool ToInt32(const std::string& s, size_t from, size_t len, int32_t& value) {
    const char* b = s.data() + from;
    const char* e = b + len;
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
    double r = std::nearbyint(static_cast<double>(real));  // ties to even
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return false;
    value = static_cast<int32_t>(r);
    return true;
}

bool IsFormat2008(float year, FormatYearRule rule) {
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
    case TrnErrorKind::DecimalComma: return "číslo s desetinnou čárkou (čísla se zapisují s desetinnou tečkou)";
    case TrnErrorKind::NoMaterial: return "úloha nemá žádný materiál";
    case TrnErrorKind::AxisStepNotPositive: return "krok osy sítě musí být větší než 0";
    case TrnErrorKind::BelowAbsoluteZero: return "teplota nižší než -273,15 °C";
    case TrnErrorKind::HumidityOutOfRange: return "relativní vlhkost mimo rozsah 0 až 100 %";
    }
    return {};
}

std::string TrnErrorText(const TrnError& error) {
    if (error.kind == TrnErrorKind::None) return {};
    if (error.kind == TrnErrorKind::CannotOpen) return TrnFaultText(error.kind);
    return "řádek " + std::to_string(error.line) + ": " + TrnFaultText(error.kind);
}

LineNumber ParseLineReal(const std::string& line, float& value) {
    size_t p = 0;
    while (p < line.size() && IsBlank(line[p])) ++p;
    const size_t len = ScanReal(line, p);
    const size_t q = p + len;
    if (len > 0 && IsDecimalComma(line, q)) return LineNumber::DecimalComma;
    if (len == 0 || (q < line.size() && !IsBlank(line[q]))) return LineNumber::NoNumber;
    float v = 0;
    if (!ToFloat(line, p, len, v)) return LineNumber::NoNumber;
    value = v;
    return LineNumber::Ok;
}

LineNumber ParseLineWhole(const std::string& line, int32_t& value) {
    size_t p = 0;
    while (p < line.size() && IsBlank(line[p])) ++p;
    const size_t len = ScanWhole(line, p);
    const size_t q = p + len;
    if (len > 0 && IsDecimalComma(line, q)) return LineNumber::DecimalComma;
    if (len == 0 || (q < line.size() && !IsBlank(line[q]))) return LineNumber::NoNumber;
    int32_t v = 0;
    if (!ToInt32(line, p, len, v)) return LineNumber::NoNumber;
    value = v;
    return LineNumber::Ok;
}

TrnReadRules RulesFor(TrnCaller caller) {
    TrnReadRules r;
    // The model limits and the zone test are the same for every caller; the
    // switch sets only what the programs read differently.
    r.maxMaterials = kTrnMaxMaterials;
    r.maxNodes = kTrnMaxNodes;
    r.maxElements = kTrnMaxElements;
    r.zonesWithinGrid = true;
    switch (caller) {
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
        r.splitAtCommas = true;
        r.countsFromReals = true;
        r.formatYear = FormatYearRule::Rounded;
        r.markerOverflow = PatchOverflow::ReuseLastSlot;
        r.maxAxisLines = 100;
        r.maxCountedPatches = kTrnMaxPatches;
        r.countsMustMatchAxes = true;
        break;
    }
    r.emptyMarkerListIsError = true;
    return r;
}

int32_t TrnNodeNumber(int32_t nx, int32_t ny, int32_t i, int32_t j, int32_t k) {
    if (nx < ny) return i + nx * (j - 1) + nx * ny * (k - 1);
    return j + ny * (i - 1) + nx * ny * (k - 1);
}

int32_t TrnElementNumber(int32_t nx, int32_t ny, int32_t i, int32_t j, int32_t k) {
    const int32_t ux = nx - 1, uy = ny - 1;
    if (nx < ny) return i + ux * (j - 1) + ux * uy * (k - 1);
    return j + uy * (i - 1) + ux * uy * (k - 1);
}

// ------------------------------------------------------------------ reader

TrnReader::TrnReader(TrnCaller caller) : rules_(RulesFor(caller)) {}
TrnReader::TrnReader(const TrnReadRules& rules) : rules_(rules) {}

bool TrnReader::Open(const std::filesystem::path& path) {
    bytes_.clear();
    pos_ = 0;
    line_ = 0;
    pendingFields_.clear();
    pendingIndex_ = 0;
    error_ = {};
    // Only a regular file can be read; a folder or a failing disk is a file
    // that cannot be opened, never an exception.
    if (plat::ReadWholeFile(path.string(), bytes_) != plat::FileErrorKind::None) {
        bytes_.clear();
        return Fail(TrnErrorKind::CannotOpen, 0);
    }
    return true;
}

void TrnReader::OpenBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
    line_ = 0;
    pendingFields_.clear();
    pendingIndex_ = 0;
    error_ = {};
}

bool TrnReader::Fail(TrnErrorKind kind, int line) {
    if (!error_) error_ = TrnError{kind, line};
    return false;
}

bool TrnReader::AtEnd() const {
    return pendingIndex_ >= pendingFields_.size() && pos_ >= bytes_.size();
}

int TrnReader::LinesRead() const { return line_; }

const TrnError& TrnReader::Error() const { return error_; }

// Lines end with CR LF; a lone CR or a lone LF ends a line as well, and the
// last line may lack its line end.
bool TrnReader::NextLine(std::string& text, int& line) {
    if (pos_ >= bytes_.size()) return false;
    size_t end = bytes_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) end = bytes_.size();
    text.assign(bytes_, pos_, end - pos_);
    pos_ = end;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (end < bytes_.size() && bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n')
        ++pos_;
    else if (end < bytes_.size() && bytes_[end] == '\n')
        ++pos_;
    line = ++line_;
    return true;
}

bool TrnReader::NextText(Field& field) {
    if (error_) return false;
    if (rules_.splitAtCommas) {
        if (pendingIndex_ >= pendingFields_.size()) {
            std::string text;
            int line = 0;
            if (!NextLine(text, line)) return Fail(TrnErrorKind::UnexpectedEnd, line_ + 1);
            pendingFields_.clear();
            pendingIndex_ = 0;
            size_t start = 0;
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
        field.line = line_;
        lastLine_ = line_;
        return true;
    }
    if (!NextLine(field.text, field.line)) return Fail(TrnErrorKind::UnexpectedEnd, line_ + 1);
    lastLine_ = field.line;
    return true;
}

bool TrnReader::NextWholeLine(Field& field) {
    if (error_) return false;
    if (pendingIndex_ < pendingFields_.size()) {
        // The rest of a line already split at commas, put back together.
        std::string text;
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
    if (!NextLine(field.text, field.line)) return Fail(TrnErrorKind::UnexpectedEnd, line_ + 1);
    lastLine_ = field.line;
    return true;
}

bool TrnReader::ReadReal(float& value) {
    if (error_) return false;
    Field f;
    if (rules_.numberFromLineStart) {
        if (!NextWholeLine(f)) return false;
        return LineNumberRead(ParseLineReal(f.text, value), f.line);
    }
    if (!NextText(f)) return false;
    size_t p = 0;
    while (p < f.text.size() && IsBlank(f.text[p])) ++p;
    size_t len = ScanReal(f.text, p);
    size_t q = p + len;
    while (q < f.text.size() && IsBlank(f.text[q])) ++q;
    if (len == 0 || q != f.text.size() || !ToFloat(f.text, p, len, value))
        return Fail(TrnErrorKind::BadNumber, f.line);
    return true;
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
    if (rules_.checkValues && t < kAbsoluteZeroCelsius) return Fail(TrnErrorKind::BelowAbsoluteZero, lastLine_);
    return true;
}

bool TrnReader::ReadCount(int32_t& value) {
    if (error_) return false;
    if (rules_.countsFromReals) {
        float real = 0;
        if (!ReadReal(real)) return false;
        if (!RoundedToInt32(real, value)) return Fail(TrnErrorKind::BadNumber, lastLine_);
        return true;
    }
    Field f;
    if (rules_.numberFromLineStart) {
        if (!NextWholeLine(f)) return false;
        return LineNumberRead(ParseLineWhole(f.text, value), f.line);
    }
    if (!NextText(f)) return false;
    size_t p = 0;
    while (p < f.text.size() && IsBlank(f.text[p])) ++p;
    size_t len = ScanWhole(f.text, p);
    size_t q = p + len;
    while (q < f.text.size() && IsBlank(f.text[q])) ++q;
    if (len == 0 || q != f.text.size() || !ToInt32(f.text, p, len, value))
        return Fail(TrnErrorKind::BadNumber, f.line);
    return true;
}

bool TrnReader::ReadHeader(TrnHeader& h) {
    if (error_) return false;
    Field f;
    std::string* texts[] = {&h.name, &h.author, &h.date, &h.order, &h.variant};
    for (std::string* t : texts) {
        if (!NextWholeLine(f)) return false;
        *t = f.text;
    }
    if (!ReadReal(h.te) || !CheckTemperature(h.te) || !ReadReal(h.ti) || !CheckTemperature(h.ti) ||
        !ReadReal(h.formatYear))
        return false;
    h.format2008 = IsFormat2008(h.formatYear, rules_.formatYear);

    int lines[8] = {};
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
    const int64_t nodes = int64_t(h.nx) * h.ny * h.nz;
    const int64_t elements = (h.nx > 0 && h.ny > 0 && h.nz > 0)
                                 ? int64_t(h.nx - 1) * (h.ny - 1) * (h.nz - 1)
                                 : 0;
    if (rules_.maxNodes > 0) {
        if (h.nodeCount > rules_.maxNodes) return Fail(TrnErrorKind::TooLarge, lineNN);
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
    return true;
}

bool TrnReader::ReadMaterials(const TrnHeader& header, std::vector<TrnMaterial>& materials) {
    materials.clear();
    if (error_) return false;
    for (int32_t m = 0; m < header.materialCount; ++m) {
        TrnMaterial mat;
        if (header.format2008) {
            if (!ReadReal(mat.lambdaX) || !ReadReal(mat.lambdaY) || !ReadReal(mat.lambdaZ) ||
                !ReadReal(mat.muX) || !ReadReal(mat.muY) || !ReadReal(mat.muZ) ||
                !ReadReal(mat.heatSource))
                return false;
        } else {
            if (!ReadReal(mat.lambdaX) || !ReadReal(mat.muX)) return false;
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
    for (int32_t n = 1; n <= lines; ++n) {
        if (n > 1) {
            if (positionInRun >= runLength) {
                TrnAxisRun run;
                if (!ReadReal(run.step)) return false;
                if (rules_.checkValues && !(run.step > 0.0f))
                    return Fail(TrnErrorKind::AxisStepNotPositive, lastLine_);
                if (!ReadCount(run.repeat)) return false;
                if (run.repeat < 0) return Fail(TrnErrorKind::BadCount, lastLine_);
                covered += run.repeat;
                if (covered > int64_t(lines) - 1) return Fail(TrnErrorKind::AxisOverrun, lastLine_);
                axis.runs.push_back(run);
                step = run.step;
                runLength = run.repeat;
                positionInRun = 0;
            }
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
    const int64_t ux = header.nx - 1, uy = header.ny - 1;
    const int64_t rowStride = std::min(header.nx, header.ny) - 1;
    const int64_t layerStride = ux * uy;
    for (int32_t m = 0; m < header.materialCount; ++m) {
        TrnZone zone;
        int32_t blocks = 0;
        if (!ReadCount(blocks)) return false;
        // A count of 0 or less holds no block.
        for (int32_t b = 0; b < blocks; ++b) {
            TrnZoneBlock block;
            if (!ReadCount(block.first) || !ReadCount(block.last) || !ReadCount(block.rows) ||
                !ReadCount(block.layers))
                return false;
            if (rules_.zonesWithinGrid && block.rows > 0 && block.layers > 0 &&
                block.last >= block.first) {
                const int64_t highest = int64_t(block.last) + (block.rows - 1) * rowStride +
                                        (block.layers - 1) * layerStride;
                if (block.first < 1 || highest > header.elementCount)
                    return Fail(TrnErrorKind::ZoneOutsideGrid, lastLine_);
            }
            zone.blocks.push_back(block);
        }
        zones.push_back(std::move(zone));
    }
    return true;
}

bool TrnReader::ReadPatches(TrnPatchList& list) {
    list = TrnPatchList{};
    if (error_) return false;
    if (!ReadCount(list.firstValue)) return false;

    auto humidity = [this](float rh) {
        if (rules_.checkValues && !(rh >= 0.0f && rh <= 100.0f))
            return Fail(TrnErrorKind::HumidityOutOfRange, lastLine_);
        return true;
    };
    auto readPatch = [&](TrnPatch& p) {
        return ReadCount(p.i1) && ReadCount(p.i2) && ReadCount(p.j1) && ReadCount(p.j2) &&
               ReadCount(p.k1) && ReadCount(p.k2) && ReadReal(p.t) && CheckTemperature(p.t) &&
               ReadReal(p.h) && ReadReal(p.rh) && humidity(p.rh) && ReadReal(p.hp);
    };

    if (list.firstValue < 0) {
        list.form = TrnPatchForm::Marker;
        Field f;
        if (AtEnd()) {
            if (rules_.emptyMarkerListIsError) return Fail(TrnErrorKind::EmptyPatchList, line_ + 1);
            list.fileEndsAfterList = true;
            return true;
        }
        if (!NextText(f)) return false;  // the first patch's sequence number
        if (f.text == kTrnEndMarker) {
            if (rules_.emptyMarkerListIsError) return Fail(TrnErrorKind::EmptyPatchList, f.line);
            list.endedByMarker = true;
            list.fileEndsAfterList = AtEnd();
            return true;
        }
        for (;;) {
            TrnPatch p;
            if (!readPatch(p)) return false;
            ++list.patchesInFile;
            if (rules_.markerOverflow == PatchOverflow::ReuseLastSlot &&
                list.patches.size() >= size_t(kTrnMaxPatches))
                list.patches.back() = p;
            else
                list.patches.push_back(p);
            if (AtEnd()) {
                list.fileEndsAfterList = true;
                return true;
            }
            if (!NextText(f)) return false;
            if (f.text == kTrnEndMarker) {  // exact: a trailing blank is no marker
                list.endedByMarker = true;
                list.fileEndsAfterList = AtEnd();
                return true;
            }
        }
    }

    list.form = TrnPatchForm::Counted;
    if (rules_.maxCountedPatches > 0 && list.firstValue > rules_.maxCountedPatches)
        return Fail(TrnErrorKind::TooLarge, lastLine_);
    for (int32_t n = 0; n < list.firstValue; ++n) {
        int32_t sequence = 0;
        TrnPatch p;
        if (!ReadCount(sequence) || !readPatch(p)) return false;
        ++list.patchesInFile;
        list.patches.push_back(p);
    }
    if (rules_.lineAfterCountedList && !AtEnd()) {
        Field f;
        if (!NextWholeLine(f)) return false;
    }
    list.fileEndsAfterList = AtEnd();
    return true;
}

bool TrnReader::ReadRegionRows(int32_t count, std::vector<TrnRegionRow>& rows) {
    rows.clear();
    if (error_) return false;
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
    const int upTo = static_cast<int>(last);
    bool ok = reader.ReadHeader(c.header);
    if (ok && upTo >= int(TrnSection::Materials)) ok = reader.ReadMaterials(c.header, c.materials);
    if (ok && upTo >= int(TrnSection::Axes))
        ok = reader.ReadAxes(c.header, c.axisX, c.axisY, c.axisZ);
    if (ok && upTo >= int(TrnSection::Zones)) ok = reader.ReadZones(c.header, c.zones);
    if (ok && upTo >= int(TrnSection::Patches)) ok = reader.ReadPatches(c.patchList);
    if (ok && upTo >= int(TrnSection::RegionRows))
        ok = reader.ReadRegionRows(c.header.materialCount, c.regionRows);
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
    if (!reader.Open(path)) {
        TrnReadResult r;
        r.error = reader.Error();
        return r;
    }
    return ReadAll(reader, last);
}

TrnReadResult ReadTrnBytes(std::string bytes, const TrnReadRules& rules, TrnSection last) {
    TrnReader reader(rules);
    reader.OpenBytes(std::move(bytes));
    return ReadAll(reader, last);
}

}  // namespace kv::trn
