#include "main/input/trn_writer.h"

#include <cmath>
#include <utility>

#include "common/numbers.h"
#include "common/trn/trn_reader.h"
#include "main/task/axes.h"
#include "main/task/convert.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/core/work_file.h"
#include "platform/qt/strings.h"

namespace kv {

namespace {

constexpr int32_t kMaxUnknowns = 65000;
constexpr int kMaxRows = 100;

// The solver input being built: one value per line, CR LF.
class TrnLines {
public:
    void Text(std::string bytes, size_t width) {
        for (char& c : bytes)
            if (c == '\0') c = ' ';  // a never-filled field holds zero bytes
        bytes.resize(width, ' ');
        Line(bytes);
    }
    void Whole(int64_t v) { Line(plat::StrForm(static_cast<double>(v))); }
    void Real(float v) { Line(plat::StrSingle(v)); }
    void Line(const std::string& s) {
        out_ += s;
        out_ += "\r\n";
    }
    const std::string& Bytes() const { return out_; }

private:
    std::string out_;
};

std::string Number(int64_t v) { return plat::StrForm(static_cast<double>(v)); }

trn::IndexBox IndexBoxOf(float x1, float x2, float y1, float y2, float z1, float z2) {
    return trn::IndexBox{AxisIndexX(x1), AxisIndexX(x2), AxisIndexY(y1),
                         AxisIndexY(y2), AxisIndexZ(z1), AxisIndexZ(z2)};
}

// The question's text for a value that is not a finite number.
std::string NonFiniteText(const NonFiniteField& f) {
    return TrnText(kTrnTextNotFinite) + TrnText(f.nameId) + TrnText(kTrnTextNotFinite + 1) +
           Number(EditorRowNumber(f.page, f.row)) +
           TrnText(f.conditions ? kTrnTextOnConditionsPage : kTrnTextOnRegionsPage) + Number(f.page) +
           TrnText(kTrnTextNotFinite + 2) + plat::SingleText(f.value) + ").";
}

// One run of GenerateTrn: the checks in their order, each failure removing
// the solver input.
class TrnRun {
public:
    TrnRun(const std::string& stem, const RecDT1& header, TrnGenerationUi& ui,
           TrnWriterState& state, bool keepCurrentGrid)
        : stem_(stem), header_(header), ui_(ui), state_(state),
          trnPath_(TaskFile(stem, "TRN")), dt3Path_(TaskFile(stem, "DT3")),
          dt4Path_(TaskFile(stem, "DT4")), keepCurrentGrid_(keepCurrentGrid) {}

    TrnGenerationResult Run();

private:
    TrnGenerationResult Warning(int first, int second) {
        Discard();
        ui_.ShowWarning(TrnText(first), TrnText(second));
        return {0, TrnOutcome::NotWritten, first};
    }
    // `text` is the question without its last line.
    TrnGenerationResult Question(int firstId, const std::string& text) {
        Discard();
        const std::string last = TrnText(kTrnTextEndAnyway);
        const bool yes = ui_.AskEndAnyway(text.empty() ? last : text + "\n" + last);
        if (yes) return {0, TrnOutcome::EndedWithoutFile, firstId};
        return {-1, TrnOutcome::KeepOpen, firstId};
    }
    // A row named as its editor labels it (numbered on through the pages).
    TrnGenerationResult RowQuestion(int id, int row, int page) {
        return Question(id, TrnText(id) + Number(EditorRowNumber(page, row)) + TrnText(kTrnTextOnPage) +
                                Number(page) + ".");
    }
    // No solver input of earlier data may stay to be calculated: it is
    // removed, and where even that fails (a folder that may not be changed)
    // the program's own file is at least emptied in place, as nothing can
    // replace it there; a link, a pipe or another user's file that may not
    // be removed is left as it is, never written through. Only the file the
    // name stood for is touched, never another spelling that the name would
    // resolve to once it is gone.
    void Discard() {
        writer_.Abort();
        const auto stale = plat::ResolveNoCase(trnPath_);
        if (!stale || plat::RemoveNoCase(*stale) == plat::FileErrorKind::None) return;
        if (plat::ResolveNoCase(*stale) == stale) plat::EmptyOwnFile(*stale);
    }
    void Caption(int id) { ui_.ShowProgress(TrnText(id)); }
    void ShowConvertMessage(const ConvertMessage& m) {
        if (m.empty()) return;
        std::string text;
        for (size_t i = 0; i < m.textIds.size(); ++i) {
            if (i > 0) text += "\n";
            text += TrnText(m.textIds[i]);
        }
        ui_.ShowMessage(text, TrnText(kTrnTextTitle), m.critical);
    }

