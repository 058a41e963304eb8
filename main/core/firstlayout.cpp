/*
 * Computes the start dialog's control rectangles as plain numbers: a fixed first layout, the same
 * layout stretched to a new outer size, and list column widths split from a list's inner width.
 * PlaceFirstDialogControls starts from InitialFirstDialogLayout and overwrites only the fields it
 * derives, so the first layout and the formulas must stay in step.
 */
#include "main/core/firstlayout.h"

#include <cmath>

namespace kv {

FirstDialogLayout InitialFirstDialogLayout() {
    FirstDialogLayout l;
    l.Image1_0 = {90, 96, 7485, 468};
    l.Label5 = {3264, 150, 3468, 300};
    l.SSTab1 = {90, 675, 7485, 4815};
    l.chkPristeNe = {96, 5640, 4812, 204};
    l.Shape1 = {0, 6015, 8295, 1005};
    l.cmdOpen = {3960, 6135, 1740, 450};
    l.cmdZrusit = {5850, 6135, 1740, 450};
    l.Image1_1 = {900, 660, 480, 420};
    l.Label3 = {4023, 576, 2952, 684};
    l.Label4 = {960, 1200, 2688, 252};
    l.txtJmeno = {960, 1440, 6015, 288};
    l.Label2 = {960, 2250, 4290, 255};
    l.lblDirDat = {960, 2550, 5310, 255};
    l.cmdChange = {3780, 2880, 3195, 348};
    l.cmdDirDat = {3780, 3280, 3195, 348};
    l.Label1 = {192, 384, 1740, 300};
    l.Dir1 = {1152, 384, 3564, 540};
    l.Drive1 = {4800, 384, 2124, 315};
    l.Toolbar1 = {5370, 930, 1170, 390};
    l.lstView2 = {90, 1440, 6735, 1830};
    l.lstView = {96, 384, 5268, 2892};
    l.chkShow = {5520, 720, 1215, 615};
    return l;
}

FirstDialogLayout PlaceFirstDialogControls(double W, double H, double C) {
    FirstDialogLayout l = InitialFirstDialogLayout();
    l.Image1_0.width = W - 418;
    l.Label5.left = W - 4044;
    l.SSTab1.width = W - 418;
    // The tab control takes whatever height is left after the title bar and 2060 twips: with H
    // 7500 and C 300 it gets 5140.
    l.SSTab1.height = H - C - 2060;

    // B is the tab control's bottom edge. The check box, the buttons and Shape1 hang from it, so
    // they follow every change of height.
    const double B = l.SSTab1.top + l.SSTab1.height;
    l.chkPristeNe.top = B + 154;
    l.cmdOpen.top = l.cmdZrusit.top = B + 594;
    l.cmdZrusit.left = W - 2062;
    // Open sits 180 twips left of Storno: with W 8000, Storno's left is 5938 and Open's is 5938 -
    // 1740 - 180 = 4018.
    l.cmdOpen.left = l.cmdZrusit.left - l.cmdOpen.width - 180;
    l.Shape1.top = l.cmdZrusit.top - 120;
    l.Shape1.width = W;

    const double SW = l.SSTab1.width, SH = l.SSTab1.height;
    l.lstView2.width = SW - 192;
    // The folder boxes get 30% of the tab height beyond 3372. At SH 5140, lstView2's top is 1768 *
    // 0.3 + 1440 = 1970.4 and its height is 5140 - 1970.4 - 96 = 3073.6.
    l.lstView2.top = (SH - 3372) * 0.3 + 1440;
    l.lstView2.height = SH - l.lstView2.top - 96;
    l.Dir1.width = SW - 3456;
    l.Dir1.height = l.lstView2.top - 504;
    l.Drive1.left = l.Dir1.left + l.Dir1.width + 84;
    l.Toolbar1.left = l.Dir1.left + l.Dir1.width + 648;
    l.Toolbar1.top = l.lstView2.top - 504;

    l.lstView.width = SW - 1752;
    l.lstView.height = SH - 480;
    l.chkShow.left = l.lstView.left + l.lstView.width + 200;

    l.txtJmeno.width = SW - 1920;
    l.Label3.left = l.txtJmeno.left + l.txtJmeno.width - l.Label3.width;
    l.cmdChange.left = l.txtJmeno.left + l.txtJmeno.width - l.cmdChange.width;
    l.cmdDirDat.left = l.cmdChange.left;
    return l;
}

namespace {
// Rounds L * sixths / 6 to the nearest whole number, with halves going away from zero (lround).
int Part(int L, int sixths) { return int(std::lround(double(L) * sixths / 6.0)); }
}  // namespace

std::array<int, 4> ExistingTaskColumnWidths(int L) {
    // A negative width counts as zero, which makes every column 0.
    if (L < 0) L = 0;
    const int uloha = Part(L, 2), komentar = Part(L, 3);
    // The date column takes what rounding leaves: L 1000 gives 333, 500 and 167, and the last
    // column is always 0.
    return {uloha, komentar, L - uloha - komentar, 0};
}

std::array<int, 5> RecentTaskColumnWidths(int L) {
    if (L < 0) L = 0;
    // With L 1000: 333, 167, 333, and the remainder 167.
    const int uloha = Part(L, 2), slozka = Part(L, 1), komentar = Part(L, 2);
    return {uloha, slozka, komentar, L - uloha - slozka - komentar, 0};
}

}  // namespace kv
