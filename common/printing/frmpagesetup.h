// frmPageSetup: how the protocol is printed. A small preview of the sheet
// shows the print region; the margins are typed in centimetres (1 cm = 567
// twips); where the variant offers print types, the standard margins print
// pictures and the individual margins do not.
//
// Caller: ShowPageSetup(settings, variant). It loads the dialog with the
// variant's texts, sizes and scales the preview like the printer's sheet,
// paints the region, fills the boxes, selects the print type and shows the
// dialog modally. OK stores the settings (the variant's keys) and writes
// them back into `settings`; Cancel (also Esc) changes nothing. Where the
// variant says so, OK refuses margins that leave no printable width or
// height (individual margins, or a variant without types) with a message
// and stays open.
#pragma once

#include "common/printing/print_settings.h"
#include "common/printing/print_variant.h"
#include "platform/qt/forms.h"

#include <QDialog>
#include <QImage>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class PictureBox;

class frmPageSetup : public QDialog {
public:
    frmPageSetup();  // loads with the variant ShowPageSetup names

    QLabel* Label2 = nullptr;                      // explanation (variants with types)
    QGroupBox* Frame2 = nullptr;                   // print type (variants with types)
    std::array<QRadioButton*, 2> optTisk{};        // 0 standard, 1 individual
    PictureBox* Picture1 = nullptr;                // the sheet
    QWidget* Shape1 = nullptr;                     // its shadow
    QImage Picture2;                               // the sample page
    QGroupBox* Frame1 = nullptr;                   // the margins
    std::array<QLineEdit*, 4> txtB{};              // left, right, top, bottom, cm
    std::array<QLabel*, 8> Label1{};               // captions, then "cm"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;              // Esc

    // In twips, from the boxes (each product a Single).
    float LeftMarginTwips() const;
    float TopMarginTwips() const;
    float PrintableWidth() const;
    float PrintableHeight() const;

    void optTisk_Click();
    void txtB_Change();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend bool ShowPageSetup(PrintSettings& settings, const PrintVariant& variant, const QImage* picture);
    void PaintRegion(float left, float top, float width, float height);
    float Box(int i) const;

    const PrintVariant& variant_;
    PrintSettings* settings_ = nullptr;
    bool* stored_ = nullptr;
    bool activated_ = false;
    plat::FocusKeyFilter keys_;
};

// Runs the page setup for `settings`; true when OK stored new settings.
// `picture`, when given, is what the preview shows in the region instead of
// the sample page.
bool ShowPageSetup(PrintSettings& settings, const PrintVariant& variant,
                   const QImage* picture = nullptr);

}  // namespace kv