    const std::string stem_;
    const RecDT1& header_;
    TrnGenerationUi& ui_;
    TrnWriterState& state_;
    const std::string trnPath_, dt3Path_, dt4Path_;
    const bool keepCurrentGrid_;
    plat::SafeFileWriter writer_;
    TrnLines out_;
};

// The unknowns of the grid stem.TRN holds now, 0 when it has none that can
// be read.
int32_t CurrentGridUnknowns(const std::string& trnPath) {
    const trn::TrnReadResult read = trn::ReadTrnFile(trnPath, trn::TrnCaller::Panel, trn::TrnSection::Header);
    return read.ok() && read.content.header.unknownCount > 0 ? read.content.header.unknownCount : 0;
}

TrnGenerationResult TrnRun::Run() {
    // What stands under a record file's name and is no file (another user's
    // named pipe in a folder open to everyone) is named, rather than called
    // data that cannot be opened; nothing is read from it. The axes are read
    // only to convert a file of an older layout.
    std::vector<std::string> read{dt3Path_, dt4Path_};
    if (RecogniseDt3(FileLength(dt3Path_)) != OldLayout::None ||
        RecogniseDt4(FileLength(dt4Path_)) != OldLayout::None)
        read.push_back(TaskFile(stem_, "DT2"));
    if (ui_.ReportNotARegularFile(read)) {
        Discard();
        return {0, TrnOutcome::NotWritten, kTrnTextCannotWork};
    }

    // The grid to keep is read before the old file can go.
    NetKeep keep;
    if (keepCurrentGrid_) keep.currentUnknowns = CurrentGridUnknowns(trnPath_);

    // The file is prepared before anything else, so that a solver input that
    // cannot be written is known at once; an old one is then removed, since
    // it would describe data that are no longer those of the task.
    if (writer_.Open(trnPath_) != plat::FileErrorKind::None)
        return Warning(kTrnTextCannotCreate, kTrnTextNoCalculation);
    Caption(kTrnTextProgressHeader);

    // Section 1: the texts in the file's order (the record keeps order
    // before author).
    out_.Text(header_.buf.RawText(0, 50), 50);    // task name
    out_.Text(header_.buf.RawText(100, 50), 50);  // author
    out_.Text(header_.buf.RawText(150, 10), 10);  // date
    out_.Text(header_.buf.RawText(50, 50), 50);   // order
    out_.Text(header_.buf.RawText(160, 50), 50);  // variant

    // Older layouts are converted before anything is read from the files, so
    // te and ti come from the converted conditions.
    const ConvertOutcome dt3 = TransformDt3(dt3Path_);
    if (dt3.result != 0) {
        ShowConvertMessage(dt3.message);
        return Warning(kTrnTextRegionsNotConverted, kTrnTextNoTrnFile);
    }
    const ConvertOutcome dt4 = TransformDt4(dt4Path_);
    if (dt4.result != 0) {
        ShowConvertMessage(dt4.message);
        return Warning(kTrnTextConditionsNotConverted, kTrnTextNoTrnFile);
    }
    // A damaged record file can hold NaN or an infinity, which no calculation
    // can take; the user is told where it stands, in the editors' terms.
    {
        bool regionsRead = false, conditionsRead = false;
        const std::vector<RecDT3> regions = ReadRecords<RecDT3>(dt3Path_, &regionsRead);
        const std::vector<RecDT4> conditions = ReadRecords<RecDT4>(dt4Path_, &conditionsRead);
        if (const std::optional<NonFiniteField> bad = FindNonFiniteField(regions, conditions))
            return Question(kTrnTextNotFinite, NonFiniteText(*bad));
    }
    out_.Real(LowestBoundaryTemperature(stem_));
    out_.Real(HighestBoundaryTemperature(stem_));
    out_.Whole(trn::kTrnFormatYear);

    if (CountUsedBlocks(dt4Path_) <= 0 || CountUsedRegions(dt3Path_) <= 0) {
        return Question(kTrnTextOldOrEmpty, TrnText(kTrnTextOldOrEmpty) + "\n" +
                                                TrnText(kTrnTextFillIn) + "\n" +
                                                TrnText(kTrnTextCannotCalculate) + "\n");
    }

    // The grid. A generation that fails has shown why; no solver input is
    // written from what it left in the axis lists.
    const NetFailure net = GenerateNet(stem_, header_.MaxUnknowns(), header_.MinAxesX(),
                                       header_.MinAxesY(), header_.MinAxesZ(), ui_.Net(),
                                       NetTextsFromStringTable(), &keep);
    if (net != NetFailure::None) {
        const NetMessage m = NetFailureMessage(net);
        ui_.ShowMessage(NetMessageText(m), TrnText(m.titleId), m.stopIcon);
        return Question(kTrnTextEndAnyway, std::string());
    }
    if (keep.kept) {
        ui_.ShowMessage(TrnText(kTrnTextKeptGrid) + std::to_string(header_.MaxUnknowns()) + TrnText(kTrnTextKeptGrid + 1) +
                            std::to_string(keep.currentUnknowns) + TrnText(kTrnTextKeptGrid + 2) + "\n" +
                            TrnText(kTrnTextKeptGrid + 3),
                        TrnText(kTrnTextInformation), false);
    }
    const int32_t nx = AxisUpperX + 1, ny = AxisUpperY + 1, nz = AxisUpperZ + 1;
    out_.Whole(int64_t(AxisUpperX) * AxisUpperY * AxisUpperZ);
    out_.Whole(int64_t(nx) * ny * nz);
    out_.Whole(NumUnknowns);
    if (NumUnknowns > kMaxUnknowns) {
        return Question(kTrnTextTooManyUnknowns,
                        TrnText(kTrnTextTooManyUnknowns) + Number(kMaxUnknowns) + ") !");
    }
    const int materials = CountUsedRegions(dt3Path_);
    out_.Whole(materials);
    if (materials > kMaxRows || materials < 1)
        return Question(kTrnTextRegionCount, TrnText(kTrnTextRegionCount));
    out_.Whole(CountHeatSources(stem_));
    out_.Whole(nx);
    out_.Whole(ny);
    out_.Whole(nz);

    // Section 2: materials.
    Caption(kTrnTextProgressMaterials);
    bool ok = false;
    const std::vector<RecDT3> regions = ReadRecords<RecDT3>(dt3Path_, &ok);
    if (!ok) return Warning(kTrnTextNoData, kTrnTextNoTrnFile);
    for (size_t p = 0; p < regions.size(); ++p) {
        const RecDT3& page = regions[p];
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            if (page.Lambda(r, 0) <= 0 || page.Lambda(r, 1) <= 0 || page.Lambda(r, 2) <= 0)
                return RowQuestion(kTrnTextBadLambda, r + 1, int(p) + 1);
            for (int d = 0; d < 3; ++d) out_.Real(page.Lambda(r, d));
            for (int d = 0; d < 3; ++d) out_.Real(page.Mu(r, d) < 0 ? 0.0f : page.Mu(r, d));
            out_.Real(page.HeatSource(r));
        }
    }

