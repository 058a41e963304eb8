// What every program's windows share, set once right after the application
// object exists (SetUpDesktop): the form font the layouts are drawn for and
// the tab padding of their tab strips, the installed faces that stand in for
// the fonts the protocols and pictures name, and Qt's own dialogs (file,
// print, font) in Czech.
//
// The forms' positions and sizes are given in twips for a dialog font of
// 8.25 points with Arial's widths; Liberation Sans has the same advance
// widths, so a caption that fits there fits here. The protocols name
// "Arial CE", "Times New Roman CE" and "Courier New CE"; their tab stops
// hold only in faces with those widths, on the screen and on paper alike.
#pragma once

#include <QFont>
#include <QString>

namespace plat {

// The form font: Liberation Sans, 8.25 points (Arial where that is what
// the system has).
QFont FormFont();

// Makes the document font names resolve to metric-compatible faces where
// the system has no face of that name: Arial (also "Arial CE",
// "MS Sans Serif", Helvetica) to Liberation Sans, Times New Roman to
// Liberation Serif, Courier New to Liberation Mono. A face installed under
// the name itself still wins. Idempotent.
void MapDocumentFonts();

// Installs Qt's own Czech texts (qtbase_cs.qm) from `folder`, by default
// Qt's translations folder. False, and nothing changes, when the file is
// missing or unreadable: the standard dialogs then keep Qt's English.
// A second call replaces the first translator rather than adding another.
bool LoadQtTranslations(const QString& folder = QString());

// All of it: the form font becomes the application's font, tab captions get
// the narrow padding the forms' tab strips were drawn for, the document
// fonts are mapped and the Czech translations loaded. Called by every
// program's main() after its QApplication is made.
void SetUpDesktop();

}  // namespace plat
