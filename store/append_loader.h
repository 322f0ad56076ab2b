// Reading on into a loaded document when its file has grown: only the bytes
// the file gained are read, and their lines indexed after the document's
// own, by the same pieces, blocks and rules as a whole load, so the result
// is the document a whole load of the grown file gives. A line the file had
// not ended when it was loaded is read again whole and completed in place;
// the lines appended below the file's (a daily log's logon list) move down
// with the file's end.
#pragma once

#include "store/document.h"
#include "store/text_reader.h"

namespace store {

// Appends what the file open in `reader` holds past doc's last load
// (doc.End), when it is the file loaded (the same device and inode), longer
// than loaded, and still holds the bytes loaded at its end (the last up to
// TextReader::kTail of them compared). doc's HeapLimit is the caller's to
// set, as for a load. False when it is not such a file, or its lines would
// pass what the index holds of a document that keeps its first lines, or a
// block cannot be had: doc is then as it was, and the caller loads the file
// whole.
[[nodiscard]] bool AppendGrowth(TextReader& reader, Document& doc);

}  // namespace store
