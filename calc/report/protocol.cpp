/*
 * Writes the calculation protocol as RTF, one section per public Print or Write call. Each call
 * builds a Section, which collects its lines in a buffer and hands them to the RunFile in a single
 * Flush: the file is created when the section asks for it or when nothing has been made yet, and
 * appended to otherwise. WriteHeader opens the RTF group and the font and colour tables that later
 * sections refer to by index (\f5, \cf1, \highlight5), and only WriteFooter closes that group, so
 * the other sections belong between those two calls. String-table texts pass through Text into the
 * file's code page and task strings through TaskText; the results sections share PrintField and
 * PrintResultsEnd, and the latter keeps resultsGapDone_ across calls.
 */
#include "calc/report/protocol.h"

#include "calc/report/report_text.h"
#include "calc/text_ids.h"
#include "common/richtext/rtf_escape.h"
#include "common/solvar_exit.h"
#include "platform/core/cp1250.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace calcreport {

namespace {

// Row starters: \par opens a paragraph, \plain resets the character format, \f5 is the Arial CE
// font of the header's table, and \fs18 is 9 pt (RTF counts half-points). The text then begins at
// the first tab stop.
const char* const kRow18 = "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab ";
const char* const kRow16 = "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab ";
// The "More" variants add a second tab, so a continuation line starts under the text after a label
// rather than under the label.
const char* const kRow16More = "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab\\tab ";
const char* const kRow14 = "\\par \\plain\\f5\\fs14\\ql\\ulnone \\tab ";
const char* const kRow14More = "\\par \\plain\\f5\\fs14\\ql\\ulnone \\tab\\tab ";
// Colour index 1 of the header's table is its first listed entry (kGrey[0] or kColour[0]), because
// index 0 is the automatic colour.
const char* const kHeading = "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\cf1\\b ";
const char* const kResultHeading = "\\par \\plain\\f5\\fs18\\b\\ql\\ulnone \\tab\\ul\\cf1 ";
// A 4.5 pt paragraph that spaces a heading from what follows and sets the text colour back to the
// automatic one.
const char* const kAfterHeading = "\\par \\plain\\f5\\fs9\\ql\\ulnone\\cf0";
// \highlight5 is the fifth listed colour (array index 4); the highlighted tabs draw a coloured
// band across the page.
const char* const kBandLine = "\\par \\plain\\f5\\fs10\\b\\ql\\ulnone \\tab\\highlight5\\tab\\tab\\highlight0 ";
// Tab stops in twips for the node-field tables: the label column, then one column per X node.
// kFieldTabs places the column headings and kFieldRowTabs the value rows.
const char* const kFieldTabs =
    "\\pard\\tx0\\tx300\\tx1000\\tx1800\\tx2600\\tx3400\\tx4200\\tx5000\\tx5800\\tx6600\\tx7400\\tx8200\\tx9000";
const char* const kFieldRowTabs =
    "\\pard\\tx0\\tx300\\tx800\\tx1600\\tx2400\\tx3200\\tx4000\\tx4800\\tx5600\\tx6400\\tx7200\\tx8000\\tx8800";

// The underline row above and below the data rows of a table.
std::string UnderlineRow(int tabs) {
    // A 2 pt paragraph whose tabs are underlined, so each tab draws a rule segment.
    // UnderlineRow(9), for example, rules nine tab widths after the first stop.
    std::string s = "\\par \\plain\\f5\\fs4\\ql\\ulnone \\tab \\ul ";
    for (int i = 0; i < tabs; ++i) s += "\\tab";
    return s + " ";
}

// Colour table entries in 0..255 per channel, written in array order after the automatic entry.
struct Rgb { int r, g, b; };
// The grey palette, chosen by options_.grey. Entry 3 is white and serves as \cf4 on highlighted
// bands; entry 4 is \highlight5.
constexpr Rgb kGrey[6] = {{80, 80, 80}, {100, 100, 100}, {150, 150, 150},
                          {255, 255, 255}, {120, 120, 120}, {128, 128, 128}};
// Same layout as kGrey, so each index means the same role in either palette.
constexpr Rgb kColour[6] = {{50, 82, 92}, {75, 123, 138}, {110, 160, 176},
                            {255, 255, 255}, {0, 128, 128}, {128, 128, 128}};

// The first `count` characters of a single-byte text.
std::string Left(const std::string& s, size_t count) { return s.size() > count ? s.substr(0, count) : s; }

// A text of the task's files (single-byte) as RTF body text: a backslash or
// a brace of a name must not open a control word or a group. Czech letters
// stay raw bytes, as the protocol has always carried them.
std::string TaskText(const std::string& bytes) {
    // The bytes are decoded from the code page first so that EscapeText sees characters, not
    // bytes.
    return kv::rtf::EscapeText(plat::FromCp1250(bytes), kv::rtf::NonAscii::RawCp1250);
}

}  // namespace

