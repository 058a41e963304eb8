#include "tests/calc/solvar_texts.h"

#include "tests/support/test_support.h"

#include <QDir>

#include <sstream>

namespace kvtest {

const std::map<int, std::string>& SolvarTexts() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        std::string all;
        const QString folder = SourceDir() + "/resources/strings/calc/";
        for (const QString& file : QDir(folder).entryList({"*.txt"}, QDir::Files, QDir::Name))
            all += ReadBytes(folder + file) + "\n";
        std::istringstream in(all);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t tab = line.find('\t');
            if (tab == std::string::npos || line[0] == '#') continue;
            std::string text;
            for (size_t i = tab + 1; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char c = line[++i];
                    text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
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
