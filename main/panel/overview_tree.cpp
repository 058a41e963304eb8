#include "main/panel/overview_tree.h"

#include <cstdint>

#include "common/trn/trn_grid.h"
#include "common/trn/trn_reader.h"
#include "platform/core/cp1250.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/core/placeholders.h"

namespace kv {

const OverviewNode* OverviewTree::Find(const std::string& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &nodes[it->second];
}

bool OverviewTree::Add(const std::string& key, const std::string& parent, std::string text,
                       int picture) {
    if (!index_.emplace(key, nodes.size()).second) return false;
    nodes.push_back(OverviewNode{key, parent, std::move(text), picture, false});
    return true;
}

void OverviewTree::MakeVisible(const std::string& key) {
    if (const auto it = index_.find(key); it != index_.end()) nodes[it->second].madeVisible = true;
}

bool OverviewTree::Unfolded(const std::string& key) const {
    for (const OverviewNode& n : nodes) {
        if (!n.madeVisible) continue;
        for (const OverviewNode* p = Find(n.parent); p; p = Find(p->parent))
            if (p->key == key) return true;
    }
    return false;
}

namespace {

std::string Whole(long long v) { return std::to_string(v); }

// Texts of a value of stem.csn that does not read, shared with the
// evaluation programs: "%1, %2: „%3“ není číslo." with the environment
// ("Prostředí č. " and its number) or the balance, and the value's name.
constexpr int kNotANumber = 24981;
constexpr int kEnvironmentNo = 1050;
constexpr int kBalance = 24984;
constexpr int kAirTempName = 24985;
constexpr int kHumidityName = 24986;
constexpr int kMinSurfaceTempName = 24987;
constexpr int kTempFactorName = 24988;
constexpr int kCondensateName = 24989;
constexpr int kHeatFlowName = 24992;

class Builder {
public:
    Builder(const std::string& stem, bool showInputs, bool showResults, const OverviewText& text,
            char sep)
        : stem_(stem), inputs_(showInputs), results_(showResults), T_(text), sep_(sep) {}

    OverviewTree Run() {
        // A folder or a file of no bytes is no input to show.
        if (plat::FileLengthNoCase(stem_ + "TRN") > 0) {
            const std::string path = plat::ResolveNoCase(stem_ + "TRN").value_or(stem_ + "TRN");
            const trn::TrnReadResult read =
                trn::ReadTrnFile(path, trn::TrnCaller::Panel, trn::TrnSection::Patches);
            if (read.error.kind == trn::TrnErrorKind::CannotOpen) {
                tree_.inputCannotOpen = true;
                return std::move(tree_);
            }
            // A file that ends early or holds no number where one belongs
            // shows the causes, among them damaged data, rather than half a
            // tree; a grid too large for the calculation shows that cause.
            if (read.ok()) InputPart(read.content);
            else if (read.error.kind != trn::TrnErrorKind::TooLarge || !GridTooLarge(path)) Explanation();
        } else {
            Explanation();
        }
        Results();
        return std::move(tree_);
    }

private:
    std::string Single(float v) const { return plat::SingleText(v, sep_); }
    std::string Format(float v, const char* pattern) const {
        return plat::FormatSingle(v, pattern, sep_);
    }
    std::string Leaf(long long n, const std::string& rest) const { return Whole(n) + ": " + rest; }
    std::string Condition(long long n, const trn::TrnPatch& p) const {
        return Leaf(n, " T=" + Single(p.t) + " C, RH=" + Single(p.rh) + "%");
    }