// The lines of one section, written to the protocol in one go when the
// section is done: the first section makes the file, the later ones go at
// its end; a fault ends the run through `failed`.
class ProtocolWriter::Section {
public:
    // Keeps a reference to the writer, so a Section must not outlive it; each public method builds
    // one on its stack.
    explicit Section(ProtocolWriter& w) : w_(w) {}
    // One line with its line end.
    Section& Line(const std::string& s) { buf_ += s; buf_ += "\r\n"; return *this; }
    // Text that the next item continues on the same line.
    Section& Put(const std::string& s) { buf_ += s; return *this; }
    void Flush(bool create = false) {
        // Moving out leaves buf_ in an unspecified state; the clear makes it empty before any
        // further Line or Put.
        const std::string bytes = std::move(buf_);
        buf_.clear();
        // A section that is not the header still creates the file when nothing has been made, so
        // the first Flush of a run always goes through Create.
        if (create || !w_.file_.Made()) w_.file_.Create(w_.path_, bytes);
        else w_.file_.Append(bytes);
    }
private:
    // Gives access to the writer's private path_ and file_.
    ProtocolWriter& w_;
    // Collects the whole section so that it reaches the file in one write or none.
    std::string buf_;
};

// The RunFile reports a failed write through `failed`; this writer does not check results itself.
ProtocolWriter::ProtocolWriter(std::string path, RunOptions options, TextById text,
                               SaturationPressure psat, WriteFailed failed)
    : path_(std::move(path)), options_(options), text_(std::move(text)), psat_(std::move(psat)),
      file_(RunFile::Kind::Protocol, std::move(failed)) {}

// An empty text_ function yields empty texts rather than a call on an empty std::function.
std::string ProtocolWriter::Text(int id) const { return ToFileCodePage(text_ ? text_(id) : std::string()); }

// Opens the RTF group with "{\rtf1"; its closing brace comes only from WriteFooter, so a protocol
// without a footer is an unclosed document.
void ProtocolWriter::WriteHeader() {
    Section s(*this);
    s.Line("{\\rtf1");
    s.Line("{\\fonttbl{\\f4\\froman\\fcharset238\\fprq2 Times New Roman CE;}"
           "{\\f5\\fswiss\\fcharset238\\fprq2 Arial CE;}}");
    std::string tabs = "\\pard";
    // Default tab stops every 300 twips from 0 to 8700, thirty in all.
    for (int x = 0; x <= 8700; x += 300) tabs += "\\tx" + std::to_string(x);
    s.Line(tabs);
    std::string colours = "{\\colortbl ;";
    // The leading ";" of the table is the automatic entry 0, so the six entries become indices
    // 1..6.
    for (const Rgb& c : options_.grey ? kGrey : kColour)
        colours += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" +
                   std::to_string(c.b) + ";";
    s.Line(colours + "}");
    // Passes true so the header always makes the file anew, even if an earlier section made one.
    s.Flush(true);
}

void ProtocolWriter::WriteFooter() {
    Section s(*this);
    s.Line("\\par").Line("\\par");
    // Its last text: the task panel tells a protocol ended in order by it.
    s.Line("\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab " + ToFileCodePage(kv::kProtocolFooter));
    s.Line("\\par \\plain\\f5\\fs18\\ql\\ulnone");
    // The last line ends in the "}" that closes the group opened by WriteHeader.
    s.Line("\\par").Line("\\par").Line("\\par }");
    s.Flush();
}

void ProtocolWriter::PrintNotFinished(const std::string& reason) {
    Section s(*this);
    s.Line("\\par").Line("\\par");
    // kHeading is a char pointer, and the std::string returned by Text makes the + a string
    // concatenation.
    s.Line(kHeading + Text(kv::calc::txt::kNotFinishedHeading));
    s.Line(kAfterHeading);
    // The paragraphs below are indented as a whole, so that a long message
    // wraps under its own start; the tab stops of the footer follow them.
    s.Line("\\pard\\li300\\tx300");
    const std::string row = "\\par \\plain\\f5\\fs18\\ql\\ulnone ";
    size_t from = 0;
    // Splits at CR LF: "A\r\nB" gives "A" (end 1, from 3) and then "B" (end 4, from 6 > 4). An
    // empty reason runs once with an empty line and ends.
    while (from <= reason.size()) {
        size_t end = reason.find("\r\n", from);
        if (end == std::string::npos) end = reason.size();
        const std::string line = reason.substr(from, end - from);
        // Empty pieces (an empty reason, a doubled or trailing CR LF) print no paragraph.
        if (!line.empty()) s.Line(row + kv::rtf::EscapeText(line, kv::rtf::NonAscii::RawCp1250));
        from = end + 2;
    }
    s.Line(row + Text(kv::calc::txt::kResultsIncomplete));
    s.Line("\\par");
    // Clears the indentation and restores the tab stops that the footer's rows use.
    s.Line("\\pard\\tx0\\tx300");
    s.Flush();
}