    // Section 3: one run per interval.
    Caption(kTrnTextProgressAxes);
    for (Axis a : {Axis::X, Axis::Y, Axis::Z}) {
        const AxisArray& values = AxisValues(a);
        for (int32_t n = 0; n < AxisUpper(a); ++n) {
            out_.Real(Round4(std::fabs(values[n + 1] - values[n])));
            out_.Whole(1);
        }
    }

    // Section 4: one block per region.
    Caption(kTrnTextProgressZones);
    state_.regionIndexBoxes.clear();
    for (size_t p = 0; p < regions.size(); ++p) {
        const RecDT3& page = regions[p];
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            const trn::IndexBox box =
                IndexBoxOf(page.Box(r, kX1), page.Box(r, kX2), page.Box(r, kY1),
                           page.Box(r, kY2), page.Box(r, kZ1), page.Box(r, kZ2));
            if (!trn::RegionBoxOnGrid(box, nx, ny, nz))
                return RowQuestion(kTrnTextBadRegion, r + 1, int(p) + 1);
            const trn::TrnZoneBlock block = trn::ZoneBlockOfRegion(box, nx, ny);
            out_.Whole(1);
            out_.Whole(block.first);
            out_.Whole(block.last);
            out_.Whole(block.rows);
            out_.Whole(block.layers);
            state_.regionIndexBoxes.push_back(box);
        }
    }

