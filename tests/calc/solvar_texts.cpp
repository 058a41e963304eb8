#include "tests/calc/solvar_texts.h"

#include "tests/support/test_support.h"

#include <sstream>

namespace kvtest {

const std::map<int, std::string>& SolvarTexts() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        std::istringstream in(ReadBytes(SourceDir() + "/resources/strings/calc/solvar.txt"));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            std::string text;
            for (size_t i = tab + 1; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char c = line[++i];
                    text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
                } else {
                    text += line[i];
                }
            }
            t[std::stoi(line.substr(0, tab))] = text;
        }
        return t;
    }();
    return table;
}

std::string SolvarText(int id) {
    const auto it = SolvarTexts().find(id);
    return it == SolvarTexts().end() ? std::string() : it->second;
}

}  // namespace kvtest