void ProtocolWriter::PrintTitleBlock(const TitleBlock& t) {
    Section s(*this);
    s.Line("\\pard\\tx0\\tx300\\tx600\\tx8700");
    s.Line(kBandLine);
    s.Line("\\par");
    const std::string big = "\\par \\plain\\f5\\fs28\\b\\ql\\ulnone \\tab\\tab\\cf1 ";
    s.Line(big + Text(65294));
    s.Line(big + Text(65295));
    s.Line("\\par \\plain\\f5\\fs10");
    s.Line(kBandLine);
    s.Line("\\par");
    s.Line("\\par \\plain\\f5\\fs20\\ql\\ulnone \\tab\\cf0 " + Text(65264));
    s.Line("\\par");
    s.Line("\\par \\plain\\f5\\fs18\\b\\ql\\ulnone \\tab " + Text(65265));
    s.Line("\\par").Line("\\par").Line("\\pard\\tx0\\tx300\\tx1600");
    // The task name is set in 11 pt bold after the label's tab; the other rows keep the 9 pt of
    // kRow18.
    s.Line(std::string(kRow18) + Text(65266) + " \\tab \\plain\\f5\\fs22\\b\\ql\\ulnone " + TaskText(t.name));
    s.Line(kRow18 + Text(65270) + " \\tab " + TaskText(t.variant));
    s.Line(kRow18 + Text(65267) + " \\tab " + TaskText(t.author));
    s.Line(kRow18 + Text(65268) + " \\tab " + TaskText(t.order));
    s.Line(kRow18 + Text(65269) + " \\tab " + TaskText(t.date));
    s.Line("\\par").Line("\\par").Line("\\pard\\tx0\\tx300\\tx600\\tx8700");
    // Coloured band: highlighted tabs with the white text colour \cf4, then highlight and colour
    // are reset within the same paragraph.
    s.Line("\\par \\plain\\f5\\fs22\\b\\ql\\ulnone \\tab\\highlight5\\cf4 \\tab " + Text(65271) +
           " \\tab\\highlight0\\cf0 ");
    s.Line("\\par\\cf0");
    s.Line("\\pard\\tx0\\tx300\\tx3300 ");
    s.Line(kHeading + Text(65272));
    // The temperatures are given to FormF with 5 and 1 as its further arguments and are followed
    // by a plain " C".
    s.Line("\\par \\plain\\f5\\fs18\\ql\\ulnone\\cf0 \\tab " + Text(65273) + " \\tab " +
           FormF(t.exteriorTemperature, 5, 1) + " C");
    s.Line(kRow18 + Text(65274) + " \\tab " + FormF(t.interiorTemperature, 5, 1) + " C");
    s.Line("\\par");
    s.Flush();
}

void ProtocolWriter::PrintTaskSize(const TaskSize& z) {
    Section s(*this);
    s.Line(kHeading + Text(65276));
    // TaskSize's int fields widen to long long so that all five rows share one pair type for
    // FormI.
    const std::pair<int, long long> rows[] = {{65275, z.axesX}, {65277, z.axesY}, {65278, z.axesZ},
                                              {65279, z.elements}, {65248, z.nodes}};
    bool first = true;
    for (const auto& [id, value] : rows) {
        // Only the first row begins with an explicit \cf0; the rest use kRow18.
        s.Line((first ? std::string("\\par \\plain\\f5\\fs18\\ql\\ulnone\\cf0 \\tab ") : std::string(kRow18)) +
               Text(id) + " \\tab " + FormI(value, 5));
        first = false;
    }
    s.Flush();
}

void ProtocolWriter::PrintAxisCoordinates(const std::vector<float>& coordinates, char letter) {
    Section s(*this);
    s.Line("\\par");
    s.Line("\\pard\\tx0\\tx300\\tx1100\\tx1900\\tx2700\\tx3500\\tx4300\\tx5100\\tx5900\\tx6700\\tx7500");
    s.Line(kHeading + Text(65249) + std::string(1, letter) + " (m) : ");
    s.Put("\\par \\plain\\f5\\fs18\\ql\\ulnone\\cf0 \\tab ");
    for (size_t i = 0; i < coordinates.size(); ++i) {
        // Each value ends with a tab, so the values fall on the tab stops set above.
        s.Put(FormF(coordinates[i], 7, 4) + "\\tab ");
        // After every tenth value the line ends and a new row starts: 23 values give rows of 10,
        // 10 and 3. With exactly 10 values, the last row opened here stays empty.
        if ((i + 1) % 10 == 0) s.Line("").Put(kRow18);
    }
    s.Line("");
    s.Flush();
}