    // Section 5: the patches.
    const std::vector<RecDT4> conditions = ReadRecords<RecDT4>(dt4Path_, &ok);
    if (!ok) return Warning(kTrnTextNoData, kTrnTextNoTrnFile);
    int used = 0;
    for (const RecDT4& page : conditions)
        for (int r = 0; r < kRowsPerPage; ++r)
            if (page.Used(r) == 1) ++used;
    if (used < 1 || used > kMaxRows)
        return Question(kTrnTextConditionCount, TrnText(kTrnTextConditionCount));
    out_.Whole(trn::kTrnMarkerListStart);
    Caption(kTrnTextProgressPatches);
    // Counted in 32 bits and held to what the calculation can take.
    int32_t patches = 0;
    std::vector<trn::IndexBox> faces;
    for (const RecDT4& page : conditions) {
        for (int r = 0; r < kRowsPerPage; ++r) {
            if (page.Used(r) != 1) continue;
            const trn::IndexBox box =
                IndexBoxOf(page.Box(r, kX1), page.Box(r, kX2), page.Box(r, kY1),
                           page.Box(r, kY2), page.Box(r, kZ1), page.Box(r, kZ2));
            if (!trn::ConditionBoxOnGrid(box, nx, ny, nz))
                return Question(kTrnTextBadCondition, TrnText(kTrnTextBadCondition));
            faces.clear();
            const size_t room = size_t(trn::kTrnMaxPatches - patches);
            if (!trn::AppendConditionFaces(state_.regionIndexBoxes, box, faces, room + 1) ||
                faces.size() > room) {
                return Question(kTrnTextTooManyPatches,
                                TrnText(kTrnTextTooManyPatches) + Number(trn::kTrnMaxPatches) +
                                    ").");
            }
            const float h = TransferFromAlfa(page.Alfa(r));
            for (const trn::IndexBox& f : faces) {
                out_.Whole(++patches);
                for (int32_t v : {f.i1, f.i2, f.j1, f.j2, f.k1, f.k2}) out_.Whole(v);
                out_.Real(page.T(r));
                out_.Real(h);
                out_.Real(page.Fi(r));
                out_.Real(page.AlfaP(r));
            }
        }
    }
    // A list without patches would make every reader take the end marker
    // (or the region rows) for a patch.
    if (patches == 0) return Question(kTrnTextNoPatch, TrnText(kTrnTextNoPatch));

    // Asked last, so that every fault of the data has been told first.
    int shownId = 0;
    if (const std::optional<trn::GridExcess> excess = trn::GridBeyondLimits(nx, ny, nz)) {
        shownId = kTrnTextGridTooLarge;
        const std::string text = GridTooLargeText(*excess, nx, ny, nz, header_);
        if (!ui_.AskEndAnyway(text + "\n\n" + TrnText(kTrnTextEndAnyway))) {
            Discard();
            return {-1, TrnOutcome::KeepOpen, shownId};
        }
    }

    if (writer_.Write(out_.Bytes()) != plat::FileErrorKind::None ||
        writer_.Commit() != plat::FileErrorKind::None)
        return Warning(kTrnTextCannotCreate, kTrnTextNoCalculation);
    return {0, TrnOutcome::Written, shownId};
}

float BoundaryTemperature(const std::string& stem, bool lowest) {
    std::vector<ConditionRow> rows;
    if (!ReadConditionRows(TaskFile(stem, "DT4"), rows)) return lowest ? -15.0f : 20.0f;
    // From the rows that become patches, and from the first of them on: any
    // fixed start (once 1000 and -200 °C) would stand for conditions all
    // beyond it, which no patch carries, and the calculation refuses a te or
    // ti that no patch has.
    if (rows.empty()) return lowest ? 1000.0f : -200.0f;
    float t = rows.front().t;
    for (const ConditionRow& row : rows)
        if (lowest ? row.t < t : row.t > t) t = row.t;
    return t;
}

}  // namespace

std::string TrnText(int id) {
    return plat::LoadResString(plat::StringTable::Main, id).toStdString();
}

NetTexts NetTextsFromStringTable() {
    NetTexts t;
    t.generating = TrnText(kNetTextGenerating);
    t.axes = TrnText(kNetTextAxes);
    t.checking = TrnText(kNetTextChecking);
    return t;
}

