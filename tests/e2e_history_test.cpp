// lomvik --history and --stats' "bbs_counters" against a tree the generator
// wrote (scripts/make-v3-day.py: dsts.ini and csts.tab as getstats.c writes
// them, and in expected.json what the simulated BBS counted), figure by
// figure; the option's errors and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/test_program.h"

namespace {

using testing_program::BbsTree;

// code stays -1 when the shell didn't exit normally, so it can't be mistaken for an exit code of
// the program.
struct Ran {
  int code = -1;
  std::string out, err;
};

// The binary in the tree's node1 with SBBSNODE set and the arguments given
// (each a word of the shell), its outputs in files beside the tree.
Ran Lomvik(const BbsTree& tree, const std::string& args) {
  // The process id keeps test processes running at once apart. Runs within one process share these
  // names, one after another.
  const std::string out = tree.Path("../") + "history-out-" + std::to_string(::getpid());
  const std::string err = out + ".err";
  // env -i empties the environment, so no setting of the tester's reaches the program. args stays
  // unquoted for the shell to split into words.
  const std::string command = "cd '" + tree.Path("node1") + "' && env -i SBBSNODE='" + tree.Node() +
                              "' " LOMVIK_BINARY + " " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
  const int status = std::system(command.c_str());
  Ran r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A file that can't be opened reads as an empty string.
  const auto slurp = [](const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string s;
    if (f == nullptr) return s;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
  };
  r.out = slurp(out);
  r.err = slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

const std::string kScripts = "python3 " LOMVIK_SOURCE_DIR "/scripts/";

// Whether python finds the JSON lines in `file` equal, figure by figure, to
// what `expression` makes of expected.json (e); the differences on failure.
std::string Compare(const BbsTree& tree, const std::string& file, const std::string& expression) {
  const std::string script = tree.Path("compare.py");
  // The expression is pasted in as Python source, so it can use got as well as e. Objects compare
  // as dicts: key order doesn't count, the order of lines does.
  tree.Write("compare.py",
             "import json, sys\n"
             "e = json.load(open(sys.argv[1]))\n"
             "got = [json.loads(l) for l in open(sys.argv[2])]\n"
             "want = " +
                 expression +
                 "\n"
                 "if got != want:\n"
                 "    print('got', got[:3], len(got), 'want', want[:3], len(want)); sys.exit(1)\n");
  // Standard error goes to compare.out too, so a Python traceback also comes back as the
  // difference.
  const std::string command = "python3 '" + script + "' '" + tree.Path("expected.json") + "' '" + tree.Path(file) +
                              "' > '" + tree.Path("compare.out") + "' 2>&1";
  return std::system(command.c_str()) == 0 ? "" : tree.Read("compare.out");
}

TEST(HistoryEndToEnd, TheGeneratedTreesHistoryFigureByFigure) {
  BbsTree tree;
  ASSERT_EQ(std::system((kScripts + "make-v3-day.py '" + tree.Path("") +
                         "' --seed 4 --history-days 120 --date 2026-12-24 >/dev/null")
                            .c_str()),
            0);
  const Ran day = Lomvik(tree, "--history --json");
  ASSERT_EQ(day.code, 0) << day.err;
  EXPECT_EQ(day.err, "");
  tree.Write("day.json", day.out);
  EXPECT_EQ(Compare(tree, "day.json", "e['history']"), "");

  // Weeks from Sunday and months: the days' figures summed by the script.
  const std::string sums =
      "[dict(date=k, **{f: sum(d[f] for d in e['history'] if key(d['date']) == k) for f in e['history'][0] if f != "
      "'date'}) for k in sorted({key(d['date']) for d in e['history']})]";
  // Python's weekday() counts from Monday as 0, so (weekday + 1) % 7 is the days since Sunday.
  // Thursday 2026-12-24 gives 4 and falls under 2026-12-20; a Sunday gives 0 and stays.
  const std::string week =
      "(lambda key: " + sums +
      ")(lambda s: (__import__('datetime').date.fromisoformat(s) - "
      "__import__('datetime').timedelta(days=(__import__('datetime').date.fromisoformat(s).weekday() + 1) % 7))"
      ".isoformat())";
  // Keeps the year and month: 2026-12-24 becomes 2026-12-01.
  const std::string month = "(lambda key: " + sums + ")(lambda s: s[:8] + '01')";
  const Ran weeks = Lomvik(tree, "--history --by week --json");
  tree.Write("week.json", weeks.out);
  EXPECT_EQ(Compare(tree, "week.json", week), "");
  const Ran months = Lomvik(tree, "--history --json --by month");
  tree.Write("month.json", months.out);
  EXPECT_EQ(Compare(tree, "month.json", month), "");
}

TEST(HistoryEndToEnd, StatsJsonCarriesTodaysCountersOnlyOnTheirDay) {
  BbsTree tree;
  ASSERT_EQ(
      std::system((kScripts + "make-v3-day.py '" + tree.Path("") + "' --seed 6 --history-days 3 >/dev/null").c_str()),
      0);
  const Ran stats = Lomvik(tree, "--stats --json --days 2");
  ASSERT_EQ(stats.code, 0) << stats.err;
  // Keeps the first line alone. Without any newline, npos + 1 wraps to 0, the file is empty and
  // got[0] fails the comparison.
  tree.Write("stats.json", stats.out.substr(0, stats.out.find('\n') + 1));
  // The expected object is the program's own with the counters replaced, so only bbs_counters is
  // really checked here.
  EXPECT_EQ(Compare(tree, "stats.json", "[dict(got[0], bbs_counters=e['bbs_counters'])]"), "");
  EXPECT_NE(stats.out.find("\"bbs_counters\":{\"logons\":"), std::string::npos);
  EXPECT_EQ(stats.out.find("bbs_counters", stats.out.find('\n')), std::string::npos) << "today's object only";

  // Counters of another day are none of today's.
  std::string ini = tree.Read("ctrl/dsts.ini");
  // Only the first line, the date, changes; the counters below it stay, so the null must come from
  // the date.
  ini.replace(0, ini.find('\n'), "Date=Jan  1 1999");
  tree.Write("ctrl/dsts.ini", ini);
  const Ran other = Lomvik(tree, "--stats --json");
  EXPECT_NE(other.out.find(",\"bbs_counters\":null}"), std::string::npos) << other.out;
}

TEST(HistoryEndToEnd, ANodesOwnHistoryErrorsAndExitCodes) {
  BbsTree tree;
  const std::string header =
      "Date\tLogons\tTimeon\tUploads\tUploadB\tDnloads\tDnloadB\tPosts\tEmail\tFeedback\tNewUsers\t\n";
  // The row's date is the day after the one it counts: 20270103 is reported as 2027-01-02.
  tree.Write("node3/csts.tab", header + "20270103\t7\t60\t1\t2048\t2\t4096\t3\t2\t1\t1\t\n");
  const Ran node = Lomvik(tree, "--history --json --node 3");
  EXPECT_EQ(node.code, 0) << node.err;
  EXPECT_EQ(node.out,
            "{\"date\":\"2027-01-02\",\"logons\":7,\"timeon\":60,\"uploads\":1,\"upload_bytes\":2048,\"downloads\":2,"
            "\"download_bytes\":4096,\"posts\":3,\"email\":2,\"feedback\":1,\"new_users\":1}\n");

  // Must run before ctrl/csts.tab is written below; so far only node 3 has a history.
  const Ran missing = Lomvik(tree, "--history");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "Lomvik: cannot read " + tree.Path("ctrl/csts.tab") + ": No such file or directory.\n");

  // One whole row and one cut short: the short one is left out with a note, and the exit code
  // stays 0.
  tree.Write("ctrl/csts.tab", header + "20270103\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t\nbroken\t1\n");
  const Ran bad = Lomvik(tree, "--history --json");
  EXPECT_EQ(bad.code, 0);
  EXPECT_EQ(bad.err, "Lomvik: " + tree.Path("ctrl/csts.tab") + ": 1 row without a date or all the figures left out.\n");

  // An unknown period, a node below 1, a missing value and a misspelt option: usage errors exit
  // with 2, an unreadable file with 1.
  for (const char* args : {"--history --by year", "--history --node 0", "--history --node", "--history --jsn"}) {
    const Ran r = Lomvik(tree, args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_EQ(r.err, "usage: lomvik --history [--by day|week|month] [--json] [--node N]   (N from 1)\n") << args;
  }
}

}  // namespace
