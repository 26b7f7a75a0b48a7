// Home folder, current folder and simple file helpers. Paths use '/'.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/Str.h"

// $FVS_HOME when set (tests), else $XDG_DATA_HOME or ~/.local/share,
// then the program's folder name.
UnicodeString GetAppHomeFolder();
extern const wchar_t* const kAppFolderName;

UnicodeString GetCurrentDir();
bool SetCurrentDir(const UnicodeString& dir);
// Creates a folder with its parents; true when it exists afterwards.
bool ForceDirectories(const UnicodeString& dir);
bool FileExists(const UnicodeString& path);
bool DirectoryExists(const UnicodeString& path);
// -1 when the file cannot be opened.
int64_t FileSize(const UnicodeString& path);
// Anything at all under that name: a file, a folder, a pipe, a device, a
// link to nothing. What a reader of a file the user names checks first, so
// that what is no file is refused with the file kind's message rather than
// passed over in silence.
bool PathExists(const UnicodeString& path);
// A file opened for reading without ever waiting: a descriptor (or stream)
// only for a regular file (a link followed to one); -1 (nullptr) for a
// folder, a named pipe, a device, or what cannot be opened. Every reader of
// a file the user names opens it so, since opening a pipe for reading waits
// for a writer that may never come.
int OpenFileToRead(const UnicodeString& path);
std::FILE* OpenFileStreamToRead(const UnicodeString& path);
// The whole of a regular file, opened as OpenFileToRead does; false for
// anything else.
bool ReadWholeFile(const UnicodeString& path, std::vector<uint8_t>& out);
bool DeleteFileW(const UnicodeString& path);
UnicodeString ExtractFileName(const UnicodeString& path);
UnicodeString ExtractFileDir(const UnicodeString& path);
UnicodeString ExtractFileExt(const UnicodeString& path);
UnicodeString ChangeFileExt(const UnicodeString& path, const UnicodeString& ext);
// Writes a file readable and writable by its owner only (mode 0600), for
// passwords and keys: the bytes go to a new file beside it, which then
// replaces the old one, so an old file with a wider mode is replaced by an
// owner-only one and a failed write leaves the old file as it was. Creates
// the folder when missing; false on any failure.
bool WriteOwnerOnlyFile(const UnicodeString& path, const void* data, std::size_t count);
// File modification time in seconds since the epoch, 0 when missing.
int64_t FileAgeSeconds(const UnicodeString& path);
