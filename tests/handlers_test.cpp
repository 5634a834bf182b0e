// What each handler writes and the error display's text, as every front end gets them.
// The window's own tests (tests/app) go through the same functions with real boxes.
#include "handlers/handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace sveltara {
namespace {

TEST(WithFullStop, IsAddedAfterAnyLastByteAboveTheFullStop) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "abc."},
      {"Cannot create file /tmp/x.txt", "Cannot create file /tmp/x.txt."},
      {"ends in a digit 1", "ends in a digit 1."},
      {"ends in a slash/", "ends in a slash/."},  // 0x2F
      {"already.", "already."},
      {"bracket)", "bracket)"},
      {"loud!", "loud!"},
      {"comma,", "comma,"},
      {"hyphen-", "hyphen-"},
      {"space ", "space "},
      {"", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9."},  // a character beyond ASCII
  };
  for (const auto& [message, shown] : cases) {
    EXPECT_EQ(WithFullStop(message), shown) << message;
  }
}

TEST(BmiClick, WritesTheResultThenTheBandOrNothing) {
  const BmiWrites good = BmiClick("62", "175", U'.');
  EXPECT_EQ(good.bmiResult, "20,2");
  EXPECT_EQ(good.bmiCategory, 3);
  EXPECT_FALSE(good.error);
  // The separator is the caller's: "62,5" reads under ",", not under ".".
  EXPECT_EQ(BmiClick("62,5", "175", U',').bmiResult, "20,4");

  const BmiWrites bad = BmiClick("62,5", "175", U'.');
  EXPECT_FALSE(bad.bmiResult);
  EXPECT_FALSE(bad.bmiCategory);
  EXPECT_EQ(bad.error, "'62,5' is not a valid floating point value.");
  // The error comes as the display shows it, full stop and all.
  EXPECT_EQ(BmiClick("62", "0", U'.').error, "Floating point division by zero.");
}

TEST(IdealWeightClick, WritesInOrderAndKeepsWhatCameBeforeAnError) {
  const IdealWeightWrites good = IdealWeightClick({"175", "16", "23", "88", "62", ""}, U'.');
  EXPECT_EQ(good.svResult, "68,5");
  EXPECT_EQ(good.advicePrefix, "You have to add ");
  EXPECT_EQ(good.editWeightDiff, "You have to add 6.5 kg.");
  EXPECT_FALSE(good.error);

  // An optimal weight has no amount: the prefix from before is written back unchanged.
  const IdealWeightWrites optimal =
      IdealWeightClick({"175", "16", "23", "88", "68.5", "You have to drop "}, U'.');
  EXPECT_EQ(optimal.advicePrefix, "You have to drop ");
  EXPECT_EQ(optimal.editWeightDiff, "Your weight is optimal");

  // A bad measurement stops before anything is written.
  const IdealWeightWrites badWrist = IdealWeightClick({"175", "x", "23", "88", "62", ""}, U'.');
  EXPECT_FALSE(badWrist.svResult);
  EXPECT_FALSE(badWrist.advicePrefix);
  EXPECT_FALSE(badWrist.editWeightDiff);
  EXPECT_EQ(badWrist.error, "'x' is not a valid floating point value.");

  // A bad present weight is read after the ideal weight is shown: that write stays.
  const IdealWeightWrites badWeight =
      IdealWeightClick({"175", "16", "23", "88", "abc", "You have to drop "}, U'.');
  EXPECT_EQ(badWeight.svResult, "68,5");
  EXPECT_FALSE(badWeight.advicePrefix);
  EXPECT_FALSE(badWeight.editWeightDiff);
  EXPECT_EQ(badWeight.error, "'abc' is not a valid floating point value.");
}

TEST(ReportFileName, GetsTheTypesExtensionAndLosesPathCharacters) {
  const struct {
    const char* typed;
    int type;
    const char* name;
  } cases[] = {
      {"report", 1, "report.txt"},
      {"report", 2, "report.html"},
      {"REPORT", 2, "REPORT.html"},
      {"report.txt", 2, "report.txt"},  // the type alone decides the layout
      {"Report.TXT", 1, "Report.TXT"},
      {"my.report", 1, "my.report"},
      {"report", 0, "report"},  // no such type: nothing to append
      {"report", 3, "report"},
      {"../../etc/passwd", 1, "....etcpasswd"},
      {"C:\\data\\r", 2, "Cdatar.html"},
      {"a*b?c\"d<e>f|g", 1, "abcdefg.txt"},
      {"tab\there", 1, "tabhere.txt"},
      {"  spaced  ", 1, "spaced.txt"},
      {" my  report~ ", 1, "my  report~.txt"},  // spaces inside are kept, and "~"
      {"a\x7F"
       "b\x1F"
       "c",
       1, "abc.txt"},  // DEL and the controls below the space go
      {"caf\xC3\xA9", 1, "caf\xC3\xA9.txt"},
      {"", 1, ""},
      {"   ", 1, ""},
      {"..", 1, ""},
      {"/", 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportFileName(c.typed, c.type), c.name) << c.typed << " as type " << c.type;
  }
}

}  // namespace
}  // namespace sveltara
