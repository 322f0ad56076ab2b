// Reading on into a loaded document when its file has grown: only the bytes
// the file gained are read, and their pieces indexed after the document's
// own by the loader's own pass, so the result is the document a whole load
// of the grown file gives. A line the file had not ended when it was loaded
// is read again whole; the lines appended below the file's (a daily log's
// logon list) move down with the file's end.
#pragma once

#include "store/document.h"
#include "store/file_loader.h"
#include "store/text_reader.h"

namespace store {

// Appends what the file open in `reader` holds past doc's last load
// (doc.End), when it is the file loaded (the same device and inode), longer
// than loaded, and still holds the bytes loaded at its end (the last up to
// TextReader::kTail of them compared). The new lines are told to `sink` as a
// load tells them (the line the file had not ended, too, once it is). doc's
// HeapLimit is the caller's to set, as for a load. False when it is not
// such a file, its index cannot grow, it passes the lines a document holds
// (a whole load cuts it) or the read is cut short: doc is then
// as it was (`sink` may have been told lines: a caller that counts them
// counts afresh with the whole load it then makes).
[[nodiscard]] bool AppendGrowth(TextReader& reader, Document& doc, const LineSink& sink = {});

}  // namespace store
