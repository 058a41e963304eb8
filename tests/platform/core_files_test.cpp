// File names without regard to case, atomic replacement, error kinds.
#include "platform/core/files.h"
#include "platform/core/records.h"
#include "platform/core/work_file.h"
#include "platform/core/textfile.h"
#include "platform/core/zipwriter.h"

#include "core_tempdir.h"
#include "tests/support/flock_failure.h"
#include "tests/support/hang_guard.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plat::FileErrorKind;

namespace {

// Two runs of one test at once (two checkouts' runs on one machine) each
// have a folder of their own: the second's neither takes over nor removes
// the first's, made or gone.
TEST(CoreTempDir, TwoRunsOfOneTestAtOnceKeepTheirOwnFolders) {
    coretest::TempDir first;
    first.Write("task.lck", "x");
    {
        coretest::TempDir second;
        EXPECT_NE(second.Path(), first.Path());
        EXPECT_FALSE(second.Exists("task.lck"));
        EXPECT_TRUE(first.Exists("task.lck"));
    }
    EXPECT_EQ(first.Read("task.lck"), "x");
}

TEST(CoreFiles, JoinPath) {
    struct {
        const char* dir;
        const char* name;
        const char* path;
    } const cases[] = {
        {"/data/DAT", "a.kvx", "/data/DAT/a.kvx"},
        {"/data/DAT/", "a.kvx", "/data/DAT/a.kvx"},
        {"", "a.kvx", "/a.kvx"},
        {"/", "a.kvx", "/a.kvx"},
        {"rel", "b", "rel/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::JoinPath(c.dir, c.name), c.path) << c.dir;
    EXPECT_EQ(plat::DirName("/a/b.trn"), "/a");
    EXPECT_EQ(plat::DirName("/b.trn"), "/");
    EXPECT_EQ(plat::DirName("b.trn"), "");
    EXPECT_EQ(plat::BaseName("/a/b.trn"), "b.trn");
}

TEST(CoreFiles, NamesCompareWithoutCase) {
    struct {
        const char* name;
        const char* pattern;
        bool match;
    } const cases[] = {
        {"stěna.KVX", "*.kvx", true},   {"stena.kvx", "*.kvx", true}, {"stena.kvxa", "*.kvx", false},
        {"STEM.trn", "stem*", true},    {"xstem.trn", "stem*", false}, {"abc.DT3", "a?c.dt3", true},
        {"ac.dt3", "a?c.dt3", false},   {"ŽLUŤOUČKÝ.TXT", "žluťoučký.*", true},
        {"noext", "*.*", true},         {"a.b.c", "*.c", true},        {"", "*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
    EXPECT_TRUE(plat::EqualNoCase("Úloha.DT1", "úLOHA.dt1"));
    EXPECT_FALSE(plat::EqualNoCase("uloha.dt1", "úloha.dt1"));
    EXPECT_EQ(plat::FoldCase("ěščřžý"), "ĚŠČŘŽÝ");
}

TEST(CoreFiles, ResolvesFilesAndFoldersWhateverTheirCase) {
    coretest::TempDir t;
    t.Write("Data/Úlohy/Stena.TRN", "x");
    auto r = plat::ResolveNoCase(t.Path("data/ÚLOHY/stena.trn"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, t.Path("Data/Úlohy/Stena.TRN"));
    EXPECT_TRUE(plat::FileExistsNoCase(t.Path("DATA/úlohy/STENA.trn")));
    EXPECT_FALSE(plat::FileExistsNoCase(t.Path("data/úlohy")));  // a folder is no file
    EXPECT_TRUE(plat::DirExistsNoCase(t.Path("data/úlohy")));
    EXPECT_FALSE(plat::ResolveNoCase(t.Path("data/other/stena.trn")).has_value());
    EXPECT_EQ(plat::FileLengthNoCase(t.Path("data/úlohy/stena.trn")), 1);
    EXPECT_EQ(plat::FileLengthNoCase(t.Path("data/úlohy/none.trn")), -1);
    // a name that does not exist yet keeps its spelling under the resolved folder
    EXPECT_EQ(plat::ResolveForCreate(t.Path("DATA/úlohy/New.OUT")), t.Path("Data/Úlohy/New.OUT"));
}

TEST(CoreFiles, ExistenceTestSaysWhyItCouldNotBeMade) {
    coretest::TempDir t;
    t.Write("Data/Roh.KVX", "x");
    std::filesystem::create_directories(t.Path("Data/folder.kvx"));
    struct {
        std::string path;
        FileErrorKind kind;
        bool exists;
    } const cases[] = {
        {t.Path("data/roh.kvx"), FileErrorKind::None, true},
        {t.Path("DATA/ROH.KVX"), FileErrorKind::None, true},
        {t.Path("data/other.kvx"), FileErrorKind::None, false},
        {t.Path("data/folder.kvx"), FileErrorKind::None, false},   // a folder is no file
        {t.Path("missing/roh.kvx"), FileErrorKind::None, false},   // nothing exists there
        {t.Path("data/" + std::string(300, 'a') + ".kvx"), FileErrorKind::BadFileName, false},
        {t.Path("data/"), FileErrorKind::BadFileName, false},
    };
    for (const auto& c : cases) {
        bool exists = !c.exists;
        EXPECT_EQ(plat::ProbeFileNoCase(c.path, exists), c.kind) << c.path;
        EXPECT_EQ(exists, c.exists) << c.path;
    }
}

TEST(CoreFiles, ReadOnlyMarkProtectsAFileEvenFromAnAdministrator) {
    coretest::TempDir t;
    t.Write("roh.kvx", "x");
    EXPECT_FALSE(plat::IsWriteProtected(t.Path("ROH.kvx")));
    fs::permissions(t.Path("roh.kvx"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(plat::IsWriteProtected(t.Path("ROH.kvx")));
    EXPECT_FALSE(plat::IsWriteProtected(t.Path("missing.kvx")));
    EXPECT_FALSE(plat::IsWriteProtected(t.Path()));  // a folder is no file
    fs::permissions(t.Path("roh.kvx"), fs::perms::owner_all);
}

TEST(CoreFiles, ExactNameWinsOverTwinsAndNoneExactIsAmbiguous) {
    coretest::TempDir t;
    t.Write("a.trn", "small");
    t.Write("A.TRN", "capital");
    t.Write("Ulohy/b.out", "");
    t.Write("ULOHY/b.out", "");
    EXPECT_EQ(*plat::ResolveNoCase(t.Path("A.TRN")), t.Path("A.TRN"));
    EXPECT_EQ(*plat::ResolveNoCase(t.Path("a.trn")), t.Path("a.trn"));
    // Neither is named: nothing tells which is meant.
    EXPECT_FALSE(plat::ResolveNoCase(t.Path("a.TRN")).has_value());
    EXPECT_FALSE(plat::FileExistsNoCase(t.Path("A.trn")));
    EXPECT_EQ(plat::FileLengthNoCase(t.Path("A.trn")), -1);
    EXPECT_FALSE(plat::ResolveNoCase(t.Path("ulohy/b.out")).has_value());
    EXPECT_EQ(*plat::ResolveNoCase(t.Path("Ulohy/B.OUT")), t.Path("Ulohy/b.out"));
}

TEST(CoreFiles, ListsMatchingFilesOnly) {
    coretest::TempDir t;
    t.Write("b.KVX", "");
    t.Write("a.kvx", "");
    t.Write("c.trn", "");
    t.Write(".hidden.kvx", "");
    fs::create_directories(t.Path("dir.kvx"));
    EXPECT_EQ(plat::ListMatching(t.Path(), "*.kvx"), (std::vector<std::string>{"a.kvx", "b.KVX"}));
    EXPECT_EQ(plat::ListMatching(t.Path(), "*.KVX", true),
              (std::vector<std::string>{"a.kvx", "b.KVX", "dir.kvx"}));
    EXPECT_TRUE(plat::ListMatching(t.Path("missing"), "*").empty());
}

// Where a write of a name goes, given what lies in the folder: the exact
// file, else the one file of that name in another case (keeping its
// spelling), else the name as given; never one of two twins that the name
// does not name exactly.
TEST(CoreFiles, WriteGoesToTheFileTheNameResolvesTo) {
    struct Case {
        const char* what;
        std::vector<const char*> folder;
        const char* name;
        FileErrorKind kind;
        const char* actual;
    } const cases[] = {
        {"nothing there", {"stem.tep"}, "ULOHY/stem.trn", FileErrorKind::None, "Ulohy/stem.trn"},
        {"the exact name", {"stem.TRN", "STEM.trn", "stem.trn"}, "ULOHY/stem.trn", FileErrorKind::None,
         "Ulohy/stem.trn"},
        {"one file in another case", {"STEM.TRN"}, "ulohy/stem.trn", FileErrorKind::None, "Ulohy/STEM.TRN"},
        {"two twins, neither named", {"stem.TRN", "STEM.trn"}, "Ulohy/stem.trn", FileErrorKind::Other, ""},
        {"a missing folder", {}, "nofolder/x.trn", FileErrorKind::PathNotFound, ""},
        {"no name", {}, "Ulohy/", FileErrorKind::BadFileName, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir t;
        fs::create_directories(t.Path("Ulohy"));
        for (const char* f : c.folder) t.Write(std::string("Ulohy/") + f, f);
        std::string actual = "unchanged";
        ASSERT_EQ(plat::ResolveForWrite(t.Path(c.name), actual), c.kind);
        EXPECT_EQ(actual, c.kind == FileErrorKind::None ? t.Path(c.actual) : "unchanged");
        // Finding where to write removes nothing.
        for (const char* f : c.folder) EXPECT_EQ(t.Read(std::string("Ulohy/") + f), f);
    }
}

TEST(CoreFiles, RemoveAndRenameWithoutCase) {
    coretest::TempDir t;
    t.Write("stem.OUT", "protocol");
    EXPECT_EQ(plat::RemoveNoCase(t.Path("STEM.Out")), FileErrorKind::None);
    EXPECT_FALSE(t.Exists("stem.OUT"));
    EXPECT_EQ(plat::RemoveNoCase(t.Path("stem.out")), FileErrorKind::FileNotFound);

    t.Write("stem.TRF", "converted");
    t.Write("stem.dt3", "old layout");
    ASSERT_EQ(plat::RenameNoCase(t.Path("stem.trf"), t.Path("stem.DT3")), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.dt3"), "converted");  // replaced under its own spelling
    EXPECT_FALSE(t.Exists("stem.DT3"));
    EXPECT_FALSE(t.Exists("stem.TRF"));
    // only the case changes
    ASSERT_EQ(plat::RenameNoCase(t.Path("STEM.dt3"), t.Path("stem.DT3")), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.DT3"), "converted");
    EXPECT_FALSE(t.Exists("stem.dt3"));
    EXPECT_EQ(plat::RenameNoCase(t.Path("none"), t.Path("x")), FileErrorKind::FileNotFound);
}

// A folder renamed away while a program works in it: its old path leads
// nowhere, to another folder or through a link to another folder, the held
// one still to what the program left, found without regard to case as in
// any folder, and what is made or removed through it stays there. The held
// folder tells that its name leads elsewhere, and names a file in it by
// that name. A folder removed holds nothing, even where a new one stands
// under its name.
TEST(CoreFiles, AHeldFolderIsReadWhereverItWent) {
    coretest::TempDir t;
    enum class Under { Nothing, NewFolder, LinkToAnother, LinkToItself };
    struct Case {
        const char* what;
        bool removed;  // else renamed
        Under under;   // what stands under its old name then
    };
    const Case cases[] = {
        {"renamed", false, Under::Nothing},
        {"renamed, a new folder under its name", false, Under::NewFolder},
        {"renamed, a link to another folder under its name", false, Under::LinkToAnother},
        {"renamed, a link to itself under its name", false, Under::LinkToItself},
        {"removed", true, Under::Nothing},
        {"removed, a new folder under its name", true, Under::NewFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"Úloha", "moved", "another"}) fs::remove_all(t.Path(name));
        t.Write("Úloha/blok.AG", "spill");
        t.Write("another/blok.ag", "another task's");
        const plat::HeldFolder held(t.Path("Úloha"));
        ASSERT_TRUE(held.IsHeld());
        EXPECT_TRUE(held.StillNamed());
        t.Write("Úloha/blok.lck", "holder");
        if (c.removed) fs::remove_all(t.Path("Úloha"));
        else fs::rename(t.Path("Úloha"), t.Path("moved"));
        if (c.under == Under::NewFolder) t.Write("Úloha/blok.ag", "another task's");
        if (c.under == Under::LinkToAnother) fs::create_directory_symlink(t.Path("another"), t.Path("Úloha"));
        if (c.under == Under::LinkToItself) fs::create_directory_symlink(t.Path("moved"), t.Path("Úloha"));
        EXPECT_EQ(held.StillNamed(), c.under == Under::LinkToItself);
        const std::string in = held.Path();
        EXPECT_EQ(plat::ResolveNoCase(in + "/blok.ag").has_value(), !c.removed);
        std::string bytes;
        EXPECT_EQ(plat::ReadWholeFile(in + "/BLOK.LCK", bytes), c.removed ? FileErrorKind::FileNotFound : FileErrorKind::None);
        EXPECT_EQ(bytes, c.removed ? "" : "holder");
        EXPECT_EQ(plat::ListMatching(in, "blok.*").size(), c.removed ? 0u : 2u);
        EXPECT_EQ(plat::ShownPath(in + "/blok.lck"), t.Path("Úloha") + "/blok.lck");
        if (c.removed) continue;
        // Made and removed in the folder held, never in what its name leads to.
        EXPECT_EQ(plat::RemoveNoCase(in + "/blok.ag"), FileErrorKind::None);
        EXPECT_EQ(plat::ReplaceFileAtomically(in + "/blok.tep", "results"), FileErrorKind::None);
        EXPECT_EQ(t.Read("another/blok.ag"), "another task's");
        EXPECT_FALSE(t.Exists("another/blok.tep"));
        EXPECT_EQ(t.Read("moved/blok.tep"), "results");
        EXPECT_FALSE(t.Exists("moved/blok.AG"));
    }
    // Paths into no folder held are shown as they are.
    for (const std::string& path : {std::string("/proc/self/fd/987654/x"), std::string("/proc/self/fd/"),
                                   std::string("/proc/self/fdx"), t.Path("x")})
        EXPECT_EQ(plat::ShownPath(path), path);
    const plat::HeldFolder none(t.Path("none"));
    EXPECT_FALSE(none.IsHeld());
    EXPECT_EQ(none.Path(), "");
    t.Write("file", "x");
    EXPECT_FALSE(plat::HeldFolder(t.Path("file")).IsHeld());
}

// A folder an open task holds and guards, reached through the descriptor
// it is held by: every writer of the platform works in it while its name
// leads there. Once the folder was renamed and something else put under
// its name (a link to another user's folder, an empty folder) or nothing,
// each refuses: nothing is made, changed or removed, in the folder held or
// in what stands under the name; what is read is the task's own, wherever
// its folder went. A held folder that is not guarded (a calculation that
// clears up after its folder went) goes on.
TEST(CoreFiles, AGuardedFolderIsWorkedInOnlyWhileItsNameLeadsThere) {
    coretest::TempDir t;
    const std::string task = t.Path("Úloha");
    enum class Under { Itself, Nothing, EmptyFolder, LinkToAnother };
    struct Op {
        const char* what;
        std::function<FileErrorKind(const std::string& stem)> run;  // on "<folder>/blok."
        const char* made;  // the file it makes or changes, else null
        bool changes = true;  // else it only reads
    };
    const Op ops[] = {
        {"replaced", [](const std::string& s) { return plat::ReplaceFileAtomically(s + "kvx", "task"); }, "blok.kvx"},
        {"written as text", [](const std::string& s) {
             plat::TextWriter w;
             if (const FileErrorKind k = w.Create(s + "trn"); k != FileErrorKind::None) return k;
             w.WriteLine("input");
             return w.Close();
         }, "blok.trn"},
        {"a record put", [](const std::string& s) {
             plat::RecordFile f;
             if (const FileErrorKind k = f.Open(s + "dt1", 4); k != FileErrorKind::None) return k;
             return f.Put(1, plat::ByteRecord(std::string("head")));
         }, "blok.dt1"},
        {"removed", [](const std::string& s) { return plat::RemoveNoCase(s + "out"); }, "blok.out"},
        {"renamed", [](const std::string& s) { return plat::RenameNoCase(s + "tep", s + "bod"); }, "blok.bod"},
        {"made when missing", [](const std::string& s) {
             const int fd = plat::CreateMissingFile(s + "dt3", O_WRONLY);
             if (fd < 0) return FileErrorKind::PathNotFound;
             ::close(fd);
             return FileErrorKind::None;
         }, "blok.dt3"},
        {"backed up", [](const std::string& s) { return plat::MakeBackupCopy(s + "csn", s + "tst"); }, "blok.tst"},
        {"emptied", [](const std::string& s) {
             return plat::EmptyOwnFile(s + "tep") ? FileErrorKind::None : FileErrorKind::PathNotFound;
         }, "blok.tep"},
        // Refused as the packing begins, before any file is read for it.
        {"packing begun", [](const std::string& s) {
             plat::ZipWriter zip;
             return zip.Open(s + "zip");
         }, nullptr, true},
        {"packed", [](const std::string& s) {
             plat::ZipWriter zip;
             if (const FileErrorKind k = zip.Open(s + "zip"); k != FileErrorKind::None) return k;
             return zip.Commit();
         }, "blok.zip"},
        {"read", [](const std::string& s) {
             std::string bytes;
             const FileErrorKind k = plat::ReadWholeFile(s + "csn", bytes);
             return k == FileErrorKind::None && bytes != "own csn" ? FileErrorKind::Other : k;
         }, nullptr, false},
    };
    struct Case {
        const char* what;
        Under under;  // what stands under the folder's name when the work is done
    };
    const Case cases[] = {
        {"the folder stands", Under::Itself},
        {"renamed", Under::Nothing},
        {"renamed, an empty folder under its name", Under::EmptyFolder},
        {"renamed, a link to another folder under its name", Under::LinkToAnother},
    };
    auto filesOf = [](const std::string& dir) {
        std::map<std::string, std::string> files;
        if (!fs::exists(dir)) return files;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    for (const Op& op : ops) {
        for (const Case& c : cases) {
            for (const bool guarded : {true, false}) {
                SCOPED_TRACE(std::string(op.what) + ", " + c.what + (guarded ? ", guarded" : ", held only"));
                for (const char* name : {"Úloha", "moved", "another"}) fs::remove_all(t.Path(name));
                for (const char* ext : {"out", "tep", "csn"}) {
                    t.Write(std::string("Úloha/blok.") + ext, std::string("own ") + ext);
                    t.Write(std::string("another/blok.") + ext, std::string("another's ") + ext);
                }
                const auto another = filesOf(t.Path("another"));
                std::optional<plat::HeldFolder> held(std::in_place, task);
                if (guarded) plat::GuardFolder(*held);
                if (c.under != Under::Itself) fs::rename(task, t.Path("moved"));
                if (c.under == Under::EmptyFolder) fs::create_directory(task);
                if (c.under == Under::LinkToAnother) fs::create_directory_symlink(t.Path("another"), task);
                EXPECT_EQ(plat::HeldFolderState(held->Path()),
                          c.under == Under::Itself ? plat::HeldState::Named : plat::HeldState::Lost);
                const FileErrorKind k = op.run(held->Path() + "/blok.");
                EXPECT_EQ(filesOf(t.Path("another")), another);
                const std::string own = c.under == Under::Itself ? "Úloha/" : "moved/";
                if (c.under == Under::Itself || !guarded || !op.changes) {
                    EXPECT_EQ(k, FileErrorKind::None);
                    if (op.made && std::string(op.what) != "removed") { EXPECT_TRUE(t.Exists(own + op.made)); }
                    if (std::string(op.what) == "removed") { EXPECT_FALSE(t.Exists(own + "blok.out")); }
                } else {
                    EXPECT_EQ(k, FileErrorKind::PathNotFound);
                    EXPECT_EQ(filesOf(t.Path("moved")).size(), 3u);
                    EXPECT_EQ(t.Read("moved/blok.out"), "own out");
                    EXPECT_EQ(t.Read("moved/blok.tep"), "own tep");
                }
                if (c.under == Under::EmptyFolder) { EXPECT_TRUE(fs::is_empty(task)); }
                held.reset();
                if (fs::is_symlink(task)) fs::remove(task);
            }
        }
    }
}

// Two tasks whose folders stood under one name at different moments: the
// first task's folder renamed away by its user and a new folder made under
// the name for a second task. Each works in its own folder through the
// folder it holds; the first, whose folder left the name, is refused and
// makes nothing in the second's. No path by the folder's name is turned
// into a path of either.
TEST(CoreFiles, TwoTasksHeldUnderOneFolderNameEachWorkInTheirOwn) {
    coretest::TempDir t;
    const std::string name = t.Path("proj");
    t.Write("proj/prvni.kvx", "first");
    plat::HeldFolder first(name);
    plat::GuardFolder(first);
    fs::rename(name, t.Path("proj-old"));
    t.Write("proj/druha.kvx", "second");
    plat::HeldFolder second(name);
    plat::GuardFolder(second);

    EXPECT_EQ(plat::HeldFolderState(first.Path()), plat::HeldState::Lost);
    EXPECT_EQ(plat::HeldFolderState(second.Path()), plat::HeldState::Named);
    EXPECT_EQ(plat::HeldFolderState(name), plat::HeldState::NotHeld);
    EXPECT_EQ(plat::ReplaceFileAtomically(second.Path() + "/druha.kvx", "second again"), FileErrorKind::None);
    EXPECT_EQ(plat::ReplaceFileAtomically(first.Path() + "/prvni.kvx", "first again"), FileErrorKind::PathNotFound);
    EXPECT_EQ(t.Read("proj/druha.kvx"), "second again");
    EXPECT_EQ(t.Read("proj-old/prvni.kvx"), "first");
    EXPECT_FALSE(t.Exists("proj/prvni.kvx"));
    // A path by the name is the name's, not a held folder's.
    std::string use;
    EXPECT_EQ(plat::GuardedPath(name + "/x", use), FileErrorKind::None);
    EXPECT_EQ(use, name + "/x");
    // Each is named to the user by the name it was held by.
    EXPECT_EQ(plat::ShownPath(first.Path() + "/prvni.kvx"), name + "/prvni.kvx");
    EXPECT_EQ(plat::ShownPath(second.Path()), name);
}

// A folder is held by its name found without regard to case, as every file
// of a task is: the folder the disk spells otherwise is the one held, it
// is known (still named, shown, guarded) by the disk's spelling, and the
// guard's rules hold for it as for any. A name that only twins match, on
// the way or at its end, holds nothing and says so; one that none matches
// is missing.
TEST(CoreFiles, AFolderIsHeldByItsNameInAnyCase) {
    using Unheld = plat::HeldFolder::Unheld;
    coretest::TempDir t;
    t.Write("Data/Pripad/blok.kvx", "task");
    t.Write("Twins/ab/x/blok.kvx", "");
    t.Write("Twins/AB/x/blok.kvx", "");
    struct Case {
        const char* what;
        std::string given;
        std::string held;  // its name on the disk; empty: none held, for `why`
        Unheld why = Unheld::None;
    };
    const Case cases[] = {
        {"as the disk spells it", t.Path("Data/Pripad"), t.Path("Data/Pripad")},
        {"its own name in another case", t.Path("Data/PRIPAD"), t.Path("Data/Pripad")},
        {"a folder on its way in another case", t.Path("data/Pripad"), t.Path("Data/Pripad")},
        {"every part in another case, a final slash", t.Path("DATA/pripad/"), t.Path("Data/Pripad")},
        {"the exact one of twins", t.Path("TWINS/AB"), t.Path("Twins/AB")},
        {"a name only twins match", t.Path("Twins/Ab"), "", Unheld::Ambiguous},
        {"a folder beyond a name only twins match", t.Path("Twins/Ab/x"), "", Unheld::Ambiguous},
        {"a name of none", t.Path("Data/Jiny"), "", Unheld::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plat::HeldFolder held(c.given);
        ASSERT_EQ(held.IsHeld(), !c.held.empty());
        EXPECT_EQ(held.WhyNotHeld(), c.why);
        if (c.held.empty()) {
            EXPECT_EQ(held.Name(), c.given);
            continue;
        }
        EXPECT_EQ(held.Name(), c.held);
        EXPECT_TRUE(held.StillNamed());
        EXPECT_EQ(plat::ShownPath(held.Path() + "/blok.kvx"), c.held + "/blok.kvx");
        struct stat named {};
        ASSERT_EQ(::stat(c.held.c_str(), &named), 0);
        EXPECT_TRUE(held.Is(std::to_string(named.st_dev) + ":" + std::to_string(named.st_ino)));
    }
    // Held in another case and guarded: worked in while the name leads
    // there, refused once another folder stands under the disk's spelling.
    const plat::HeldFolder held(t.Path("data/PRIPAD"));
    plat::GuardFolder(held);
    EXPECT_EQ(plat::HeldFolderState(held.Path()), plat::HeldState::Named);
    EXPECT_EQ(plat::ReplaceFileAtomically(held.Path() + "/BLOK.kvx", "again"), FileErrorKind::None);
    EXPECT_EQ(t.Read("Data/Pripad/blok.kvx"), "again");
    fs::rename(t.Path("Data/Pripad"), t.Path("Data/moved"));
    t.Write("Data/Pripad/blok.kvx", "another task's");
    EXPECT_FALSE(held.StillNamed());
    EXPECT_EQ(plat::HeldFolderState(held.Path()), plat::HeldState::Lost);
    EXPECT_EQ(plat::ReplaceFileAtomically(held.Path() + "/blok.kvx", "lost"), FileErrorKind::PathNotFound);
    EXPECT_EQ(t.Read("Data/Pripad/blok.kvx"), "another task's");
    EXPECT_EQ(t.Read("Data/moved/blok.kvx"), "again");
}

// A path through a guarded folder, asked for while its name led there,
// goes on into the folder held whatever is swapped meanwhile; the guard
// ends with its holder.
TEST(CoreFiles, APathThroughAGuardedFolderLeadsIntoItWhateverIsSwapped) {
    coretest::TempDir t;
    const std::string task = t.Path("Úloha");
    t.Write("Úloha/blok.csn", "own csn");
    t.Write("another/blok.csn", "another's csn");
    auto held = std::make_unique<plat::HeldFolder>(task);
    plat::GuardFolder(*held);
    std::string use;
    ASSERT_EQ(plat::GuardedPath(held->Path() + "/blok.kvx", use), FileErrorKind::None);
    EXPECT_EQ(plat::ShownPath(use), task + "/blok.kvx");
    fs::rename(task, t.Path("moved"));
    fs::create_directory_symlink(t.Path("another"), task);
    {
        plat::SafeFileWriter w;
        ASSERT_EQ(w.Open(use), FileErrorKind::PathNotFound);  // asked again: refused
    }
    fs::remove(task);
    fs::rename(t.Path("moved"), task);
    plat::SafeFileWriter w;
    ASSERT_EQ(w.Open(use), FileErrorKind::None);
    fs::rename(task, t.Path("moved"));
    fs::create_directory_symlink(t.Path("another"), task);
    ASSERT_EQ(w.Write("task"), FileErrorKind::None);
    EXPECT_EQ(w.Commit(), FileErrorKind::None);
    EXPECT_EQ(t.Read("moved/blok.kvx"), "task");
    EXPECT_FALSE(t.Exists("another/blok.kvx"));
    const std::string path = held->Path();
    held.reset();
    EXPECT_EQ(plat::HeldFolderState(path), plat::HeldState::NotHeld);
}

// A held folder is known by its device and inode, as one process hands it
// on to another: the folder itself wherever it went, never another put
// under its name; a text written otherwise names none.
TEST(CoreFiles, AHeldFolderIsKnownByItsIdentity) {
    coretest::TempDir t;
    t.Write("Úloha/blok.trn", "task");
    t.Write("another/blok.trn", "task");
    struct stat named {};
    ASSERT_EQ(::stat(t.Path("Úloha").c_str(), &named), 0);
    const plat::HeldFolder held(t.Path("Úloha")), another(t.Path("another"));
    const std::string identity = held.Identity();
    EXPECT_EQ(identity, std::to_string(named.st_dev) + ":" + std::to_string(named.st_ino));
    // Renamed away, a link to the other folder put under its name.
    fs::rename(t.Path("Úloha"), t.Path("moved"));
    fs::create_directory_symlink(t.Path("another"), t.Path("Úloha"));
    const plat::HeldFolder underTheName(t.Path("Úloha"));
    EXPECT_EQ(held.Identity(), identity);
    struct Case {
        const char* what;
        std::string text;
        bool is;
    };
    const Case cases[] = {
        {"its own identity", identity, true},
        {"the other folder's", another.Identity(), false},
        {"the folder now under its name", underTheName.Identity(), false},
        {"empty", "", false},
        {"no number", "folder", false},
        {"the device alone", std::to_string(named.st_dev), false},
        {"a leading zero", "0" + identity, false},
        {"a blank after it", identity + " ", false},
        {"the last digit left off", identity.substr(0, identity.size() - 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(held.Is(c.text), c.is);
    }
    const plat::HeldFolder none(t.Path("none"));
    EXPECT_EQ(none.Identity(), "");
    EXPECT_FALSE(none.Is(""));
    EXPECT_FALSE(none.Is(identity));
}

// What holding a folder answers in a child process of a user whom the
// folders' rights bind (root runs it as nobody, who then owns what the test
// made): whether it is held, why not and the system's error, whether the
// folder's file blok.trn is read through it, and whether a folder not held
// gives neither a path nor an identity. Nothing when the child gave no
// answer.
struct Holding {
    bool held = false;
    plat::HeldFolder::Unheld why = plat::HeldFolder::Unheld::None;
    int error = 0;
    bool readThrough = false;
    bool nothingGiven = false;
};
std::optional<Holding> HoldAsAUserWhomRightsBind(const std::string& path) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(1);
        const plat::HeldFolder folder(path);
        std::string bytes;
        const bool read = folder.IsHeld() &&
                          plat::ReadWholeFile(folder.Path() + "/blok.trn", bytes) == FileErrorKind::None &&
                          bytes == "task";
        const int got[5] = {folder.IsHeld(), int(folder.WhyNotHeld()), folder.Error(), read,
                            folder.Path().empty() && folder.Identity().empty()};
        (void)!::write(out[1], got, sizeof got);
        ::_exit(0);
    }
    ::close(out[1]);
    int got[5] = {};
    const ssize_t n = child > 0 ? ::read(out[0], got, sizeof got) : 0;
    ::close(out[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    if (n != sizeof got) return std::nullopt;
    return Holding{got[0] != 0, plat::HeldFolder::Unheld(got[1]), got[2], got[3] != 0, got[4] != 0};
}

// A folder is held wherever this user may search it and a path through the
// descriptor leads into it, also where the folder may not be listed (a
// shared folder of mode 0311 or 0111: every file operation in it only
// searches it). Otherwise nothing is held, and why says which: no folder
// under the path, a folder this user may not search (itself, or one on the
// way to it), a system without a path through the descriptor (no /proc),
// another refusal of the system.
TEST(CoreFiles, AFolderIsHeldWhereItMayBeSearchedAndElseSaysWhy) {
    using Unheld = plat::HeldFolder::Unheld;
    enum class Made { Nothing, Folder, File, LinkToItself };
    struct Case {
        const char* what;
        Made made;
        fs::perms mode;         // of the folder made
        fs::perms parentMode;   // of the folder it lies in
        bool noPathThrough;
        Unheld why;
        int error;
    };
    const fs::perms open = fs::perms(0755);
    const Case cases[] = {
        {"a folder", Made::Folder, open, open, false, Unheld::None, 0},
        {"a folder that may be searched and written, not listed", Made::Folder, fs::perms(0311), open, false,
         Unheld::None, 0},
        {"a folder that may only be searched", Made::Folder, fs::perms(0111), open, false, Unheld::None, 0},
        {"nothing under the path", Made::Nothing, open, open, false, Unheld::Missing, ENOENT},
        {"a file under the path", Made::File, fs::perms(0644), open, false, Unheld::Missing, ENOTDIR},
        {"a link that leads to itself", Made::LinkToItself, open, open, false, Unheld::Other, ELOOP},
        {"a folder that may not be searched", Made::Folder, fs::perms(0600), open, false, Unheld::NotSearchable,
         EACCES},
        {"a folder in one that may not be searched", Made::Folder, open, fs::perms(0600), false,
         Unheld::NotSearchable, EACCES},
        {"a folder on a system without a path through the descriptor", Made::Folder, open, open, true,
         Unheld::NoWayIn, 0},
    };
    coretest::TempDir t;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string parent = t.Path("row" + std::to_string(++row)), path = parent + "/task";
        fs::create_directory(parent);
        if (c.made == Made::Folder) t.Write("row" + std::to_string(row) + "/task/blok.trn", "task");
        if (c.made == Made::File) t.Write("row" + std::to_string(row) + "/task", "task");
        if (c.made == Made::LinkToItself) fs::create_symlink("task", path);
        if (::geteuid() == 0) {
            for (const std::string& made : {parent, path, path + "/blok.trn"}) ::lchown(made.c_str(), 65534, 65534);
        }
        if (c.made == Made::Folder || c.made == Made::File) fs::permissions(path, c.mode);
        fs::permissions(parent, c.parentMode);
        std::optional<kvtest::NoPathThroughDescriptors> noProc;
        if (c.noPathThrough) noProc.emplace();
        const std::optional<Holding> got = HoldAsAUserWhomRightsBind(path);
        noProc.reset();
        fs::permissions(parent, open);
        if (c.made == Made::Folder) fs::permissions(path, open);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->held, c.why == Unheld::None);
        EXPECT_EQ(got->why, c.why);
        EXPECT_EQ(got->error, c.error) << std::strerror(got->error);
        EXPECT_EQ(got->readThrough, c.why == Unheld::None) << "the folder's file read through the folder held";
        EXPECT_EQ(got->nothingGiven, c.why != Unheld::None);
    }
}

TEST(CoreFiles, AtomicReplaceWritesWholeFileUnderItsSpelling) {
    coretest::TempDir t;
    t.Write("stem.TRN", "old");
    ASSERT_EQ(plat::ReplaceFileAtomically(t.Path("stem.trn"), "new content"), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.TRN"), "new content");
    EXPECT_FALSE(t.Exists("stem.trn"));
    std::string bytes;
    ASSERT_EQ(plat::ReadWholeFile(t.Path("STEM.trn"), bytes), FileErrorKind::None);
    EXPECT_EQ(bytes, "new content");
    // nothing but the target is left in the folder
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path()), fs::directory_iterator()), 1);
    ASSERT_EQ(plat::CopyFileNoCase(t.Path("Stem.Trn"), t.Path("copy.trn")), FileErrorKind::None);
    EXPECT_EQ(t.Read("copy.trn"), "new content");
}

// The mode a program's file gets where it replaces what stood under its name
// in a folder that may be open to everyone. Another user's set-uid program
// put under a task file's name must never become a set-uid program of this
// user's, nor a link lend the mode of the file it leads to; another user's
// file replaced by an administrator stays that user's, unless it has a
// second name: anyone may link a file open to all into a folder of theirs,
// and what an administrator writes under that name is never given away.
TEST(CoreFiles, AReplacedFileTakesItsModeOnlyFromTheUsersOwnRegularFile) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t fresh = 0666 & ~mask;
    enum class Put { Nothing, OwnFile, LinkToOwnFile, Pipe, OthersFile, OthersFileOfTwoNames };
    struct Case {
        const char* what;
        Put put;
        mode_t before;  // of the file under the name, or the link's target
        mode_t after;
        uid_t owner = ::geteuid();  // after
    };
    std::vector<Case> cases = {
        {"nothing under the name", Put::Nothing, 0, fresh},
        {"the user's own file", Put::OwnFile, 0640, 0640},
        {"the user's own set-uid program", Put::OwnFile, 04755, 0755},
        {"the user's own file with set-gid and sticky bits", Put::OwnFile, 03770, 0770},
        {"a link to the user's own file", Put::LinkToOwnFile, 0600, fresh},
        {"a named pipe", Put::Pipe, 0666, fresh},
    };
    // Only an administrator can give a file to another user.
    if (::geteuid() == 0) {
        cases.push_back({"another user's set-uid program", Put::OthersFile, 04755, fresh, 65534});
        cases.push_back({"another user's file open to all", Put::OthersFile, 0777, fresh, 65534});
        cases.push_back({"another user's file open to all, of a second name", Put::OthersFileOfTwoNames, 0777, fresh});
    }
    const std::string program = std::string("\x7f" "ELF", 4) + std::string(60, '\0');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir t;
        const std::string name = t.Path("blok.mmv");
        const std::string target = t.Path("elsewhere/data.bin");
        t.Write("elsewhere/data.bin", "root-only");
        switch (c.put) {
        case Put::Nothing: break;
        case Put::OwnFile:
        case Put::OthersFile: t.Write("blok.mmv", program); break;
        case Put::OthersFileOfTwoNames:
            t.Write("blok.mmv", program);
            fs::create_hard_link(name, t.Path("elsewhere/second"));
            break;
        case Put::LinkToOwnFile: fs::create_symlink(target, name); break;
        case Put::Pipe: ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); break;
        }
        const bool others = c.put == Put::OthersFile || c.put == Put::OthersFileOfTwoNames;
        if (others) {
            ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
        }
        if (c.put == Put::OwnFile || others) {
            ASSERT_EQ(::chmod(name.c_str(), c.before), 0);
        }
        if (c.put == Put::LinkToOwnFile) {
            ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
        }

        ASSERT_EQ(plat::ReplaceFileAtomically(name, program + "converted"), FileErrorKind::None);
        struct stat st {};
        ASSERT_EQ(::lstat(name.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(t.Read("elsewhere/data.bin"), "root-only");
        if (c.put == Put::OthersFileOfTwoNames) {
            EXPECT_EQ(t.Read("elsewhere/second"), program);
        }
    }
}

// What stands under a file's name and is no regular file is refused by
// every reader at once, never waited on: a named pipe (whose open would wait
// for a writer), a folder, a device; a link under a task file's name is not
// followed (LinkRule::Refuse), one under a settings file's name is
// (LinkRule::Follow); a link that leads nowhere is a missing file.
TEST(CoreFiles, ReadersRefuseWhatIsNoRegularFileWithoutWaiting) {
    enum class Put { File, Pipe, Folder, LinkToFile, LinkToPipe, LinkToDevice, LinkToNowhere };
    struct Case {
        const char* what;
        Put put;
        FileErrorKind refused;   // LinkRule::Refuse, and every reader of task files
        FileErrorKind followed;  // LinkRule::Follow
    };
    const Case cases[] = {
        {"a regular file", Put::File, FileErrorKind::None, FileErrorKind::None},
        {"a named pipe", Put::Pipe, FileErrorKind::BadFileMode, FileErrorKind::BadFileMode},
        {"a folder", Put::Folder, FileErrorKind::BadFileMode, FileErrorKind::BadFileMode},
        {"a link to a file", Put::LinkToFile, FileErrorKind::BadFileMode, FileErrorKind::None},
        {"a link to a named pipe", Put::LinkToPipe, FileErrorKind::BadFileMode, FileErrorKind::BadFileMode},
        {"a link to a device", Put::LinkToDevice, FileErrorKind::BadFileMode, FileErrorKind::BadFileMode},
        {"a link that leads nowhere", Put::LinkToNowhere, FileErrorKind::FileNotFound, FileErrorKind::FileNotFound},
    };
    const std::string bytes(452, '\x11');  // two records of 226 bytes
    auto wholeFile = [&](plat::LinkRule links) {
        return [&bytes, links](const std::string& name) {
            std::string read;
            const FileErrorKind k = plat::ReadWholeFile(name, read, links);
            if (k == FileErrorKind::None) {
                EXPECT_EQ(read, bytes);
            }
            return k;
        };
    };
    auto records = [&](bool readOnly) {
        return [readOnly](const std::string& name) {
            plat::RecordFile f;
            const FileErrorKind k = f.Open(name, 226, readOnly);
            plat::ByteRecord rec;
            if (k == FileErrorKind::None && f.RecordCount() == 2) {
                EXPECT_EQ(f.Get(2, rec), FileErrorKind::None);
                EXPECT_EQ(rec.bytes(), std::string(226, '\x11'));
            }
            return k;
        };
    };
    struct Reader {
        const char* what;
        std::function<FileErrorKind(const std::string&)> read;
        bool follows;
        bool makesAMissingFile;
    };
    const Reader readers[] = {
        {"the whole file", wholeFile(plat::LinkRule::Refuse), false, false},
        {"the whole file, following a link", wholeFile(plat::LinkRule::Follow), true, false},
        {"the check before a reader of its own",
         [](const std::string& name) { return plat::CheckRegularFile(name, plat::LinkRule::Refuse); }, false, false},
        {"the check, following a link",
         [](const std::string& name) { return plat::CheckRegularFile(name, plat::LinkRule::Follow); }, true, false},
        {"a text file",
         [](const std::string& name) {
             plat::TextReader in;
             return in.Open(name);
         },
         false, false},
        {"records for reading", records(true), false, false},
        {"records for reading and writing", records(false), false, true},
    };
    for (const Case& c : cases) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(c.what) + ", " + r.what);
            coretest::TempDir t;
            t.Write("elsewhere/data.bin", bytes);
            ASSERT_EQ(::mkfifo(t.Path("elsewhere/pipe").c_str(), 0666), 0);
            const std::string name = t.Path("stara.DT2");
            switch (c.put) {
            case Put::File: t.Write("stara.DT2", bytes); break;
            case Put::Pipe: ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); break;
            case Put::Folder: fs::create_directories(name); break;
            case Put::LinkToFile: fs::create_symlink(t.Path("elsewhere/data.bin"), name); break;
            case Put::LinkToPipe: fs::create_symlink(t.Path("elsewhere/pipe"), name); break;
            case Put::LinkToDevice: fs::create_symlink("/dev/null", name); break;
            case Put::LinkToNowhere: fs::create_symlink(t.Path("elsewhere/none"), name); break;
            }
            const std::string pipe = c.put == Put::Pipe ? name : t.Path("elsewhere/pipe");
            FileErrorKind kind = FileErrorKind::Other;
            const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, pipe, [&] { kind = r.read(name); });
            EXPECT_TRUE(inTime) << "waited on what stands under the name";
            // A record file for writing is made where a link led nowhere.
            const bool made = r.makesAMissingFile && c.put == Put::LinkToNowhere;
            EXPECT_EQ(kind, made ? FileErrorKind::None : r.follows ? c.followed : c.refused);
            EXPECT_EQ(t.Read("elsewhere/data.bin"), bytes);
            EXPECT_FALSE(t.Exists("elsewhere/none"));
        }
    }
}

// Two tasks whose names differ only in case lie side by side (ulohaA and
// ULOHAA, and x.kvx beside x.KVX). Every way of writing, removing or
// renaming a file through these helpers either works on the file its name
// names exactly or, when the name names neither twin exactly, refuses; no
// other file of the folder changes or disappears.
TEST(CoreFiles, NothingTouchesACaseTwinItDoesNotName) {
    const std::vector<std::string> folder = {"ulohaA.kvx", "ULOHAA.kvx", "ulohaA.trn", "ULOHAA.trn",
                                             "x.kvx", "x.KVX", "ULOHAA.tep"};
    using Op = std::function<FileErrorKind(const std::string& path)>;
    struct Case {
        const char* what;
        Op op;
    };
    const Case ops[] = {
        {"replace", [](const std::string& p) { return plat::ReplaceFileAtomically(p, "new"); }},
        {"safe writer",
         [](const std::string& p) {
             plat::SafeFileWriter w;
             if (FileErrorKind k = w.Open(p); k != FileErrorKind::None) return k;
             w.Write("new");
             return w.Commit();
         }},
        {"text create",
         [](const std::string& p) {
             plat::TextWriter w;
             if (FileErrorKind k = w.Create(p); k != FileErrorKind::None) return k;
             w.WriteRaw("new");
             return w.Close();
         }},
        {"text append",
         [](const std::string& p) {
             plat::TextWriter w;
             if (FileErrorKind k = w.Append(p); k != FileErrorKind::None) return k;
             w.WriteRaw("new");
             return w.Close();
         }},
        {"records",
         [](const std::string& p) {
             plat::RecordFile f;
             if (FileErrorKind k = f.Open(p, 3); k != FileErrorKind::None) return k;
             plat::ByteRecord r(3);
             r.SetBytes(0, "new");
             return f.Put(1, r);
         }},
        {"copy onto", [](const std::string& p) { return plat::CopyFileNoCase(p + ".src", p); }},
        {"rename onto", [](const std::string& p) { return plat::RenameNoCase(p + ".src", p); }},
        {"remove", [](const std::string& p) { return plat::RemoveNoCase(p); }},
    };
    struct Name {
        const char* name;
        const char* touched;  // the one file that may change; none: refused
    } const names[] = {
        {"ulohaA.kvx", "ulohaA.kvx"}, {"ULOHAA.kvx", "ULOHAA.kvx"}, {"ulohaA.KVX", nullptr},
        {"ulohaA.TRN", nullptr},      {"x.kvx", "x.kvx"},           {"X.KVX", nullptr},
    };
    for (const Case& op : ops) {
        for (const Name& n : names) {
            SCOPED_TRACE(std::string(op.what) + " " + n.name);
            coretest::TempDir t;
            for (const std::string& f : folder) t.Write(f, f);
            t.Write(std::string(n.name) + ".src", "new");
            const FileErrorKind k = op.op(t.Path(n.name));
            EXPECT_EQ(k, n.touched ? FileErrorKind::None : FileErrorKind::Other);
            for (const std::string& f : folder) {
                if (n.touched && f == n.touched) continue;
                EXPECT_EQ(t.Read(f), f) << f;
            }
            // No further spelling of the name appears.
            EXPECT_FALSE(t.Exists(n.name) && !n.touched) << n.name;
        }
    }
}

TEST(CoreFiles, CaseTwinsOfATaskAreFound) {
    struct Case {
        const char* what;
        std::vector<const char*> folder;
        const char* stem;
        const char* first;
        const char* second;
    } const cases[] = {
        {"two tasks", {"ulohaA.kvx", "ULOHAA.kvx", "ulohaA.DT1"}, "ulohaA.", "ULOHAA.kvx", "ulohaA.kvx"},
        {"the other one's stem", {"ulohaA.kvx", "ULOHAA.kvx"}, "ULOHAA.", "ULOHAA.kvx", "ulohaA.kvx"},
        {"only one kind twinned", {"ulohaA.kvx", "ULOHAA.DT1", "ulohaA.dt1", "ULOHAA.TRN"}, "ulohaa.",
         "ULOHAA.DT1", "ulohaA.dt1"},
        {"only the extension differs", {"x.kvx", "x.KVX", "x.trn"}, "x.", "x.KVX", "x.kvx"},
        {"Windows names in any case", {"ROH.KVX", "roh.dt1", "Roh.TRN", "roh.out"}, "roh.", nullptr, nullptr},
        {"twins of another task", {"roh.kvx", "rohy.kvx", "ROHY.kvx"}, "roh.", nullptr, nullptr},
        {"a folder is no file", {"roh.kvx", "ROH.KVX/x"}, "roh.", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir t;
        for (const char* f : c.folder) t.Write(f, "x");
        const auto twins = plat::FindCaseTwins(t.Path(c.stem));
        ASSERT_EQ(twins.has_value(), c.first != nullptr);
        if (!twins) continue;
        EXPECT_EQ(twins->first, t.Path(c.first));
        EXPECT_EQ(twins->second, t.Path(c.second));
    }
    EXPECT_FALSE(plat::FindCaseTwins("/no/such/folder/roh.").has_value());
}

// The first name of a path that two or more entries of other spellings fit,
// none spelled as the path has it, wherever on the path it stands: the
// folder where they stand as the disk spells it, the name as given, the
// entries sorted. An entry spelled as the path has it is the one meant; one
// entry of another spelling is that entry; a missing name ends the look.
TEST(CoreFiles, TheFirstAmbiguousNameOfAPathIsFound) {
    coretest::TempDir t;
    for (const char* f : {"Data/blok.kvx", "data/blok.kvx", "Ulohy/Stena/blok.kvx", "Ulohy/STENA/blok.kvx",
                          "Roh/Blok.kvx", "Roh/BLOK.kvx", "Presne/Data/blok.kvx", "Presne/data/blok.kvx",
                          "Presne/DATA/blok.kvx", "Tri/Data/x", "Tri/data/x", "Tri/DATa/x", "Smisene/Data/blok.kvx",
                          "Smisene/data"})
        t.Write(f, "x");
    struct Case {
        const char* what;
        const char* path;    // under the test's folder
        const char* folder;  // under the test's folder; nullptr: no name is ambiguous
        const char* name;
        std::vector<std::string> entries;
    } const cases[] = {
        {"twins at the first folder", "DATA/blok.kvx", "", "DATA", {"Data", "data"}},
        {"twins at a folder in the middle", "ulohy/stena/blok.kvx", "Ulohy", "stena", {"STENA", "Stena"}},
        {"twins at the last name", "ROH/blok.kvx", "Roh", "blok.kvx", {"BLOK.kvx", "Blok.kvx"}},
        {"twins at the last name, a final slash", "DATA/", "", "DATA", {"Data", "data"}},
        {"three spellings", "tri/DATA/x", "Tri", "DATA", {"DATa", "Data", "data"}},
        {"a file beside a folder", "Smisene/DATA/blok.kvx", "Smisene", "DATA", {"Data", "data"}},
        {"the exact spelling beside twins", "Presne/DATA/blok.kvx", nullptr, "", {}},
        {"one other spelling of each name", "PRESNE/Data/BLOK.KVX", nullptr, "", {}},
        {"every name exact", "Ulohy/Stena/blok.kvx", nullptr, "", {}},
        {"a missing folder before twins", "Nic/../DATA/blok.kvx", nullptr, "", {}},
        {"a missing name", "Roh/nic.kvx", nullptr, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = plat::FindAmbiguousName(t.Path(c.path));
        ASSERT_EQ(found.has_value(), c.folder != nullptr);
        if (!found) continue;
        EXPECT_EQ(found->folder, t.Path(c.folder));
        EXPECT_EQ(found->name, c.name);
        EXPECT_EQ(found->entries, c.entries);
    }
    // A path of the current folder names the folder so.
    const fs::path cwd = fs::current_path();
    fs::current_path(t.Path());
    const auto relative = plat::FindAmbiguousName("DATA/blok.kvx");
    fs::current_path(cwd);
    ASSERT_TRUE(relative.has_value());
    EXPECT_EQ(relative->folder, ".");
}

TEST(CoreFiles, FailedOrAbandonedWriteLeavesTheOldFile) {
    coretest::TempDir t;
    t.Write("stem.csn", "old results");
    {
        plat::SafeFileWriter w;
        ASSERT_EQ(w.Open(t.Path("stem.csn")), FileErrorKind::None);
        ASSERT_EQ(w.Write("half of the new"), FileErrorKind::None);
        // no Commit: the writer is dropped, as after a failure half way
    }
    EXPECT_EQ(t.Read("stem.csn"), "old results");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path()), fs::directory_iterator()), 1);

    if (::geteuid() != 0) {
        // a folder that refuses new files: the replacement fails, the old file stays
        fs::permissions(t.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(plat::ReplaceFileAtomically(t.Path("stem.csn"), "new"), FileErrorKind::PermissionDenied);
        fs::permissions(t.Path(), fs::perms::owner_all);
        EXPECT_EQ(t.Read("stem.csn"), "old results");
    }
    EXPECT_EQ(plat::ReplaceFileAtomically(t.Path("missing/stem.csn"), "new"), FileErrorKind::PathNotFound);
}

TEST(CoreFiles, FullDiskIsReportedAsDiskFull) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Writing to /dev/full fails with ENOSPC, as a full disk does.
    int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    errno = 0;
    char c = 'x';
    ASSERT_LT(::write(fd, &c, 1), 0);
    EXPECT_EQ(plat::ClassifyErrno(errno), FileErrorKind::DiskFull);
    ::close(fd);
}

// A write that takes none of the bytes offered (a device or a file system's
// driver at fault) is a fault of the disk, EIO: offered again, the bytes
// would be refused for as long as the fault lasts.
TEST(CoreFiles, AWriteThatWritesNothingFailsWithEio) {
    coretest::TempDir t;
    const int fd = ::open(t.Path("task.out").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    std::optional<kvtest::WriteWritesNothing> stalled(std::in_place, "/task.out");
    std::promise<std::pair<bool, int>> answer;
    std::future<std::pair<bool, int>> answered = answer.get_future();
    std::thread writer([&] {
        int err = 0;
        const bool written = plat::WriteAll(fd, "header", err);
        answer.set_value({written, err});
    });
    const bool inTime = answered.wait_for(kvtest::kHangGuard) == std::future_status::ready;
    stalled.reset();  // a writer still offering the bytes now writes them and ends
    writer.join();
    ::close(fd);
    ASSERT_TRUE(inTime) << "the bytes were offered again and again";
    const auto [written, err] = answered.get();
    EXPECT_FALSE(written);
    EXPECT_EQ(err, EIO);
    EXPECT_EQ(t.Read("task.out"), "");
}

TEST(CoreFiles, ErrorKindsAndNumbers) {
    struct {
        int err;
        FileErrorKind kind;
    } const cases[] = {
        {0, FileErrorKind::None},
        {ENOENT, FileErrorKind::FileNotFound},
        {ENOTDIR, FileErrorKind::PathNotFound},
        {EACCES, FileErrorKind::PermissionDenied},
        {EROFS, FileErrorKind::PermissionDenied},
        {ENOSPC, FileErrorKind::DiskFull},
        {EIO, FileErrorKind::DeviceIO},
        {ENAMETOOLONG, FileErrorKind::BadFileName},
        {ENXIO, FileErrorKind::DeviceUnavailable},
        {ENOMEDIUM, FileErrorKind::DeviceUnavailable},
        {EBUSY, FileErrorKind::FileAlreadyOpen},
        {EISDIR, FileErrorKind::BadFileMode},
        {EMFILE, FileErrorKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::ClassifyErrno(c.err), c.kind) << c.err;

    struct {
        int number;
        FileErrorKind kind;
    } const numbers[] = {
        {52, FileErrorKind::BadFileNameOrNumber}, {54, FileErrorKind::BadFileMode},
        {55, FileErrorKind::FileAlreadyOpen},     {57, FileErrorKind::DeviceIO},
        {62, FileErrorKind::InputPastEnd},        {64, FileErrorKind::BadFileName},
        {68, FileErrorKind::DeviceUnavailable},   {71, FileErrorKind::DiskNotReady},
        {76, FileErrorKind::PathNotFound},        {53, FileErrorKind::FileNotFound},
        {61, FileErrorKind::DiskFull},            {70, FileErrorKind::PermissionDenied},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(plat::KindFromVbError(n.number), n.kind) << n.number;
        EXPECT_EQ(plat::VbErrorNumber(n.kind), n.number) << n.number;
    }
    EXPECT_EQ(plat::KindFromVbError(5), FileErrorKind::Other);

    coretest::TempDir t;
    EXPECT_EQ(plat::ClassifyPathErrno(ENOENT, t.Path("missing/x.txt")), FileErrorKind::PathNotFound);
    EXPECT_EQ(plat::ClassifyPathErrno(ENOENT, t.Path("x.txt")), FileErrorKind::FileNotFound);
}

}  // namespace
