// The texts of Solvar's failure messages, as its boxes and the protocol's
// last words show them, from the program's own string table.
#include "calc/report/failure_text.h"
#include "tests/calc/solvar_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(FailureText, AnInputFaultNamesTheFileAndTheLineWhateverTheFileIsCalled) {
    struct Case {
        const char* file;
        int line;
        const char* detail;
        const char* text;
    } const cases[] = {
        {"/d/task.trn", 19, "", "Chyba ve vstupním souboru /d/task.trn na řádku 19."},
        {"/d/task.trn", 0, "", "Chyba ve vstupním souboru /d/task.trn."},
        {"/d/task.trn", 4, "chybí zóny materiálů",
         "Chyba ve vstupním souboru /d/task.trn na řádku 4.\r\nchybí zóny materiálů"},
        // A name is any bytes but '/': its marks stay as they are.
        {"/d/sleva 10%2 %1.trn", 7, "", "Chyba ve vstupním souboru /d/sleva 10%2 %1.trn na řádku 7."},
        {"/d/100%1.trn", 0, "", "Chyba ve vstupním souboru /d/100%1.trn."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kv::calc::InputError e;
        e.fileName = c.file;
        e.line = c.line;
        e.detail = c.detail;
        EXPECT_EQ(calcreport::InputErrorText(e, &kvtest::SolvarText), c.text);
        kv::calc::RunFailure f;
        f.kind = kv::calc::RunFailure::Kind::Input;
        f.input = e;
        EXPECT_EQ(calcreport::FailureText(f, &kvtest::SolvarText), c.text);
    }
}

}  // namespace