void ProtocolWriter::PrintMaterials(const std::vector<MaterialRow>& materials) {
    Section s(*this);
    s.Line("\\par");
    s.Line("\\pard\\tx0\\tx300\\tx1000\\tx2400\\tx2750\\tx3800\\tx4600\\tx5400\\tx6400\\tx7200\\tx8200");
    s.Line(kHeading + Text(65250));
    s.Line("\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab\\ " + Text(65251) + " \\tab " + Text(65252) +
           " \\tab\\tab " + Text(65253) + " \\tab\\tab " + Text(65254) + " \\tab " + Text(65255));
    s.Line(UnderlineRow(9));
    s.Line("\\par \\plain\\f5\\fs2\\ql\\ulnone");
    s.Line("\\pard\\tx0\\tx300\\tx800\\tx2400\\tx3100\\tx3800\\tx4800\\tx5600\\tx6400\\tx7600\\tx8200");
    int number = 0;
    for (const MaterialRow& m : materials) {
        // Rows are numbered from 1 in the order given; the name is cut to its first 15 bytes
        // before escaping.
        std::string row = "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\ " + FormI(++number, 3) + " \\tab " +
                          TaskText(Left(m.name, 15));
        // Values of 5 and more are given to FormF with 1 instead of 3 as its last argument, so
        // large conductivities keep within the column.
        for (float l : m.lambda) row += " \\tab " + (l >= 5.0f ? FormF(l, 8, 1) : FormF(l, 8, 3));
        // The same switch for mu, at 10: 0 instead of 2 as FormF's last argument.
        for (float mu : m.mu) row += " \\tab " + (mu >= 10.0f ? FormF(mu, 7, 0) : FormF(mu, 7, 2));
        // Shows only whether the material has a heat source: "+" for any nonzero value, "-" for
        // zero.
        row += std::string(" \\tab ") + (m.heatSource != 0.0f ? "+" : "-");
        s.Line(row);
    }
    s.Line(UnderlineRow(9));
    s.Line("\\par \\plain\\f5\\fs6\\ql\\ulnone \\tab\\ ");
    s.Line("\\pard\\tx0\\tx300\\tx1300");
    s.Line(kRow14 + Text(65179) + " \\tab " + Text(65129));
    s.Line(kRow14More + Text(65130));
    s.Line("\\par\\f5\\fs10\\cf0");
    s.Flush();
}

// Opens the boundary table; PrintBoundaryCondition then adds one row per call and
// PrintBoundaryConditionsNote closes it, in that order.
void ProtocolWriter::PrintBoundaryConditionsHeader() {
    Section s(*this);
    s.Line("\\par");
    s.Line("\\pard\\tx0\\tx300\\tx1300\\tx2300\\tx3300\\tx4400\\tx5700\\tx6700");
    s.Line(kHeading + Text(65256));
    s.Line("\\par \\plain\\f5\\fs16\\b\\ql\\ulnone\\cf0 \\tab\\ " + Text(65257) + " \\tab " + Text(65258) +
           " \\tab " + Text(65259) + " \\tab " + Text(65260) + " \\tab " + Text(65261) + " \\tab " +
           Text(65262) + " \\tab " + Text(65263));
    s.Line(UnderlineRow(8));
    s.Flush();
}

void ProtocolWriter::PrintBoundaryCondition(const BoundaryRow& b) {
    Section s(*this);
    s.Line("\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\ " + FormI(b.patch, 4) + " \\tab " +
           FormI(b.firstNode, 5) + " \\tab " + FormI(b.secondNode, 5) + " \\tab " +
           FormF(b.temperature, 8, 2) + " \\tab " +
           (b.transfer > 0 ? FormF(1.0 / double(b.transfer), 10, 2) : std::string("  ????")) + " \\tab " +
           FormF(b.humidity, 6, 1) + " \\tab " + FormF(b.vapourCode, 10, 2));
    s.Flush();
}

void ProtocolWriter::PrintBoundaryConditionsNote() {
    Section s(*this);
    // Closes the rule begun by PrintBoundaryConditionsHeader, with the same eight tabs.
    s.Line(UnderlineRow(8) + " ");
    s.Line("\\par \\plain\\f5\\fs6\\ql\\ulnone \\tab\\ ");
    s.Line("\\pard\\tx0\\tx300\\tx1300");
    s.Line(kRow14 + Text(65179) + " \\tab " + Text(65131));
    s.Line(kRow14More + Text(65132));
    s.Line("\\par\\f5\\fs10\\cf0");
    s.Flush();
}

