// The user's steps that make a detail of the catalogue a task: Katalogy ->
// Katalog detailů, the category, the detail's tile, Otevřít detail, the
// task's name, OK. Shared by the tests that open shipped details.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "main/catalogues/detail_index.h"
#include "main/catalogues/frmcatal.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/mdimerid.h"
#include "main/core/shared_state.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/test_seams.h"

namespace kvtest {

// The details of the catalogue in DetailCatDir as (category index, name).
inline std::vector<std::pair<int, std::string>> CatalogueDetails() {
    std::vector<std::pair<int, std::string>> out;
    const std::string index = kv::DetailIndexPath(kv::DetailCatDir.toStdString());
    const kv::CategoryListRead list = kv::ReadCategoryList(index);
    EXPECT_TRUE(list.ok());
    for (size_t k = 0; k < list.categories.size(); ++k)
        for (const std::string& name : kv::ReadCategory(index, int(k)).names) out.push_back({int(k), name});
    return out;
}

// Plays the steps through the main window's menu; the task opens in a panel.
inline void OpenCatalogueDetail(kv::MDIMerid& main, int category, const std::string& detail, const QString& task) {
    plat::test::ScriptModal([=](QWidget& w) {
        auto& cat = static_cast<kv::frmCatal&>(w);
        QListWidget* list = cat.lstKateg;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(category)).center());
        int tile = -1;
        for (int t = 0; t < kv::frmCatal::kTiles; ++t)
            if (!cat.SSPanel2[size_t(t)]->isHidden() && cat.Label1[size_t(t)]->text() == QString::fromStdString(detail))
                tile = t;
        ASSERT_GE(tile, 0) << detail;
        QTest::mouseClick(cat.Picture1[size_t(tile)], Qt::LeftButton);
        plat::test::ScriptModal([task](QWidget& d) {
            auto& open = static_cast<kv::frmOpenDetail&>(d);
            open.txtJmeno->setText(task);
            open.cmdOK->click();
        }, QStringLiteral("frmOpenDetail"));
        cat.cmdOtevrit->click();
    }, QStringLiteral("frmCatal"));
    main.mnuKatalItem[0]->trigger();
}

}  // namespace kvtest
