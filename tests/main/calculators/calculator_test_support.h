// Helpers of the layer-calculator dialog tests: typing, leaving a field,
// the expected text with the separator in force, reading the results box.
#pragma once

#include "common/numbers.h"
#include "main/core/frminfo3.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace calctest {

// '#' in an expected text stands for the system's decimal separator.
inline QString Spell(const char* pattern, QChar sep) {
    QString out = QString::fromUtf8(pattern);
    out.replace(QChar('#'), sep);
    return out;
}

inline void Leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Types `keys` into an emptied box as the user would; '#' is the separator.
inline void Type(QLineEdit* box, const char* keys, QChar sep) {
    box->clear();
    QTest::keyClicks(box, Spell(keys, sep));
}

// Sets a box as code or a preset would; '#' is the separator.
inline void Put(QLineEdit* box, const char* text, QChar sep) { box->setText(Spell(text, sep)); }

// A freshly loaded default instance of the dialog.
template <class F> F& Fresh() {
    plat::Unload<F>();
    QCoreApplication::processEvents();
    return plat::DefaultInstance<F>();
}

// Runs `body` under both decimal separators, the number procedures' flag
// following the separator.
inline void Each(const std::function<void(QChar)>& body) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        SCOPED_TRACE(testing::Message() << "separator '" << char(sep.unicode()) << "'");
        body(sep);
    });
}

// Scripts the results box: `text` receives what it shows (lines with LF).
inline void ExpectResultsBox(QString& text) {
    plat::test::ScriptModal([&text](QWidget& w) {
        auto& box = static_cast<kv::frmInfo3&>(w);
        text = box.Text1->toPlainText();
        box.cmdOK->click();
    }, QStringLiteral("frmInfo3"));
}

// The last message shown.
inline plat::test::ShownMessage LastMessage() {
    const auto& shown = plat::test::ShownMessages();
    return shown.empty() ? plat::test::ShownMessage{} : shown.back();
}

}  // namespace calctest
