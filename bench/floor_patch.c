/* The durable floor of a patch: the least a program must do to leave the
 * same result on disk, with none of Tintwright's checks. It copies the
 * firmware file to a temporary file beside it, writes the six style bodies,
 * the six names and the Blank Screen byte over the copy,
 * optionally writes the .Bak copy and N small style backups, syncs what it
 * wrote, renames the copy over the firmware file and syncs the folder.
 *
 *   floor_patch [--cfr] [--backup] [--fsync] [--styles N] FILE.smg
 *
 * --cfr     copy with copy_file_range (else read and write, 1 MiB at a time)
 * --backup  also write FILE.Bak, a whole copy of the old file
 * --fsync   fsync every file written, and the folder after the rename
 * --styles  write N style backups of 304 bytes (Style1.sch ...) in the
 *           current folder
 *
 * Offsets are read from the header as the benchmarks' files lay it out
 * (bench/big_cg15.h). Exit status 0 on success, 1 on any failure. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int useCfr, useBackup, useFsync;

static void fail(const char* what, const char* name)
{
    fprintf(stderr, "floor_patch: %s %s: %s\n", what, name, strerror(errno));
    exit(1);
}

static void writeAt(int fd, const char* name, const void* data, size_t length, off_t at)
{
    if (pwrite(fd, data, length, at) != (ssize_t)length)
        fail("write", name);
}

static void copyAll(int from, int to, const char* name, off_t length)
{
    if (useCfr) {
        off_t at = 0;
        while (at < length) {
            const ssize_t moved = copy_file_range(from, &at, to, NULL, (size_t)(length - at), 0);
            if (moved <= 0)
                fail("copy_file_range to", name);
        }
        return;
    }
    static char buffer[1 << 20];
    for (off_t at = 0; at < length;) {
        const ssize_t got = pread(from, buffer, sizeof buffer, at);
        if (got <= 0)
            fail("read for", name);
        writeAt(to, name, buffer, (size_t)got, at);
        at += got;
    }
}

static void syncFile(int fd, const char* name)
{
    if (useFsync && fsync(fd) != 0)
        fail("fsync", name);
}

/* A 24-bit big-endian pointer of the header. */
static int32_t pointerAt(int fd, off_t at, int32_t adjustment)
{
    uint8_t p[3];
    if (pread(fd, p, 3, at) != 3)
        fail("read header of", "firmware");
    return (int32_t)(p[0] << 16 | p[1] << 8 | p[2]) + adjustment;
}

int main(int argc, char** argv)
{
    int styles = 0;
    const char* path = NULL;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--cfr") == 0)
            useCfr = 1;
        else if (strcmp(argv[i], "--backup") == 0)
            useBackup = 1;
        else if (strcmp(argv[i], "--fsync") == 0)
            useFsync = 1;
        else if (strcmp(argv[i], "--styles") == 0 && i + 1 < argc)
            styles = atoi(argv[++i]);
        else
            path = argv[i];
    }
    if (!path) {
        fprintf(stderr, "usage: floor_patch [--cfr] [--backup] [--fsync] [--styles N] FILE.smg\n");
        return 1;
    }
    const int in = open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail("open", path);
    struct stat st;
    if (fstat(in, &st) != 0)
        fail("stat", path);

    char temp[4096], backup[4096], folder[4096];
    snprintf(temp, sizeof temp, "%s.floor-tmp", path);
    /* FILE.Bak: the extension replaced, as the patch names it. */
    snprintf(backup, sizeof backup, "%s", path);
    char* dot = strrchr(backup, '.');
    if (!dot || strchr(dot, '/'))
        dot = backup + strlen(backup);
    snprintf(dot, sizeof backup - (size_t)(dot - backup), ".Bak");
    snprintf(folder, sizeof folder, "%s", path);
    const char* folderName = dirname(folder);

    const int out = open(temp, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0)
        fail("create", temp);
    copyAll(in, out, temp, st.st_size);

    /* The edits: six bodies, six names, Blank Screen. */
    const int32_t styleTable = pointerAt(in, 93, 192), nameTable = pointerAt(in, 113, 0);
    const int32_t blank = pointerAt(in, 149, 12);
    uint8_t body[252], name[21], zero = 0;
    for (int k = 0; k < 6; ++k) {
        memset(body, 0x10 + k, sizeof body);
        writeAt(out, temp, body, sizeof body, styleTable + 264 * k + 8);
        memset(name, 0, sizeof name);
        snprintf((char*)name, sizeof name, "Bench%d", k);
        writeAt(out, temp, name, sizeof name, nameTable + 32 * k);
    }
    writeAt(out, temp, &zero, 1, blank);

    int bak = -1;
    if (useBackup) {
        bak = open(backup, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (bak < 0)
            fail("create", backup);
        copyAll(in, bak, backup, st.st_size);
    }
    for (int k = 0; k < styles; ++k) {
        char styleName[32];
        uint8_t bytes[304];
        snprintf(styleName, sizeof styleName, "Style%d.sch", k + 1);
        memset(bytes, 0, sizeof bytes);
        memcpy(bytes, "\0S\0C\0H\0\0\0", 9);
        bytes[51] = 0x3F;
        if (pread(in, bytes + 52, 252, styleTable + 264 * k + 8) != 252)
            fail("read style of", path);
        const int fd = open(styleName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            fail("create", styleName);
        writeAt(fd, styleName, bytes, sizeof bytes, 0);
        syncFile(fd, styleName);
        close(fd);
    }
    syncFile(out, temp);
    if (bak >= 0) {
        syncFile(bak, backup);
        close(bak);
    }
    if (rename(temp, path) != 0)
        fail("rename to", path);
    if (useFsync) {
        const int dir = open(folderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || fsync(dir) != 0)
            fail("fsync folder", folderName);
        close(dir);
        struct stat there, here;
        if (styles > 0
            && (stat(folderName, &there) != 0 || stat(".", &here) != 0 || there.st_ino != here.st_ino
                || there.st_dev != here.st_dev)) {
            const int cwd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (cwd < 0 || fsync(cwd) != 0)
                fail("fsync folder", ".");
            close(cwd);
        }
    }
    close(out);
    close(in);
    return 0;
}
