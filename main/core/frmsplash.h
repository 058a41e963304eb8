// The splash window shown while the main program starts.
#pragma once

#include <QFrame>
#include <QWidget>

class QLabel;

namespace kv {

class frmUvod : public QWidget {
    Q_OBJECT
public:
    frmUvod();
    QFrame* Panel3D1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label6 = nullptr;   // product name and year
    QLabel* Label3 = nullptr;   // update label
    QLabel* Label1 = nullptr;   // legal notice, first line
    QLabel* Label4 = nullptr;   // legal notice, second line
    QLabel* Label5 = nullptr;   // status line
    QFrame* Shape2 = nullptr;   // progress bar
    QFrame* Shape1 = nullptr;

    // Progress bar width in twips.
    void setProgressTwips(int twips);
    int progressTwips() const { return progressTwips_; }
    // Topmost (always in front) or a normal window; position and size stay.
    void setTopmost(bool on);
    bool isTopmost() const;

private:
    int progressTwips_ = 0;
};

}  // namespace kv