void ProtocolWriter::PrintMonthlyClimate(const MonthlyClimate& c) {
    Section s(*this);
    s.Line("\\par");
    s.Line(kHeading + Text(65140));
    s.Line("\\pard\\tx0\\tx300\\tx1000\\tx2200\\tx3000\\tx3800\\tx4800\\tx5600\\tx6400");
    std::string heads = "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone\\cf0 \\tab ";
    // Eight consecutive text ids give the eight column heads, with a tab before each but the
    // first.
    for (int id = 65141; id <= 65148; ++id) heads += (id == 65141 ? "" : " \\tab ") + Text(id);
    s.Line(heads);
    s.Line(UnderlineRow(9));
    // Where the air holds no vapour at all (a saturation pressure of 0, far
    // below freezing) its humidity is 0, as in the results per environment.
    auto humidity = [this](float t, float p) {
        // psat_ gives kPa, the same unit as the climate's pressures, so the ratio needs no
        // conversion: p = 1.17 at ps = 2.34 gives 50.
        const double ps = psat_(t);
        return ps != 0.0 ? 100.0 * p / ps : 0.0;
    };
    for (int m = 0; m < 12; ++m) {
        // The pressures are printed times 1000, so kPa becomes Pa: 1.17 kPa prints as 1170.0.
        s.Line(kRow18 + FormI(m + 1, 4) + " \\tab " + FormF(c.days[m], 8, 0) + " \\tab " +
               FormF(c.interiorT[m], 6, 1) + " \\tab " + FormF(humidity(c.interiorT[m], c.interiorP[m]), 5, 1) +
               " \\tab " + FormF(1000.0 * c.interiorP[m], 6, 1) + " \\tab " + FormF(c.exteriorT[m], 6, 1) +
               " \\tab " + FormF(humidity(c.exteriorT[m], c.exteriorP[m]), 5, 1) + " \\tab " +
               FormF(1000.0 * c.exteriorP[m], 6, 1));
    }
    s.Line(UnderlineRow(9));
    s.Line("\\par");
    s.Line("\\pard\\tx0\\tx300\\tx2500");
    // Only variants 0 and 1 add their two lines, each variant with its own pair of texts; any
    // other variant skips straight to the surcharge line.
    if (c.variant == 0 || c.variant == 1) {
        s.Line(kRow18 + Text(c.variant == 0 ? 65134 : 65104));
        s.Line(kRow18 + Text(c.variant == 0 ? 65135 : 65105));
        s.Line("\\par \\plain\\f5\\fs4\\ql\\ulnone");
    }
    s.Line(kRow18 + Text(65149) + FormF(c.humiditySurcharge, 5, 1) + " %");
    // "0" marks a computed start month, for which a fixed text stands instead of the month.
    if (c.startMonthText != "0")
        s.Line(kRow18 + Text(65133) + " " + c.startMonthText);
    else
        s.Line(kRow18 + Text(65150));
    s.Line("\\par \\plain\\f5\\fs6\\ql\\ulnone \\tab\\ ");
    s.Line("\\pard\\tx0\\tx300\\tx1300");
    s.Line(kRow14 + Text(65179) + " \\tab " + Text(65106));
    s.Line(kRow14More + Text(65107));
    s.Line(kRow14More + Text(65108));
    s.Line(kRow14More + Text(65109));
    s.Line("\\par\\f5\\fs10\\cf0");
    s.Line("\\par");
    s.Flush();
}

// Writes into the caller's section and does not flush, so the field reaches the file with the rest
// of that section.
void ProtocolWriter::PrintField(Section& s, int headingId, const NodeField& field) {
    s.Line(kResultHeading + Text(headingId));
    s.Line(kAfterHeading);
    s.Line(kFieldTabs);
    for (int k = 1; k <= field.nz; ++k) {
        // Blocks of up to ten X columns per Z plane: nx = 23 gives columns 1–10, 11–20 and 21–23.
        for (int first = 1; first <= field.nx; first += 10) {
            const int last = std::min(first + 9, field.nx);
            s.Line("\\par \\plain\\f5\\fs18\\b\\ql\\ulnone \\tab " + Text(65235) + FormI(k, 2) + ")");
            s.Line("\\par \\plain\\f5\\fs2\\ql\\ulnone \\tab ");
            s.Line(kFieldTabs);
            std::string heads = "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab\\tab ";
            for (int i = first; i <= last; ++i) heads += FormI(i, 4) + " \\tab ";
            s.Line(heads);
            s.Line("\\par \\plain\\f5\\fs2\\ql\\ulnone \\tab ");
            s.Line(kFieldRowTabs);
            s.Put(kRow16);
            // Rows run from the largest j down to 1, so the highest Y row comes first, as on a
            // drawing.
            for (int j = field.ny; j >= 1; --j) {
                std::string row = "\\b " + FormI(j, 2) + "\\plain\\f5\\fs18\\ql\\ulnone";
                for (int i = first; i <= last; ++i) {
                    row += " \\tab ";
                    // A node without a value still gets its tab, leaving its cell blank while the
                    // columns stay aligned.
                    if (const std::optional<float> v = field.value(i, j, k)) row += FormF(*v, 8, 2);
                }
                s.Line(row);
                // Each row ends by opening the next one; after the last row, this opened row is
                // followed only by the \par below.
                s.Put(kRow18);
            }
            s.Line("\\par");
        }
    }
}