std::string GridTooLargeText(const trn::GridExcess& excess, int32_t nx, int32_t ny, int32_t nz,
                             const RecDT1& header) {
    auto text = [](int id) { return QString::fromStdString(TrnText(id)); };
    auto grouped = [](int64_t v) { return QString::fromStdString(plat::GroupedWhole(v)); };
    QStringList lines;
    lines << text(kTrnTextGridTooLarge)
                 .arg(nx)
                 .arg(ny)
                 .arg(nz)
                 .arg(grouped(excess.nodes), grouped(excess.excess), grouped(trn::kTrnMaxNodes));
    lines << text(kTrnTextGridTooLarge + 1).arg(header.MinAxesX()).arg(header.MinAxesY()).arg(header.MinAxesZ());
    if (excess.allowedLines > 0)
        lines << text(kTrnTextGridTooLarge + 2)
                     .arg(QChar(u"XYZ"[excess.axis]))
                     .arg(excess.allowedLines)
                     .arg(excess.lines);
    lines << text(kTrnTextGridTooLarge + 3);
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::string NetMessageText(const NetMessage& m) {
    std::string text;
    for (size_t i = 0; i < m.lineIds.size(); ++i) {
        if (i) text += '\n';
        text += TrnText(m.lineIds[i]);
    }
    return text;
}

float LowestBoundaryTemperature(const std::string& stem) { return BoundaryTemperature(stem, true); }

float HighestBoundaryTemperature(const std::string& stem) { return BoundaryTemperature(stem, false); }

int16_t CountHeatSources(const std::string& stem) {
    int16_t count = 0;
    for (const RecDT3& page : ReadRecords<RecDT3>(TaskFile(stem, "DT3")))
        for (int r = 0; r < kRowsPerPage; ++r)
            if (page.Used(r) != 0 && page.HeatSource(r) != 0) ++count;
    return count;
}

bool LoadRegionRowsForTrn(const std::string& dt3Path, int32_t& pageCount,
                          std::vector<trn::TrnRegionRowInput>& rows, ConvertMessage* message) {
    rows.clear();
    pageCount = 0;
    const ConvertOutcome converted = TransformDt3(dt3Path);
    if (message) *message = converted.message;
    if (converted.result != 0) return false;
    bool ok = false;
    const std::vector<RecDT3> pages = ReadRecords<RecDT3>(dt3Path, &ok);
    if (!ok) return false;
    pageCount = static_cast<int32_t>(pages.size());
    for (const RecDT3& page : pages) {
        for (int r = 0; r < kRowsPerPage; ++r) {
            trn::TrnRegionRowInput row;
            row.used = page.Used(r);
            row.nameBytes = page.buf.RawText(40 + 20 * r, 20);
            for (int d = 0; d < 3; ++d) {
                row.lambda[d] = page.Lambda(r, d);
                row.mu[d] = page.Mu(r, d);
            }
            row.heatSource = page.HeatSource(r);
            for (int e = 0; e < 6; ++e) row.box[e] = page.Box(r, e);
            rows.push_back(std::move(row));
        }
    }
    return true;
}

std::optional<NonFiniteField> FindNonFiniteField(const std::vector<RecDT3>& regions,
                                                 const std::vector<RecDT4>& conditions) {
    // Names: λ (x, y, z) 0..2, μ 3..5, the heat source 6, the edges X1..Z2
    // 7..12, then T, Rs, R.H. and h,p of the conditions 13..16.
    using Fields = std::vector<std::pair<float, int>>;  // value, name id, in the form's order
    auto first = [](const auto& pages, bool isConditions, auto fieldsOf) -> std::optional<NonFiniteField> {
        for (size_t p = 0; p < pages.size(); ++p)
            for (int r = 0; r < kRowsPerPage; ++r) {
                if (pages[p].Used(r) == 0) continue;
                for (const auto& [value, nameId] : fieldsOf(pages[p], r))
                    if (!std::isfinite(value)) return NonFiniteField{isConditions, int(p) + 1, r + 1, nameId, value};
            }
        return std::nullopt;
    };
    constexpr int kEdgeNames = kTrnTextFieldNames + 7;
    constexpr int kConditionNames = kTrnTextFieldNames + 13;
    if (auto f = first(regions, false, [](const RecDT3& page, int r) {
            Fields fields;
            for (int d = 0; d < 3; ++d) fields.emplace_back(page.Lambda(r, d), kTrnTextFieldNames + d);
            for (int d = 0; d < 3; ++d) fields.emplace_back(page.Mu(r, d), kTrnTextFieldNames + 3 + d);
            fields.emplace_back(page.HeatSource(r), kTrnTextFieldNames + 6);
            for (int e = 0; e < 6; ++e) fields.emplace_back(page.Box(r, e), kEdgeNames + e);
            return fields;
        }))
        return f;
    return first(conditions, true, [](const RecDT4& page, int r) {
        Fields fields;
        for (int e = 0; e < 6; ++e) fields.emplace_back(page.Box(r, e), kEdgeNames + e);
        const float values[4] = {page.T(r), page.Alfa(r), page.Fi(r), page.AlfaP(r)};
        for (int k = 0; k < 4; ++k) fields.emplace_back(values[k], kConditionNames + k);
        return fields;
    });
}

TrnGenerationResult GenerateTrn(const std::string& stem, const RecDT1& header,
                                TrnGenerationUi& ui, TrnWriterState& state, bool keepCurrentGrid) {
    TrnRun run(stem, header, ui, state, keepCurrentGrid);
    return run.Run();
}

}  // namespace kv
