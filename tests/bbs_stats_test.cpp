// ctrl/dsts.ini and ctrl/csts.tab as getstats.c writes them: the byte counts
// with iniSetBytes' suffixes (parse_byte_count's reading, src/xpdev/genwrap.c),
// the Date as iniSetDateTime writes it, the real BBS's own two files, and
// rows csts.tab holds where it went wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "store/bbs_stats.h"
#include "tests/test_program.h"

namespace {

using namespace std::chrono;
using store::BbsFigure;

TEST(ParseByteCount, ReadsTheSuffixesAsPowersOf1024) {
  struct Case {
    const char* text;
    uint64_t bytes;
  };
  // byte_count_to_str writes "%g" and the suffix of the largest power of
  // 1024 that divides the count exactly.
  const Case cases[] = {
      {"0", 0},
      {"1023", 1023},
      {"1K", 1024},
      {"403K", 412672},
      {"1.5M", 1572864},
      {"2G", 2147483648ull},
      {"3T", 3298534883328ull},
      {"1P", 1125899906842624ull},
      {"1.23457e+06K", 1264199680ull},  // "%g" past six digits: the BBS reads back what it wrote
      {"5 k", 5120},                    // blanks before the suffix, either case
      {"", 0},
      {"junk", 0},
      {"-5", 9223372036854775807ull},  // parse_byte_count: negative is INT64_MAX
  };
  for (const Case& c : cases) EXPECT_EQ(store::ParseByteCount(c.text), c.bytes) << c.text;
}

TEST(ParseStatsDate, ReadsTheDateIniSetDateTimeWrites) {
  EXPECT_EQ(store::ParseStatsDate("Jan  3 2027"), year(2027) / January / 3);
  EXPECT_EQ(store::ParseStatsDate("Dec 31 1999 23:59:59"), year(1999) / December / 31);
  EXPECT_EQ(store::ParseStatsDate("feb 29 2028"), year(2028) / February / 29);
  for (const char* none : {"Never", "", "Feb 29 2027", "Jan 3 27", "20270103"})
    EXPECT_EQ(store::ParseStatsDate(none), std::nullopt) << none;
}

// The real BBS's dsts.ini of its first day (3.22a), byte for byte.
constexpr std::string_view kRealDsts =
    "Date=Jan  3 2027\nLastWrite=Sun Jan  3 08:05:43 2027 by newuserdat\n"
    "PrevLastWrite=Sun Jan  3 08:05:38 2027 by newuserdat\n\n[Today]\n\tLogons=0\n\tTimeon=0\n\tUploads=0\n"
    "\tUploadB=0\n\tDnloads=0\n\tDnloadB=0\n\tPosts=0\n\tEmail=0\n\tFeedback=0\n\tNewUsers=2\n\n[Total]\n"
    "\tLogons=0\n\tTimeon=0\n\tUploads=0\n\tUploadB=0\n\tDnloads=0\n\tDnloadB=0\n\tPosts=0\n\tEmail=0\n"
    "\tFeedback=0\n\tNewUsers=2\n";

TEST(ParseDailyStats, ReadsTheRealBbsFile) {
  const store::DailyStats s = store::ParseDailyStats(kRealDsts);
  EXPECT_EQ(s.date, year(2027) / January / 3);
  store::BbsFigures expected;
  expected[BbsFigure::kNewUsers] = 2;
  EXPECT_EQ(s.today, expected);
  EXPECT_EQ(s.total, expected);
}

TEST(ParseDailyStats, TakesEachSectionsOwnKeysCaseBlindTheFirstLineWinning) {
  const store::DailyStats s = store::ParseDailyStats(
      "Date=Never\r\n[total]\r\n\tLogons=99\r\n[TODAY]\r\n\tlogons = 7\r\n\tLogons=8\r\n\tDnloadB=1.5M\r\n"
      "\tUploadB=\r\n\tPosts=12abc\r\n[Other]\r\n\tEmail=5\r\n");
  EXPECT_EQ(s.date, std::nullopt);
  EXPECT_EQ(s.today[BbsFigure::kLogons], 7u);
  EXPECT_EQ(s.today[BbsFigure::kDownloadBytes], 1572864u);
  EXPECT_EQ(s.today[BbsFigure::kUploadBytes], 0u);
  EXPECT_EQ(s.today[BbsFigure::kPosts], 12u);  // strtoul's digits
  EXPECT_EQ(s.today[BbsFigure::kEmail], 0u);   // another section's key
  EXPECT_EQ(s.total[BbsFigure::kLogons], 99u);
}

// The real BBS's csts.tab: its header and the row of zeros of its first start.
std::string Record(std::string fields) {
  fields.resize(127, '\t');
  return fields + "\n";
}

TEST(ParseCumulativeStats, ReadsTheRowsAsFwriteCstatsPadsThem) {
  const std::string real =
      Record("Date\tLogons\tTimeon\tUploads\tUploadB\tDnloads\tDnloadB\tPosts\tEmail\tFeedback\tNewUsers\t") +
      Record("20270103\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t");
  ASSERT_EQ(real.size(), 256u);  // the file's size on the real BBS
  const store::CumulativeStats s = store::ParseCumulativeStats(real);
  ASSERT_EQ(s.rows.size(), 1u);
  EXPECT_EQ(s.rows[0].date, year(2027) / January / 3);
  EXPECT_EQ(s.rows[0].figures, store::BbsFigures{});
  EXPECT_EQ(s.badRows, 0);

  const store::CumulativeStats t = store::ParseCumulativeStats(
      "Date\tLogons\n"
      // CR LF, the largest bytes
      "20270104\t5\t120\t1\t18446744073709551615\t2\t4096\t3\t4\t1\t1\t\t\r\n"
      "20270230\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t\n"  // no such day
      "20270105\t1\t2\t3\n"                         // figures missing
      "\t\t\t\t\n"                                  // padding alone
      "x20270106\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t\n");
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.badRows, 3);
  const store::BbsFigures& f = t.rows[0].figures;
  EXPECT_EQ(f[BbsFigure::kLogons], 5u);
  EXPECT_EQ(f[BbsFigure::kTimeon], 120u);
  EXPECT_EQ(f[BbsFigure::kUploadBytes], 18446744073709551615ull);
  EXPECT_EQ(f[BbsFigure::kDownloadBytes], 4096u);
  EXPECT_EQ(f[BbsFigure::kNewUsers], 1u);
}

TEST(ReadCumulativeStats, TellsWhyAFileIsNotReadAndNeverBlocksOnAFifo) {
  testing_program::BbsTree tree;
  EXPECT_EQ(store::ReadCumulativeStats(tree.Path("ctrl/csts.tab")).reason, ENOENT);
  std::filesystem::create_directories(tree.Path("ctrl/csts.tab"));
  EXPECT_EQ(store::ReadCumulativeStats(tree.Path("ctrl/csts.tab")).reason, EISDIR);
  ASSERT_EQ(::mkfifo(tree.Path("ctrl/dsts.ini").c_str(), 0600), 0);
  EXPECT_EQ(store::ReadDailyStats(tree.Path("ctrl/dsts.ini")).reason, EINVAL);
  tree.Write("node1/DSTS.INI", kRealDsts);  // found without regard to case
  EXPECT_EQ(store::ReadDailyStats(tree.Path("node1/dsts.ini")).stats.today[BbsFigure::kNewUsers], 2u);
}

}  // namespace
