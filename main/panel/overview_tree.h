// The overview of a task as its panel's tree shows it, built from the
// task's files without widgets: under "D" the entered data as stem.trn holds
// them (or, when it is missing, empty or damaged, the group that explains
// why nothing can be shown; when its grid has more nodes than the
// calculation holds, that cause and which axis count to lower), under
// "Cal" the results per environment of stem.csn. The panel turns the nodes
// into tree items one to one.
//
// Keys are fixed: "OO" & (m − 1) for material m, "PP" & n for the n-th
// condition leaf of a marker list (from 1) and "PP" & (p − 1) for patch p of
// a counted list; the panel's double click finds the editors by them.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv {

struct OverviewNode {
    std::string key;
    std::string parent;   // empty for a root
    std::string text;     // UTF-8
    int picture = 0;      // number in the panel's picture list
    bool madeVisible = false;  // its ancestors are unfolded to show it
};

struct OverviewTree {
    std::vector<OverviewNode> nodes;  // in the order they are added
    // stem.trn exists but cannot be opened: the caller beeps and says so,
    // and the tree stays empty.
    bool inputCannotOpen = false;

    const OverviewNode* Find(const std::string& key) const;
    // Adds a node unless one with the key exists; false then.
    bool Add(const std::string& key, const std::string& parent, std::string text, int picture);
    void MakeVisible(const std::string& key);
    // True when a node made visible lies below the key's node: the node is
    // shown unfolded.
    bool Unfolded(const std::string& key) const;

private:
    std::unordered_map<std::string, size_t> index_;
};

// Text of a string-table number (UTF-8).
using OverviewText = std::function<std::string(int id)>;

// Builds the tree for the task stem (the path ending in its dot). The two
// flags unfold the input leaves and the result leaves; decimalSep is the
// system's decimal separator for every number shown.
OverviewTree BuildOverviewTree(const std::string& stem, bool showInputs, bool showResults,
                               const OverviewText& text, char decimalSep);

}  // namespace kv