void ProtocolWriter::PrintTemperatureResults(const NodeField& temperatures, const TemperatureResults& r,
                                             bool hasVapour) {
    Section s(*this);
    // Heading of the results.
    s.Line("\\par \\plain\\f5\\fs22\\b\\ql\\ulnone");
    s.Line("\\par");
    s.Line("\\pard\\tx0\\tx300\\tx600\\tx8700");
    s.Line("\\par \\plain\\f5\\fs22\\b\\ql\\ulnone \\tab\\highlight5\\cf4 \\tab " + Text(65232) +
           " \\tab\\highlight0\\cf0 ");
    s.Line("\\par");
    if (options_.fullPrint) {
        // The node field appears only in a full print.
        PrintField(s, 65233, temperatures);
    }

    // First environment table.
    s.Line("\\pard\\tx0\\tx300\\tx1300\\tx1900\\tx3100\\tx4100\\tx5100\\tx6650\\tx8200");
    s.Line(kResultHeading + Text(65236));
    s.Line(kAfterHeading);
    std::string heads = "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab ";
    const int heads1[] = {65237, 65238, 65243, 65239, 65240, 65241, 65242};
    for (int id : heads1) heads += (id == heads1[0] ? "" : " \\tab ") + Text(id);
    s.Line(heads);
    s.Line(UnderlineRow(7));
    int e = 0;
    for (const EnvironmentResult& env : r.environments) {
        ++e;
        std::string row = kRow18 + FormI(e, 4);
        row += " \\tab " + FormF(env.temperature, 5, 1);
        row += " \\tab " + (env.transfer > 0 ? FormF(1.0 / double(env.transfer), 10, 2) : std::string("   ???"));
        // A humidity of 0.01 % or less is shown as unknown rather than as a number.
        row += " \\tab " + (env.humidity <= 0.01f ? std::string(" ???") : FormF(env.humidity, 3, 0));
        row += " \\tab " + FormF(env.minSurfaceTemperature, 6, 2);
        row += " \\tab " + FormF(env.heatFlow, 12, 5);
        // Without a coupling value the cell shows dashes.
        row += " \\tab " + (env.coupling ? FormF(*env.coupling, 12, 5) : std::string("         ---"));
        s.Line(row);
    }
    s.Line(UnderlineRow(7));
    s.Line("\\par");
    s.Line(kRow16 + Text(65244));
    s.Line(kRow16 + std::string("T \\tab ") + Text(65245));
    s.Line(kRow16 + std::string("Rs \\tab ") + Text(65247));
    s.Line(kRow16 + std::string("R.H. \\tab ") + Text(65246));
    s.Line(kRow16 + std::string("Ts,min \\tab ") + Text(65216));
    s.Line(kRow16 + Text(65222) + " \\tab " + Text(65217));
    s.Line(kRow16More + Text(65218));
    s.Line(kRow16 + Text(65223) + " \\tab " + Text(65219));
    s.Line(kRow16More + Text(65220));
    s.Line(kRow16More + Text(65221));
    s.Line("\\par");
    s.Line("\\par");

    // Second table: temperature factors and condensation risk.
    s.Line("\\pard\\tx0\\tx300\\tx1300\\tx2100\\tx3200\\tx4300\\tx5100\\tx6200\\tx7000");
    s.Line(kResultHeading + Text(65224));
    s.Line(kAfterHeading);
    heads = "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab ";
    const int heads2[] = {65237, 65225, 65240, 65209, 65226, 65227, 65228};
    for (int id : heads2) heads += (id == heads2[0] ? "" : " \\tab ") + Text(id);
    s.Line(heads);
    s.Line(UnderlineRow(7));
    e = 0;
    for (const EnvironmentResult& env : r.environments) {
        ++e;
        const std::string factor =
            env.temperatureFactor > 0 ? FormF(env.temperatureFactor, 6, 3) : std::string("   ???");
        std::string row = kRow18 + FormI(e, 4);
        // Without a dew point, only the surface temperature and the factor are known, and the
        // other cells get placeholders.
        if (!env.dewPoint) {
            row += " \\tab     ??? \\tab " + FormF(env.minSurfaceTemperature, 7, 2) + " \\tab " + factor +
                   " \\tab ?? \\tab --- \\tab    ---";
        } else if (env.condenses) {
            // A condensing environment shows RH,max and T,min where they exist, or dashes.
            row += " \\tab " + FormF(*env.dewPoint, 6, 2) + " \\tab " + FormF(env.minSurfaceTemperature, 7, 2) +
                   " \\tab " + factor + " \\tab " + Text(65229) + " \\tab " +
                   (env.maxHumidity ? FormF(*env.maxHumidity, 6, 0) : std::string("   ---")) + " \\tab " +
                   (env.minTemperature ? FormF(*env.minTemperature, 6, 1) : std::string("   ---"));
        } else {
            row += " \\tab " + FormF(*env.dewPoint, 6, 2) + " \\tab " + FormF(env.minSurfaceTemperature, 7, 2) +
                   " \\tab " + factor + " \\tab " + Text(65230) + " \\tab    --- \\tab    ---";
        }
        s.Line(row);
    }
    s.Line(UnderlineRow(7));
    s.Line("\\par");
    s.Line(kRow16 + Text(65244));
    s.Line(kRow16 + std::string("Tw \\tab ") + Text(65231));
    s.Line(kRow16 + std::string("Ts,min \\tab ") + Text(65216));
    s.Line(kRow16 + std::string("f,Rsi \\tab ") + Text(65210));
    s.Line(kRow16More + Text(65211));
    s.Line(kRow16More + Text(65212) + FormF(r.interiorTemperature, 5, 1) + Text(65213) +
           FormF(r.exteriorTemperature, 5, 1) + Text(65214));
    s.Line(kRow16More + Text(65215));
    s.Line(kRow16More + Text(65184));
    s.Line(kRow16More + Text(65185) + FormF(r.exteriorTemperature, 5, 1) + " C]");
    s.Line(kRow16 + Text(65226) + " \\tab " + Text(65200));
    s.Line(kRow16 + std::string("RH,max \\tab ") + Text(65201));
    s.Line(kRow16More + Text(65202));
    s.Line(kRow16 + std::string("T,min \\tab ") + Text(65203));
    s.Line(kRow16More + Text(65204));
    s.Line("\\par");
    s.Line(kRow16 + Text(65205) + " \\tab " + Text(65206));
    s.Line(kRow16More + Text(65207));
    s.Line(kRow16More + Text(65208));
    s.Line("\\par");

    // Error estimate from the balance of all heat flows.
    if (r.showErrorEstimate) {
        s.Line("\\par");
        s.Line(kResultHeading + Text(65186));
        s.Line(kAfterHeading);
        s.Line("\\pard\\tx0\\tx300\\tx3000");
        s.Line(kRow18 + Text(65187) + " \\tab " + FormF(r.sumHeatFlow, 10, 4) + " W");
        s.Line(kRow18 + Text(65188) + " \\tab " + FormF(r.sumAbsHeatFlow, 10, 4) + " W");
        // A zero Σ|Q| skips the ratio instead of dividing by it.
        if (r.sumAbsHeatFlow > 0) {
            const double ratio = r.sumHeatFlow / r.sumAbsHeatFlow;
            s.Line(kRow18 + Text(65189) + " \\tab " + FormF(ratio, 10, 4));
            // The ratio chooses between two texts at 0.001: ΣQ = 0.02 W over Σ|Q| = 40 W gives
            // 0.0005, which takes the first text.
            s.Line(kRow18 + Text(std::fabs(ratio) < 0.001 ? 65190 : 65191));
        }
    }
    // Finishes the same section, so the gap or the saturation field belongs to the temperature
    // results.
    PrintResultsEnd(s, 1, hasVapour, temperatures);
    s.Flush();
}

