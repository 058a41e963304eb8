// The texts of Solvar's failure messages, as its boxes and the protocol's
// last words show them, from the program's own string table.
#include "calc/report/failure_text.h"
#include "calc/text_ids.h"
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
        // The detail is a sentence of its own: it begins with a capital.
        {"/d/task.trn", 4, "chybí zóny materiálů",
         "Chyba ve vstupním souboru /d/task.trn na řádku 4.\r\nChybí zóny materiálů"},
        {"/d/zed.MMT", 6, "relativní vlhkost mimo rozsah 0 až 100 %",
         "Chyba ve vstupním souboru /d/zed.MMT na řádku 6.\r\nRelativní vlhkost mimo rozsah 0 až 100 %"},
        {"/d/roh1.TRN", 6, "soubor roh1.TRN je starší než zadání okrajových podmínek úlohy",
         "Chyba ve vstupním souboru /d/roh1.TRN na řádku 6.\r\nSoubor roh1.TRN je starší než zadání okrajových "
         "podmínek úlohy"},
        {"/d/task.trn", 0, "úloha nemá žádný materiál",
         "Chyba ve vstupním souboru /d/task.trn.\r\nÚloha nemá žádný materiál"},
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

// A failed step's detail is a sentence too; a fatal error's is the file it
// concerns, named as the path stands.
TEST(FailureText, AStepsDetailIsASentenceAFatalErrorsThePathAsItStands) {
    using Kind = kv::calc::RunFailure::Kind;
    struct Case {
        Kind kind;
        const char* detail;
        const char* second;  // the text's second line
    } const cases[] = {
        {Kind::Step, "příliš rozsáhlá úloha", "Příliš rozsáhlá úloha"},
        {Kind::Step, "Okrajová podmínka č. 2 leží mimo", "Okrajová podmínka č. 2 leží mimo"},
        {Kind::Fatal, "roh1.out", "roh1.out"},
        {Kind::Fatal, "úlohy/roh1.out", "úlohy/roh1.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        kv::calc::RunFailure f;
        f.kind = c.kind;
        f.textId = kv::calc::txt::kErrTooLarge;
        f.detail = c.detail;
        const std::string text = calcreport::FailureText(f, &kvtest::SolvarText);
        const size_t br = text.find("\r\n");
        ASSERT_NE(br, std::string::npos) << text;
        EXPECT_EQ(text.substr(br + 2), c.second);
        EXPECT_EQ(text.substr(0, br), kvtest::SolvarText(kv::calc::txt::kErrTooLarge));
        if (c.kind == Kind::Step) EXPECT_EQ(calcreport::StepErrorText(f.textId, c.detail, &kvtest::SolvarText), text);
        else EXPECT_EQ(calcreport::FatalErrorText(f.textId, c.detail, &kvtest::SolvarText), text);
    }
}

}  // namespace
