#pragma once

// A folder made read-only for the test process, as an installed program's folder is for its users.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Makes a folder read-only for this process: its mode for an ordinary user; for root, whom no
// mode stops, the immutable attribute (no entry may be added, removed or renamed; the files in it
// may still be written).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& Folder) : FFolder(Folder)
    {
        if (::geteuid() != 0) {
            FDone = ::chmod(Folder.c_str(), 0555) == 0;
            return;
        }
        const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            FDone = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() != 0) {
            ::chmod(FFolder.c_str(), 0755);
            return;
        }
        const int fd = ::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    bool Done() const { return FDone; }

private:
    std::string FFolder;
    bool FDone = false;
};
