// A document built by hand, for tests that need lines but not the file
// loader: lines 0 to FileLines - 1 came from the file, the last `appended`
// lines were appended after it (a logon list, say).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/document.h"

namespace testing_document {

struct HandDocument {
  HandDocument(std::initializer_list<std::string_view> lines, int appended = 0) {
    for (std::string_view l : lines) text.emplace_back(l);
    store::PutLines(doc, text, appended);
  }
  explicit HandDocument(const std::vector<std::string>& lines, int appended = 0) : text(lines) {
    store::PutLines(doc, text, appended);
  }
  HandDocument(const HandDocument& o) : text(o.text) {
    store::PutLines(doc, text, static_cast<int32_t>(o.text.size()) - o.doc.FileLines);
  }
  HandDocument& operator=(const HandDocument&) = delete;

  std::vector<std::string> text;  // the lines, as the file gives them
  store::Document doc;
};

// A document of many lines, for counts past what a day of the DOS program
// could reach: runs of lines, each run one text repeated.
struct RepeatedLines {
  RepeatedLines(std::initializer_list<std::pair<std::string_view, int32_t>> runs) {
    std::vector<std::string> lines;
    for (const auto& run : runs) lines.insert(lines.end(), static_cast<size_t>(run.second), std::string(run.first));
    store::PutLines(doc, std::move(lines));
  }
  RepeatedLines(const RepeatedLines&) = delete;
  RepeatedLines& operator=(const RepeatedLines&) = delete;

  store::Document doc;
};

}  // namespace testing_document
