// A document indexed by hand, for tests that need lines but not the file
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
    for (std::string_view l : lines) text.push_back(std::string(l) + "\n");
    Index(appended);
  }
  explicit HandDocument(const std::vector<std::string>& lines, int appended = 0) {
    for (const std::string& l : lines) text.push_back(l + "\n");
    Index(appended);
  }
  HandDocument(const HandDocument& o) : text(o.text) { Index(o.text.size() - static_cast<size_t>(o.doc.FileLines)); }
  HandDocument& operator=(const HandDocument&) = delete;

  std::vector<std::string> text;  // each line with its line feed, as the blocks hold it
  store::Document doc;

 private:
  void Index(size_t appended) {
    for (size_t i = 0; i < text.size(); ++i) doc.FileIndex[i] = text[i].c_str();
    doc.LastLine = text.empty() ? 0 : static_cast<int32_t>(text.size()) - 1;
    doc.FileLines = static_cast<int32_t>(text.size() - appended);
  }
};

// A document of more lines than the index holds, for counts past what a
// day of the DOS program could reach: runs of lines, each run one text that
// all its entries point at.
struct RepeatedLines {
  RepeatedLines(std::initializer_list<std::pair<std::string_view, int32_t>> runs) {
    for (const auto& run : runs) texts.push_back(std::string(run.first) + "\n");
    doc.FileIndex.clear();
    size_t t = 0;
    for (const auto& run : runs) {
      doc.FileIndex.insert(doc.FileIndex.end(), static_cast<size_t>(run.second), texts[t++].c_str());
      doc.FileLines += run.second;
    }
    doc.LastLine = doc.FileLines - 1;
  }
  RepeatedLines(const RepeatedLines&) = delete;
  RepeatedLines& operator=(const RepeatedLines&) = delete;

  std::vector<std::string> texts;
  store::Document doc;
};

}  // namespace testing_document
