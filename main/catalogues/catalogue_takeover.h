// The first start of the main program: the offer to take over the previous
// version's materials catalogue, before anything else of the program runs.
//
// What holds:
//  - FirstStart (Korvex2017, "Settings") is read; only when it is 0 is the
//    previous version's CatDirectory (Korvex2011) looked at, and only when
//    katal32.mdb lies there is frmImportCat shown. FirstStart becomes "1"
//    at the end whatever happened.
//  - The chosen file is taken only when it opens as a materials catalogue
//    of our schema; otherwise the user is told why, and nothing is copied.
//  - katal32.mdb in the program folder is replaced through a temporary file
//    and a rename: a failed copy leaves the old file as it was and is
//    reported.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

#include "platform/core/fileerror.h"

namespace kv {

// Writes `bytes` as the file `path`, safely (ReplaceFileAtomically); tests
// may put a failing writer in its place.
using CatalogueFileWriter = std::function<plat::FileErrorKind(std::string_view path, std::string_view bytes)>;

// True when the file opens as a database holding the materials table with
// every column of our schema.
bool IsMaterialsCatalogueFile(const QString& path);

// Takes `source` over as katal32.mdb in `programFolder`, with the messages
// above. True when the file was copied.
bool TakeOverMaterialsCatalogue(const QString& source, const QString& programFolder,
                                const CatalogueFileWriter& writer = {});

// Main's first step.
void RunCatalogueTakeover(const CatalogueFileWriter& writer = {});

}  // namespace kv
