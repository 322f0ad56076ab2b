// The 38 figures of Quick Stats as a reader of the panel and of lomvik(1)
// knows them, written out here and not taken from the program: each label
// as the panel prints it (without its leaders), and its name in
// --stats --json, in the panel's order (the left column, then the right).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace testing_figures {

struct FigureName {
  std::string_view label;
  std::string_view json;
};

// clang-format off
inline constexpr FigureName kFigureNames[] = {
    {"14.4+ to 28800 Connection", "connection_14400_to_28800"}, {"14400 Connection", "connection_14400"},
    {"9600  Connection", "connection_9600"}, {"2400  Connection", "connection_2400"},
    {"Modem Connection Established", "modem_connection_established"},
    {"Modem Connection Terminated", "modem_connection_terminated"},
    {"Modem Connection RipScript", "modem_connection_ripscript"}, {"Modem Error", "modem_error"},
    {"User Logons", "user_logons"}, {"Logon Errors", "logon_errors"},
    {"New user Begins application", "new_user_begins"}, {"New user Finishes application", "new_user_finishes"},
    {"New user Fails application", "new_user_fails"}, {"Sysop Enabling function", "sysop_enabling"},
    {"Sysop Disabling function", "sysop_disabling"}, {"Sysop Security error", "sysop_security_error"},
    {"Posted Message", "posted_message"}, {"Posting error", "posting_error"}, {"Chat Function", "chat_function"},
    {"Read E-Mail", "read_email"}, {"Deleted E-Mail", "deleted_email"}, {"Sent E-Mail", "sent_email"},
    {"E-Mail error", "email_error"}, {"Upload", "upload"}, {"Removed Upload", "removed_upload"},
    {"Attempted Upload", "attempted_upload"}, {"Download", "download"},
    {"Attempted Download", "attempted_download"}, {"External program execution", "external_program"},
    {"Gained credits", "gained_credits"}, {"Lost credits", "lost_credits"}, {"Gained minutes", "gained_minutes"},
    {"Lost minutes", "lost_minutes"}, {"Read file in Text section", "read_text_file"},
    {"Node ERROR", "node_error"}, {"Auto deleted user", "auto_deleted_user"}, {"User Hang up", "user_hang_up"},
    {"User Inactive", "user_inactive"},
};
// clang-format on
static_assert(std::size(kFigureNames) == 38);

// WFC.ANS's one figure more, in the row where Quick Stats has Posting error.
inline constexpr FigureName kRemovedMessage = {"Removed Message", "removed_message"};

// A label as the panel or WFC.ANS prints it, leaders ("∙") and blanks cut
// from its end and blanks from its start.
inline std::string PlainLabel(std::string s) {
  for (;;) {
    if (!s.empty() && s.back() == ' ') s.pop_back();
    else if (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE2\x88\x99") == 0) s.resize(s.size() - 3);
    else break;
  }
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// The JSON name of a printed label, or empty.
inline std::string_view JsonNameOf(const std::string& printed) {
  const std::string label = PlainLabel(printed);
  for (const FigureName& f : kFigureNames)
    if (f.label == label) return f.json;
  if (kRemovedMessage.label == label) return kRemovedMessage.json;
  return {};
}

}  // namespace testing_figures