    void InputPart(const trn::TrnContent& c) {
        const trn::TrnHeader& h = c.header;
        tree_.Add("D", "", T_(6507), 1);
        tree_.Add("O", "D", T_(707) + " " + Whole(h.materialCount), 6);
        tree_.MakeVisible("O");
        for (size_t m = 0; m < c.materials.size(); ++m) {
            const std::string key = "OO" + Whole(static_cast<long long>(m));
            tree_.Add(key, "O",
                      Leaf(static_cast<long long>(m + 1), " LambdaX=" + Single(c.materials[m].lambdaX) +
                                                              " W/mK, MiX=" + Single(c.materials[m].muX)),
                      11);
            if (inputs_) tree_.MakeVisible(key);
        }

        float largest = 0.0f, smallest = 10000.0f;
        for (const trn::TrnAxis* axis : {&c.axisX, &c.axisY, &c.axisZ})
            for (const trn::TrnAxisRun& run : axis->runs) {
                if (run.step > largest) largest = run.step;
                if (run.step < smallest) smallest = run.step;
            }

        const trn::TrnPatchList& list = c.patchList;
        if (list.form == trn::TrnPatchForm::Marker) {
            tree_.Add("P", "D", T_(708), 7);
            tree_.MakeVisible("P");
            // Consecutive patches with the same four values make one leaf; the
            // values before the first patch are all 0.
            long long leaves = 0;
            float t = 0, hc = 0, rh = 0, hp = 0;
            for (const trn::TrnPatch& p : list.patches) {
                if (p.t != t || p.h != hc || p.rh != rh || p.hp != hp) {
                    ++leaves;
                    const std::string key = "PP" + Whole(leaves);
                    tree_.Add(key, "P", Condition(leaves, p), 15);
                    if (inputs_) tree_.MakeVisible(key);
                }
                t = p.t;
                hc = p.h;
                rh = p.rh;
                hp = p.hp;
            }
            SetText("P", T_(708) + " " + Whole(leaves));
        } else {
            tree_.Add("P", "D", T_(708) + " " + Whole(list.firstValue), 7);
            tree_.MakeVisible("P");
            for (size_t p = 0; p < list.patches.size(); ++p) {
                const std::string key = "PP" + Whole(static_cast<long long>(p));
                tree_.Add(key, "P", Condition(static_cast<long long>(p + 1), list.patches[p]), 15);
                if (inputs_) tree_.MakeVisible(key);
            }
        }

        tree_.Add("S", "D",
                  T_(709) + " " + Whole(h.nx) + " x " + Whole(h.ny) + " x " + Whole(h.nz), 8);
        tree_.MakeVisible("S");
        tree_.Add("Max", "S", T_(713) + " " + Format(largest, "###0.0000") + " m", 13);
        tree_.Add("Min", "S", T_(714) + " " + Format(smallest, "###0.0000") + " m", 14);
        if (inputs_) tree_.MakeVisible("Min");
        tree_.Add("N", "D", T_(710) + " " + Whole(h.unknownCount), 10);
        tree_.MakeVisible("N");
        tree_.Add("Z", "D", T_(711) + (h.heatSourceCount == 1 ? " ano" : " ne"), 9);
        tree_.MakeVisible("Z");
    }

    void Explanation() {
        tree_.Add("D", "", T_(6511), 3);
        tree_.Add("D1", "", T_(6515), 3);
        tree_.Add("D2", "D1", T_(6512), 3);
        tree_.Add("D3", "D1", T_(6513), 4);
        tree_.Add("D4", "D1", T_(6514), 4);
        tree_.Add("D5", "D1", T_(715), 4);
        tree_.MakeVisible("D5");
    }

