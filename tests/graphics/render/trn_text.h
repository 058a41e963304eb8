// A small stem.trn written by the test: the header, the materials, the axes,
// one block per material (or the given blocks) and the patch list.
#pragma once

#include <string>
#include <vector>

namespace graphicstest {

struct TrnBlock {
    int first, last, rows, layers;
};

struct TrnText {
    std::string name = "Roh";
    int formatYear = 2008;
    int nx = 3, ny = 3, nz = 2;
    int neOverride = -1;  // NE written instead of the grid's
    std::vector<std::pair<std::string, std::string>> materials = {{"1.5", "20"}};  // λ, μ texts
    std::vector<std::vector<std::pair<std::string, int>>> axes;  // X, Y, Z runs; empty: unit steps
    std::vector<std::vector<TrnBlock>> zones;  // per material; empty: material 1 fills all
    std::string patches = "-1000\r\n1\r\n1\r\n1\r\n1\r\n2\r\n1\r\n2\r\n20\r\n8\r\n50\r\n10\r\n!@#Korva2008!@#\r\n";

    std::string Build() const {
        std::string s;
        auto line = [&s](const std::string& t) { s += t + "\r\n"; };
        const int ne = neOverride >= 0 ? neOverride : (nx - 1) * (ny - 1) * (nz - 1);
        line(name);
        line("Autor");
        line("1.1.2020");
        line("Z-1");
        line("A");
        line("-15");
        line("20");
        line(std::to_string(formatYear));
        line(std::to_string(ne));
        line(std::to_string(nx * ny * nz));
        line(std::to_string(nx * ny * nz));
        line(std::to_string(materials.size()));
        line("0");
        line(std::to_string(nx));
        line(std::to_string(ny));
        line(std::to_string(nz));
        for (const auto& [l, mu] : materials) {
            line(l);
            if (formatYear == 2008) {
                line(l);
                line(l);
            }
            line(mu);
            if (formatYear == 2008) {
                line(mu);
                line(mu);
                line("0");
            }
        }
        const int lines[3] = {nx, ny, nz};
        for (int a = 0; a < 3; ++a) {
            if (a < int(axes.size())) {
                for (const auto& [step, rep] : axes[size_t(a)]) {
                    line(step);
                    line(std::to_string(rep));
                }
            } else if (lines[a] > 1) {
                line("1");
                line(std::to_string(lines[a] - 1));
            }
        }
        for (size_t m = 0; m < materials.size(); ++m) {
            if (zones.empty()) {
                if (m == 0) {
                    line("1");
                    line("1");
                    line(std::to_string(std::min(nx, ny) - 1));
                    line(std::to_string(std::max(nx, ny) - 1));
                    line(std::to_string(nz - 1));
                } else {
                    line("0");
                }
                continue;
            }
            line(std::to_string(zones[m].size()));
            for (const TrnBlock& b : zones[m]) {
                line(std::to_string(b.first));
                line(std::to_string(b.last));
                line(std::to_string(b.rows));
                line(std::to_string(b.layers));
            }
        }
        s += patches;
        return s;
    }
};

}  // namespace graphicstest
