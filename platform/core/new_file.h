// A file that a process makes anew under a name in a folder that others may
// write to (a task folder shared by its users, mode 777 without the sticky
// bit), where anyone may remove what stands under a name and put a symbolic
// link to any file in its place at any moment.
//
// Such a file is made by the call alone (O_CREAT | O_EXCL) and never through
// a link (O_NOFOLLOW): whatever stands under the name, a link whatever it
// leads to included, fails the making, and nothing is opened. It is then
// written only through the descriptor of the file made, kept open, never
// reopened by its name; before each later write the name is looked at again
// (without following a link) and must still lead to that very file (the same
// device and inode, a regular file), else nothing more is written. Held open,
// the file keeps its inode number, so no file made later can pass for it.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace plat {

// The same file (device and inode): not another one put under its name since.
bool SameFile(const struct stat& a, const struct stat& b);

// Opens a new file at `path` for `access` (O_WRONLY or O_RDWR), made by this
// call alone and never through a symbolic link: anything under the name (a
// file, a folder, a link whatever it leads to, a pipe) fails it with EEXIST
// and is not opened. Mode `mode` (0666 unless given) less the umask, closed
// on exec. The descriptor, or -1 with errno.
int CreateNewFile(const std::string& path, int access, mode_t mode = 0666);

// Removes the file `made` from under `path`, unless something else stands
// there by now (the name only; a link is never followed). False, with errno,
// when it stands there and stays.
bool RemoveMade(const std::string& path, const struct stat& made);

// Clears the name of something put under it, as a run clears its files'
// names when it ends (RemoveNoCase: a file, a link or a pipe goes, the name
// only; never a folder). True where nothing stands under the name then
// (looked at without following a link).
bool ClearName(const std::string& path);

// One such file, made by Create and written through its descriptor.
class NewFile {
public:
    enum class Result {
        Written,    // made (Create) or appended to (Append), every byte
        NameTaken,  // Create: something stood under the name; nothing made
        NameLost,   // the name no longer leads to the file made (removed,
                    // renamed, replaced, or its folder renamed away), or at
                    // Create its folder is gone: nothing written
        Failed,     // the system failed the making or a write
    };

    NewFile() = default;
    ~NewFile() { Close(); }  // the file stays
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes the file at `path` (a file made before by this object is closed
    // first and stays) and writes `bytes` into it.
    Result Create(const std::string& path, std::string_view bytes);
    // Writes `bytes` at the end of the file made, while its name still
    // leads to it; Failed (EBADF) when none was made.
    Result Append(std::string_view bytes);
    void Close();

    bool Made() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    Result WriteMade(std::string_view bytes);

    int fd_ = -1;
    std::string path_;
    struct stat made_ {};
};

}  // namespace plat