    // The cause when the grid of the file's header has more nodes than the
    // calculation holds, with the direction whose minimum axis count to
    // lower first; false (nothing added) when the file is refused for
    // another count.
    bool GridTooLarge(const std::string& path) {
        trn::TrnReadRules rules = trn::RulesFor(trn::TrnCaller::Panel);
        rules.maxNodes = rules.maxElements = 0;
        const trn::TrnReadResult read = trn::ReadTrnFile(path, rules, trn::TrnSection::Header);
        if (!read.ok()) return false;
        const trn::TrnHeader& h = read.content.header;
        const std::optional<trn::GridExcess> excess = trn::GridBeyondLimits(h.nx, h.ny, h.nz);
        if (!excess) return false;
        tree_.Add("D", "", T_(6511), 3);
        tree_.Add("D1", "", T_(36710), 3);
        tree_.Add("D2", "D1",
                  T_(709) + " " + Whole(h.nx) + " x " + Whole(h.ny) + " x " + Whole(h.nz) + " = " +
                      plat::GroupedWhole(excess->nodes) + T_(36711),
                  4);
        tree_.Add("D3", "D1", T_(36712) + " " + plat::GroupedWhole(trn::kTrnMaxNodes) + T_(36711), 4);
        tree_.Add("D4", "D1", T_(36713), 4);
        std::string last = "D4";
        if (excess->allowedLines > 0) {
            tree_.Add("D5", "D1",
                      T_(36714) + " " + std::string(1, "XYZ"[excess->axis]) + " " + T_(36715) + " " +
                          Whole(excess->allowedLines) + " " + T_(36716) + " " + Whole(excess->lines),
                      4);
            last = "D5";
        }
        tree_.MakeVisible(last);
        return true;
    }

    void SetText(const std::string& key, std::string text) {
        for (OverviewNode& n : tree_.nodes)
            if (n.key == key) n.text = std::move(text);
    }

    // ---- results per environment (stem.csn) ----
    // Each read takes one line; a line that is not a number fails only the
    // leaf that needed it, and the reading goes on with the next line.
    bool NextLine(std::string& line) {
        if (pos_ >= csn_.size()) return false;
        size_t end = csn_.find_first_of("\r\n", pos_);
        if (end == std::string::npos) end = csn_.size();
        line.assign(csn_, pos_, end - pos_);
        pos_ = end;
        if (pos_ < csn_.size() && csn_[pos_] == '\r') ++pos_;
        if (pos_ < csn_.size() && csn_[pos_] == '\n' && (pos_ == end || csn_[pos_ - 1] == '\r')) ++pos_;
        return true;
    }
    static std::string Trim(const std::string& s) {
        size_t b = s.find_first_not_of(" \t");
        if (b == std::string::npos) return {};
        size_t e = s.find_last_not_of(" \t");
        return s.substr(b, e - b + 1);
    }
    // One value line: a number, a line that holds none (its first 30
    // characters kept), or none at all (the file has ended).
    struct Value {
        bool present = false;
        bool number = false;
        float v = 0;
        std::string text;  // UTF-8, when present and no number
    };
    Value ReadValue() {
        Value r;
        std::string line;
        if (!NextLine(line)) return r;
        r.present = true;
        double d = 0;
        float f = 0;
        if (plat::ParseNumber(line, '.', d) && plat::ToSingle(d, f)) {
            r.number = true;
            r.v = f;
        } else {
            r.text = plat::FromCp1250(Trim(line).substr(0, 30));
        }
        return r;
    }
    bool Number(float& value) {
        const Value r = ReadValue();
        if (r.number) value = r.v;
        return r.number;
    }
    // The leaf of a value that does not read: where it stands, what it is
    // and what stands there, in the words the evaluation programs use
    // ("Prostředí č. 2, teplotní faktor fRsi: „nan“ není číslo.").
    std::string Unreadable(const std::string& where, int what, const Value& value) const {
        return plat::FillPlaceholders(T_(kNotANumber), {where, T_(what), value.text});
    }
    std::string EnvironmentNumber(long long n) const { return T_(kEnvironmentNo) + Whole(n); }
    std::string Environment(float t) const {
        return T_(9090) + " T=" + Format(t, "###0.0") + " C)";
    }

