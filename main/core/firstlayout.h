// Where the start dialog's controls go for a given outer size, in twips.
// Plain arithmetic, no widgets: the dialog applies it on every resize.
//
// W and H are the dialog's outer width and height (title bar and borders
// included), C the title bar's height. The controls of a tab are given
// relative to the tab control, the others relative to the form's inside.
// Whatever the formulas do not move keeps its place of the first layout.
#pragma once

#include <array>

namespace kv {

struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};

struct FirstDialogLayout {
    // form
    TwipRect Image1_0, Label5, SSTab1, chkPristeNe, Shape1, cmdOpen, cmdZrusit;
    // tab 0
    TwipRect Image1_1, Label3, Label4, txtJmeno, Label2, lblDirDat, cmdChange, cmdDirDat;
    // tab 1
    TwipRect Label1, Dir1, Drive1, Toolbar1, lstView2;
    // tab 2
    TwipRect lstView, chkShow;
};

// The first layout; its inside measures 7710 by 6690 twips.
inline constexpr int kFirstInsideWidth = 7710;
inline constexpr int kFirstInsideHeight = 6690;
FirstDialogLayout InitialFirstDialogLayout();

// The layout for outer size W x H with a title bar of C twips (W and H
// already at least the minimum size).
FirstDialogLayout PlaceFirstDialogControls(double W, double H, double C);

// Column widths of a list L wide, in sixths (ULOHA 2, KOMENTAR 3, CAS 1,
// CESTA 0 for the existing tasks; ULOHA 2, SLOZKA 1, KOMENTAR 2, CAS 1,
// CESTA 0 for the recent ones). Whole units: the date column takes what
// rounding leaves, so the widths always add up to L.
std::array<int, 4> ExistingTaskColumnWidths(int L);
std::array<int, 5> RecentTaskColumnWidths(int L);

}  // namespace kv