void ProtocolWriter::PrintVapourResults(const NodeField& pressures, const VapourResults& r) {
    Section s(*this);
    if (options_.fullPrint) {
        PrintField(s, 65234, pressures);
    }
    s.Line("\\pard\\tx0\\tx300\\tx3800\\tx5100\\tx6200");
    s.Line(kResultHeading + Text(65156));
    s.Line(kAfterHeading);
    s.Line(kRow18 + Text(65157) + " \\tab " + FormE(std::fabs(double(r.vapourIn)), 10) + " kg/s.");
    s.Line(kRow18 + Text(65158) + " \\tab " + FormE(std::fabs(double(r.vapourOut)), 10) + " kg/s.");
    const double net = double(r.vapourIn) - double(r.vapourOut);
    // Without condensation a third text is used, whatever the sign of the net flow.
    const int label = !r.hasCondensation ? 65161 : (net > 0 ? 65159 : 65160);
    // The net flow is printed as an absolute value; its sign only chooses the label.
    s.Line("\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\ul " + Text(label) + " \\tab " + FormE(std::fabs(net), 10) +
           " kg/s.");
    s.Line("\\par");
    s.Line("\\pard\\tx0\\tx300\\tx1300");
    s.Line(kRow16 + Text(65179) + " \\tab " + Text(65162));
    s.Line(kRow16More + Text(65163));
    s.Line(kRow16More + Text(65164));
    s.Line(kRow16More + Text(65165));
    s.Line("\\par");
    s.Line("\\par");
    // In mode 2 PrintResultsEnd never reads the field, so an empty one is passed.
    PrintResultsEnd(s, 2, true, NodeField{});
    s.Flush();
}