    // A value that is there but does not read ("nan", text) keeps its leaf,
    // which says so; only a value the file has ended before is left out.
    void Results() {
        if (!plat::FileExistsNoCase(stem_ + "CSN")) return;
        tree_.Add("Cal", "", T_(9086), 5);
        if (plat::ReadWholeFile(stem_ + "CSN", csn_) != plat::FileErrorKind::None) return;
        pos_ = 0;
        long long k = 0;
        long long environment = 0;  // the environments' name lines read so far
        float t = 0;  // air temperature of the environment read last
        while (pos_ < csn_.size()) {
            ++k;
            tree_.Add("Tsi", "Cal", T_(9088), 17);
            tree_.Add("fRsi", "Cal", T_(9087), 21);
            tree_.Add("Qh", "Cal", T_(9095), 23);
            std::string line;
            NextLine(line);
            line = Trim(line);
            if (line == "@#$@@") {
                const Value mca = ReadValue();
                std::string evaporation;
                if (NextLine(evaporation)) evaporation = Trim(evaporation);
                tree_.Add("Cond", "Cal", T_(9089), 16);
                if (!mca.present) continue;
                if (!mca.number) {
                    tree_.Add("Ma", "Cond", Unreadable(T_(kBalance), kCondensateName, mca), 19);
                    if (results_) tree_.MakeVisible("Ma");
                } else if (mca.v > 0) {
                    tree_.Add("Ma", "Cond", T_(9091) + " " + Format(mca.v, "###0.000") + " kg/a", 19);
                    if (!evaporation.empty()) {
                        tree_.Add("Vyp", "Cond",
                                  T_(9092) + " " + T_(evaporation == "ano" ? 9093 : 9094), 20);
                        if (results_) tree_.MakeVisible("Vyp");
                    }
                } else {
                    tree_.Add("Ma", "Cond", T_(9096), 19);
                    if (results_) tree_.MakeVisible("Ma");
                }
            } else if (line == "@v2014cont@") {
                const Value q = ReadValue();
                if (!q.present) continue;
                const std::string key = "Qh" + Whole(k);
                if (q.number)
                    tree_.Add(key, "Qh", Format(q.v, "###0.00000") + " W " + Environment(t), q.v > 0 ? 24 : 25);
                else
                    tree_.Add(key, "Qh", Unreadable(EnvironmentNumber(environment), kHeatFlowName, q), 25);
                if (results_) tree_.MakeVisible(key);
            } else {
                ++environment;
                const std::string where = EnvironmentNumber(environment);
                const Value ta = ReadValue(), rh = ReadValue(), tsmin = ReadValue(), frsi = ReadValue();
                // The first value of the environment that does not read.
                std::string fault;
                const std::pair<const Value*, int> values[] = {
                    {&ta, kAirTempName}, {&rh, kHumidityName}, {&tsmin, kMinSurfaceTempName}};
                for (const auto& [value, name] : values)
                    if (fault.empty() && value->present && !value->number) fault = Unreadable(where, name, *value);
                if (ta.number) t = ta.v;
                if (!fault.empty() || (ta.number && rh.number && tsmin.number)) {
                    const std::string key = "TsiM" + Whole(k);
                    tree_.Add(key, "Tsi", fault.empty() ? Format(tsmin.v, "Fixed") + " C " + Environment(t) : fault, 18);
                    if (results_) tree_.MakeVisible(key);
                }
                // The factor's leaf names the environment by its air
                // temperature: without one it says why.
                std::string factorFault;
                if (frsi.present && !frsi.number) factorFault = Unreadable(where, kTempFactorName, frsi);
                else if (frsi.number && ta.present && !ta.number) factorFault = Unreadable(where, kAirTempName, ta);
                if (!factorFault.empty() || (frsi.number && ta.number)) {
                    const std::string key = "fRsiM" + Whole(k);
                    std::string text = factorFault;
                    if (text.empty())
                        text = (frsi.v > 0 ? Format(frsi.v, "###0.000") + " " : " ---    ") + Environment(t);
                    tree_.Add(key, "fRsi", text, 22);
                    if (results_) tree_.MakeVisible(key);
                }
            }
        }
        tree_.MakeVisible("Qh");
    }

    const std::string stem_;
    const bool inputs_, results_;
    const OverviewText& T_;
    const char sep_;
    OverviewTree tree_;
    std::string csn_;
    size_t pos_ = 0;
};

}  // namespace

OverviewTree BuildOverviewTree(const std::string& stem, bool showInputs, bool showResults,
                               const OverviewText& text, char decimalSep) {
    return Builder(stem, showInputs, showResults, text, decimalSep).Run();
}

}  // namespace kv
