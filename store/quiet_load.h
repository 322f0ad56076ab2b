// Loading a file into a document of its own with nothing drawn: the same
// reading, blocks and index as the viewer's load, and for a daily log the
// day's logon list appended below it, so line numbers and counts are those
// the viewer shows for that file. Used where a log is read without being
// shown: the search over the last days and the figures printed for scripts.
// Each routine returns 0, or why it failed as an errno value
// (store::ReadReason words it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/document.h"
#include "store/file_loader.h"

namespace store {

// Loads the file at path into doc (which should be empty); dailyLog appends
// the logon list as the viewer does for a daily log. Fails with ENOENT,
// EACCES, EINVAL for a FIFO, device or folder, ENOMEM when its index or any
// memory cannot be had.
[[nodiscard]] int LoadQuietly(std::string_view path, bool dailyLog, Document& doc);

// A daily log read as LoadQuietly loads it, line by line, without an index:
// each line is handed to `line` (its number and its text, as LineText gives
// it for the loaded document) as the file is read, then the logon list is
// appended as LoadQuietly appends it and its lines handed on the same way.
// doc (which should be empty; its Format set) then has the loaded
// document's LastLine, FileLines, Truncated, Dialect and logon-list figures
// (the list's own lines are reached by AppendedLine). Fails as LoadQuietly
// does (ENOMEM only when a reader, the list or what `line` keeps cannot be
// had: nothing is indexed for the file), or with EFBIG for a file of more
// lines than a document holds.
// `paths` (none: one of its own) finds the logon list: the runs over many
// days give one that lists their folder once.
[[nodiscard]] int ScanQuietly(std::string_view path, Document& doc,
                              const std::function<void(int32_t, std::string_view)>& line,
                              PathResolver* paths = nullptr);

class TextReader;
class PathResolver;

// The same from a file already open: doc's MemFree and HeapLimit are the
// caller's to set; for a daily log the logon list is looked for beside
// logPath; the file's lines are told to `sink` as LoadLines tells them.
// Fails with ENOMEM when the index or any memory cannot be had (doc then
// holds nothing to show).
[[nodiscard]] int LoadOpened(TextReader& reader, std::string_view logPath, bool dailyLog, Document& doc,
                             const LineSink& sink = {});

}  // namespace store
