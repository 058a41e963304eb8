// The detail catalogue window: the categories of the index Korvex.MKF on
// the left, eight tiles with the previews and names of the shown category's
// details, the comment of the selected detail, and the buttons that add,
// delete and open a detail (as a new task) and return.
//
// Shown modally from the Catalogues menus through the core's detail
// catalogue hooks; the window reads and rewrites the index only through the
// plain routines of detail_index.h and turns their outcome into messages.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "common/trn/scheme_model.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QWidget;

namespace plat {
class FocusKeyFilter;
class LineControl;
class PictureBox;
}  // namespace plat

namespace kv {

// Clears the picture and shows the cross when the model holds no scheme;
// otherwise hides the cross and draws the detail's preview.
void RedrawDetailPreview(plat::PictureBox& picture, QWidget& line1, QWidget& line2,
                         const trn::SchemeModel& scheme);

// Beep, then the texts of the ids joined by CR LF (0 = an empty line) with
// the exclamation icon and the title "Pozor". Nothing for an empty list.
void ShowCatalogueMessage(const std::vector<int>& ids);

class frmCatal : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTiles = 8;
    frmCatal();

    // ---- controls ----
    QTabWidget* SSTab1 = nullptr;
    QListWidget* lstKateg = nullptr;
    std::array<QLabel*, 3> Label3{};
    QFrame* SSPanel1 = nullptr;
    std::array<QFrame*, kTiles> SSPanel2{};
    std::array<plat::PictureBox*, kTiles> Picture1{};
    std::array<plat::LineControl*, kTiles> Line1{};
    std::array<plat::LineControl*, kTiles> Line2{};
    std::array<QLabel*, kTiles> Label1{};
    QScrollBar* VScroll1 = nullptr;
    QFrame* SSPanel3 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdPridat = nullptr;
    QPushButton* cmdVymazat = nullptr;
    QPushButton* cmdOtevrit = nullptr;
    QPushButton* cmdNavrat = nullptr;

    // ---- state ----
    QString IndexPath;
    int32_t CategoryCount = 0;
    std::vector<QString> DetailNames;     // as read, blanks kept
    std::vector<QString> DetailComments;
    int32_t DetailUpper = -1;
    int32_t CurrentDetail = -1;
    int32_t CurrentTile = -1;
    bool FirstActivation = false;
    bool LoadFailed = false;
    bool CatalogueReadOnly = false;
    trn::SchemeModel scheme;  // the detail last read for a preview

    // ---- routines ----
    void SetCaptions();
    void ApplyCatalogueRights();
    void LoadDetailIndex(int select);
    void LoadCategoryDetails(int k);
    void InsertDetail(const QString& source, const QString& category, const QString& name,
                      const QString& comment);
    void DeleteDetail();
    void PurgeEmptyCategories();
    void ClearDetailView();
    bool HasDuplicateNames() const;
    void ShowDetailPage(int first, int last);
    void ShowDetailPreview(int tile, int detail);
    int DetailIndexOfTile(int tile) const;
    void SelectDetailTile(int tile);
    void OpenDetailAsTask(const QString& extension);
    // Focuses the tile's picture and selects its detail (also when the
    // picture already had the focus).
    void FocusTile(int tile);
    bool TileShown(int tile) const;

    // ---- handlers ----
    void lstKateg_Click();
    void Tile_Click(int tile);
    void Picture1_KeyDown(int tile, int& keyCode);
    void VScroll1_Change();
    void cmdPridat_Click();
    void cmdVymazat_Click();
    void cmdOtevrit_Click();
    void cmdNavrat_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintTile(int tile, bool selected);
    plat::FocusKeyFilter* keys_ = nullptr;
    bool fillingList_ = false;
    bool settingScroll_ = false;
};

}  // namespace kv
