// Numbers of the calculation program's string table that the engine shows
// through CalcStatus. The texts themselves live in the program's string table;
// the engine only passes the number (and, for a few, a tail appended to the
// text, see CalcStatus).
#pragma once

namespace kv::calc::txt {

// Headings (ShowHeader).
inline constexpr int kHeadTemperatureField = 65172;  // "Výpočet pole teplot..."
inline constexpr int kHeadPressureField = 65178;     // "Výpočet pole tlaků..."
inline constexpr int kHeadPressureExcess = 65166;    // "Výpočet pole tlaků - odchylka: " + tail " 1.2 Pa"
inline constexpr int kHeadBalanceMonth = 65126;      // "Výpočet bilance - měsíc č. " + tail "3..."
inline constexpr int kHeadPrintingResults = 65127;   // "Tisk výsledků..."

// Status lines (ShowInfo).
inline constexpr int kInfoReadingInput = 65173;      // "Čtení vstupních dat, nulování..."
inline constexpr int kInfoGeneratingMesh = 65174;    // "Generování sítě prvků..."
inline constexpr int kInfoCountingUnknowns = 65175;  // "Stanovení počtu neznámých..."
inline constexpr int kInfoCountingNode = 65176;      // "Stanovení počtu neznámých... uzel č. " + node
inline constexpr int kInfoHeatFlows = 65177;         // "Výpočet tepelných toků..."
inline constexpr int kInfoDiagonalAddresses = 65199; // "Stanovení adres diag. prvků..."
inline constexpr int kInfoBuildingMatrix = 65169;    // "Vytvoření matice vodivosti..."
inline constexpr int kInfoMatrixOnDisk = 65136;      // "Vytváření matice na disku..."
inline constexpr int kInfoElement = 65170;           // "Analýza prvku č. " + tail "50..."
inline constexpr int kInfoBoundary = 65171;          // "Zavedení okr.podmínky č. " + tail "3..."
inline constexpr int kInfoFactorizing = 65196;       // "Rozklad matice soustavy (uzel " + tail "50)..."
inline constexpr int kInfoSubstitution = 65198;      // "Zpětná substituce (uzel " + tail "50)..."

// Errors (ShowError / FatalError).
inline constexpr int kErrAxes = 65194;               // "Chyba v zadání souřadnic os sítě!"
inline constexpr int kErrBoundary = 65195;           // "Chyba v zadání okrajových podmínek!"
inline constexpr int kErrTooLarge = 65168;           // "Příliš rozsáhlá úloha!"
inline constexpr int kErrNotPositiveDefinite = 65197;// "Matice soustavy není pozitivně definitní!"
inline constexpr int kErrDiskFull = 65167;           // "Nedostatek místa na disku - úloha nejde vypočítat!"
inline constexpr int kErrMonthlyFields = 65137;      // "Chyba při výpočtu polí pro měsíční okr. podmínky."
inline constexpr int kErrWrite = 65292;              // "Chyba při zápisu na disk!"
inline constexpr int kErrNegativeBase = 65293;       // "Chyba, záporný základ."
inline constexpr int kErrTaskBusy = 65283;           // "Úloha se právě počítá! ..."
inline constexpr int kErrOldResults = 65284;         // "Výsledky předchozího výpočtu nelze odstranit!" + the file
// The lock stem.lck cannot be taken because something else stands under its
// name (+ the file): a folder, a symbolic link, a named pipe or device, a
// file this user cannot open, a file naming no holder that this user may not
// write to on a disk that locks only for writers, the file of a run that has
// ended that this user may not remove.
inline constexpr int kErrLockIsFolder = 65400;       // "Zámek úlohy nelze vytvořit ani uzamknout! ..."
inline constexpr int kErrLockIsLink = 65401;
inline constexpr int kErrLockIsSpecial = 65402;
inline constexpr int kErrLockUnopenable = 65403;
inline constexpr int kErrLockReadOnly = 65410;       // "Zámek úlohy nelze uzamknout! ..."
inline constexpr int kErrLockStaleKept = 65412;
// The lock file names its holder (ShowLockHolder: %1 computer, %2 process,
// %3 start): a run of this computer; a run of another computer that holds the
// system's lock on it. Then runs that cannot be checked from here (+ the
// file): this computer keeps no locks on that disk (a run of another
// computer, or none named); the run named kept no lock on it; this user may
// not write to it where the disk locks only for writers; another run is
// taking over the file of a run that has ended.
inline constexpr int kErrTaskBusyHere = 65404;       // "Úloha se právě počítá! ... proces č. %2 ..."
inline constexpr int kErrTaskBusyThere = 65407;      // "Úloha se právě počítá! ... na počítači %1 ..."
inline constexpr int kErrTaskBusyElsewhere = 65405;  // "Úloha se možná právě počítá na jiném počítači! ..."
inline constexpr int kErrTaskBusyUnnamed = 65406;    // "Úloha se možná právě počítá! ..."
inline constexpr int kErrTaskBusyLockless = 65408;   // "... tento výpočet proto soubor zámku nezamkl ..."
inline constexpr int kErrTaskBusyReadOnly = 65409;   // "... Do souboru zámku nelze z tohoto počítače zapisovat ..."
inline constexpr int kErrTaskBusyTakeOver = 65411;   // "... jiný výpočet jej právě přebírá ..."
inline constexpr int kErrTaskBusyEndedLocked = 65413; // "... Soubor zámku nyní drží zamčený jiný proces ..."
inline constexpr int kErrTaskBusyNotShared = 65414;  // "... Tento počítač však jeho zámek nevidí ..."
// A lock file that names no run, where locks work: its maker may still run.
inline constexpr int kErrTaskBusyNobodyNamed = 65419; // "... Soubor zámku úlohy neuvádí, který výpočet jej drží ..."
// No lock file can be made (+ the file): the folder takes no new file, does
// not exist, has no room even for an empty file, or its disk failed (+ the
// system's name of the error).
inline constexpr int kErrLockFolderReadOnly = 65415; // "Zámek úlohy nelze vytvořit! ..."
inline constexpr int kErrLockFolderMissing = 65416;
inline constexpr int kErrLockNoRoom = 65417;
inline constexpr int kErrLockDiskError = 65418;
// The matrix's spill file stem.ag (+ the file): under its name stands what a
// run neither removes nor writes through (a folder, a named pipe, socket or
// device, or a link or file that cannot be removed), found before the old
// results go (the run is refused) or put there while the run went on (the
// run stops); any fault of the disk with it other than a want of room (+ the
// system's name of the error).
inline constexpr int kErrSpillNameTaken = 65420;      // "Dočasný soubor výpočtu nelze vytvořit! ..."
inline constexpr int kErrSpillNameTakenInRun = 65421;
inline constexpr int kErrSpillDiskError = 65422;      // "Chyba disku při práci s dočasným souborem výpočtu! ..."
// The same put there while the run went on, and gone again once the run had
// removed what stands under its temporaries' names (+ the file).
inline constexpr int kErrSpillNameTakenInRunNowFree = 65429;
// A result file (stem.tep, stem.csn, stem.bod) or the protocol stem.out that
// the run makes anew or writes on (+ the file): something else was put under
// its name during the run (the old results went before), and stands there
// still once the run has cleared the name as it clears its result names (a
// folder, a pipe, what cannot be removed); is gone from it; or the file the
// run made, or the task's folder, is no longer under its name.
inline constexpr int kErrResultNameTaken = 65423;     // "Soubor výsledků nelze zapsat! ..."
inline constexpr int kErrResultNameTakenNowFree = 65424;
inline constexpr int kErrResultNameLost = 65425;      // "Soubor výsledků nelze dále zapisovat! ..."
inline constexpr int kErrProtocolNameTaken = 65426;   // "Protokol výpočtu nelze zapsat! ..."
inline constexpr int kErrProtocolNameTakenNowFree = 65427;
inline constexpr int kErrProtocolNameLost = 65428;    // "Protokol výpočtu nelze dále zapisovat! ..."
// The task's folder (+ the folder as the run was given it): its name no
// longer leads to the folder the program held at its start (renamed, moved
// or removed, or another folder or a link put in its place), or the folder
// held is not the one the starter checked, found before the run began
// (nothing touched); or its name went elsewhere while the run went on
// (nothing more written), said once the run has cleared up in the folder
// held: none of its files nor an earlier result stays there (65431), or
// something under one of their names could not be removed (65435).
inline constexpr int kErrFolderGoneBeforeRun = 65430; // "Složku úlohy nelze použít! ..."
inline constexpr int kErrFolderGoneInRun = 65431;     // "Složku úlohy nelze dále používat! ..."
inline constexpr int kErrFolderGoneInRunLeft = 65435;
// The starter handed on a text that is no folder's identity (not
// "<decimal>:<decimal>": empty, or left in the environment from elsewhere),
// so the folder held cannot be confirmed as the one it checked (+ the folder
// as the run was given it). Nothing touched.
inline constexpr int kErrCheckedFolderUnreadable = 65436; // "Složku úlohy nelze použít! ..."
// The task's folder cannot be held (+ the folder as the run was given it),
// for a reason other than that it does not exist (kErrLockFolderMissing):
// this user may not search it or a folder on the way to it; this system
// offers no path into a held folder; the system refused to open it
// otherwise (+ the system's name of the error). Nothing touched.
inline constexpr int kErrFolderNotSearchable = 65432; // "Složku úlohy nelze otevřít! ..."
inline constexpr int kErrFolderNoWayIn = 65433;       // "Složku úlohy nelze použít! ..."
inline constexpr int kErrFolderUnopenable = 65434;    // "Složku úlohy nelze otevřít! ..."
// A name on the way to the task's folder fits two or more entries whose
// names differ only in case, none spelled as given (+ the folder as the run
// was given it, then each of those entries, one to a line). Nothing touched.
inline constexpr int kErrFolderAmbiguous = 65437;     // "Složku úlohy nelze určit! ..."

// The program's window and message boxes.
inline constexpr int kProgramCaption = 65180;        // "Korvex 2017 : Výpočet"
inline constexpr int kBoxTitle = 65500;              // "Chyba"
inline constexpr int kInputFile = 65280;             // "Chyba ve vstupním souboru %1."
inline constexpr int kInputFileAndLine = 65281;      // "Chyba ve vstupním souboru %1 na řádku %2."
inline constexpr int kRunEnded = 65282;              // "Výpočet byl ukončen."

// The last words of the protocol of a run that did not finish.
inline constexpr int kNotFinishedHeading = 65501;    // "VÝPOČET NEBYL DOKONČEN :"
inline constexpr int kStoppedByStorno = 65502;       // "Výpočet byl přerušen tlačítkem Storno."
inline constexpr int kResultsIncomplete = 65503;     // "Výsledky výpočtu proto chybějí nebo jsou neúplné."

}  // namespace kv::calc::txt