void ProtocolWriter::PrintResultsEnd(Section& s, int mode, bool hasVapour, const NodeField& temperatures) {
    // Without a vapour run each results section ends with one empty paragraph.
    if (!options_.vapourKind) {
        s.Line("\\par");
    } else if (!options_.fullPrint) {
        // A vapour run without full print adds the two-paragraph gap once per writer, after the
        // first results section only.
        if (!resultsGapDone_) {
            s.Line("\\par").Line("\\par");
            resultsGapDone_ = true;
        }
    } else if (mode == 1 && hasVapour) {
        s.Line("\\par").Line("\\par").Line("\\par");
        // The copy keeps nx, ny and nz; its value function is replaced by one that reads the
        // temperatures by reference, which is safe only while PrintField runs below.
        NodeField saturated = temperatures;
        saturated.value = [this, &temperatures](int i, int j, int k) -> std::optional<float> {
            const std::optional<float> t = temperatures.value(i, j, k);
            // A node without a temperature stays blank in this field too.
            if (!t) return std::nullopt;
            return psat_(*t);
        };
        PrintField(s, 65192, saturated);
    }
}

void ProtocolWriter::PrintNoCondensation() {
    Section s(*this);
    s.Line(kResultHeading + Text(65138));
    s.Line(kAfterHeading);
    s.Line(kRow18 + Text(65139));
    s.Line("\\par");
    s.Flush();
}

float ProtocolWriter::PrintAnnualBalance(const AnnualBalance& b) {
    Section s(*this);
    s.Line(kResultHeading + Text(65138));
    s.Line(kAfterHeading);
    s.Line("\\pard\\tx0\\tx300\\tx1500\\tx2000\\tx4500\\tx5000\\tx6600");
    s.Line("\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab\\tab " + Text(65151) + " \\tab " + Text(65120));
    s.Line("\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab " + Text(65121) + " \\tab\\tab " + Text(65122) +
           " \\tab\\tab " + Text(65123));
    s.Line(UnderlineRow(5) + " ");
    float annual = 0;
    // When the start month was computed, rows are shown from the first balance month even without
    // condensate, until the first month at or below 1e-5 kg, which is still shown.
    bool shown = b.startMonthText == "0";
    for (int i = 0; i < 12; ++i) {
        // Balance month i maps to a calendar month: a start of 10 gives 10, 11, 12, 1, … 9.
        int calendar = b.startMonth + i;
        if (calendar > 12) calendar -= 12;
        std::string row = kRow18 + FormI(calendar, 3);
        const float ma = b.accumulated[size_t(i)];
        if (double(ma) > 1e-5 || shown) {
            row += " \\tab\\tab " + FormE(b.rate[size_t(i)], 11) + " \\tab\\tab " + FormF(ma, 9, 4);
            if (double(ma) > 1e-5) {
                // annual becomes the largest accumulation above 1e-5 kg, or stays 0 if there is
                // none.
                if (ma > annual) annual = ma;
            } else {
                shown = false;
            }
        } else {
            // Months that are not shown get dashes in both value columns.
            row += std::string(" \\tab\\tab ") + "        ---    " + " \\tab\\tab " + "       ---  ";
        }
        s.Line(row);
    }
    s.Line(UnderlineRow(5) + " ");
    s.Line("\\par");
    // The closing text depends only on the twelfth balance month, whether any condensate is left
    // at the year's end.
    s.Line(kRow18 + Text(double(b.accumulated[11]) <= 1e-5 ? 65125 : 65124));
    s.Line("\\par");
    s.Line("\\pard\\tx0\\tx300\\tx1300");
    s.Line(kRow16 + Text(65179) + " \\tab " + Text(65128));
    s.Line("\\par");
    s.Flush();
    return annual;
}

}  // namespace calcreport
