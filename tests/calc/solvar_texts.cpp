#include "tests/calc/solvar_texts.h"

#include "platform/qt/strings.h"
#include "tests/support/test_support.h"

namespace kvtest {

const std::map<int, std::string>& SolvarTexts() {
    static const std::map<int, std::string> table = [] {
        // The files the build compiles in, through the programs' own reader
        // of them (StringTableFiles checks that they parse cleanly).
        QStringList problems;
        const std::map<int, QString> texts = plat::LoadStringTableFolder(
            SourceDir() + "/resources/strings/" + plat::StringTableFolder(plat::StringTable::Calc), problems);
        std::map<int, std::string> t;
        for (const auto& [id, text] : texts) t[id] = text.toStdString();
        return t;
    }();
    return table;
}

std::string SolvarText(int id) {
    const auto it = SolvarTexts().find(id);
    return it == SolvarTexts().end() ? std::string() : it->second;
}

}  // namespace kvtest
