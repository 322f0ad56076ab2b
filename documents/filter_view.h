// The filtered view's commands over the program: the text filter (f), the
// exclude filter (x), the quick filters (p), the context around matches (c),
// clearing, the status row while a filter is on, and
// RefilterAfterLoad, which puts the filter back over a document that was
// just loaded again (a quiet reload of a growing log).
#pragma once

#include <string_view>

#include "documents/line_filter.h"
#include "program/program.h"

namespace documents {

// f: with a text filter on, clears it; otherwise asks for a text and shows
// only the lines holding it. Esc at the prompt clears a quick filter.
void FilterByText(program::Program& p);
// x: as f, for the lines that do not hold the text. One filter is on at a
// time: f, x and p each put theirs in place of the one before.
void ExcludeByText(program::Program& p);
// c: asks for the lines of context (0 to 99; 0: none) to show around each
// line the filter keeps, marked in the window's left margin. The number
// stays for later filters; a filter that is on is shown again with it.
void SetFilterContext(program::Program& p);
// p: problems, then logons and log-offs, then the watched user, then off.
void CycleQuickFilter(program::Program& p);

// Shows only the lines the filter keeps, the line at the bottom (or the
// nearest kept line above it) staying at the bottom. A pattern that gives up
// on a line is told in the message box with the line's number, and the view
// stays as it was: false. So it does when Esc, F10 or a break gives the
// filter up before its end (console::KeyGiveUp; F10 and the break then do
// what they always do).
bool ApplyFilter(program::Program& p, program::FilterKind kind, std::string_view text);
// Shows the whole document again with the bottom row's line still at the bottom.
void ClearFilter(program::Program& p);

// After the loaded document was read again: filters the new one the same
// way, the bottom row's line kept, or the last matching line when the view
// was at the end. A line the pattern gives up on is left out and told on the
// first status row, once. Without a filter it does nothing.
void RefilterAfterLoad(program::Program& p);
// Run after every command: a filter whose document was replaced by another
// load goes; otherwise the bottom row's line is noted for RefilterAfterLoad.
void KeepFilterWithDocument(program::Program& p);

// The window redrawn so that line n is on the bottom row (the first page
// when there are fewer lines above it).
void ShowLineAtBottom(program::Program& p, int32_t n);

}  // namespace documents
