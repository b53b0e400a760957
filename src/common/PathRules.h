#pragma once
// How paths are compared, stored in files and found again on disk.
// Links inside files use "\" separators; readers take "\" and "/" alike. Local paths (the
// command line, file dialogs, documents' own paths) use "/" only: there "\" is part of a name.
#include <string>
#include <string_view>

namespace zq {

// Equal without regard to ASCII case, with "\" and "/" taken as the same character.
bool PathEqualNoCase(std::string_view a, std::string_view b);

// The text from the last "." of the path on ("" when there is none); ".v2/file" for "dir.v2/file".
std::string PathExtension(std::string_view path);
bool ExtensionIs(std::string_view path, std::string_view ext);  // case-insensitive

std::string PathFolder(std::string_view path);    // up to, without, the last "/"
std::string PathFileName(std::string_view path);  // after the last "/"

// Absolute, with "." and ".." steps folded and "/" separators; relative paths start at the
// current directory.
std::string MakeAbsolutePath(std::string_view path);

// The link path stored for `target` in a file at `filePath`: relative to the file's folder
// with "..\" steps up to the deepest common folder, absolute when the two share no folder
// below the root; always "\"-separated. A target without separators is stored as it is.
std::string MakeStoredPath(std::string_view filePath, std::string_view target);

// Resolves a stored link against the folder of the file that holds it and returns an
// absolute native path. When no file has exactly that name, a file whose name differs only
// in case is taken.
std::string ResolveStoredPath(std::string_view filePath, std::string_view stored);

// Finds an existing file whose path equals `path` but for the case of its components;
// returns `path` unchanged when the file exists or no such file is found.
std::string FindPathIgnoringCase(const std::string& path);

}  // namespace zq
