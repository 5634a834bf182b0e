#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "golden.h"
#include "report/report.h"
#include "report/report_bytes.h"
#include "report/report_file.h"
#include "report_files.h"
#include "write_limit.h"

namespace sveltara {
namespace {

using testing::CalculatedValues;
using testing::Contents;
using testing::DefaultValues;
using testing::Entries;
using testing::Golden;
using testing::Lines;

void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// What WriteReport raised, as "message"; "" when it returned normally.
std::string ErrorOf(const std::function<void()>& write) {
  try {
    write();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "";
}

// The file's bytes are the system's encoding, which is what one of the plain byte forms
// gives: UTF-8 on Linux, code page 1252 on a Western European Windows.
TEST(ReportFile, BytesAreInTheSystemEncoding) {
  ReportValues v = DefaultValues();
  v.advice = "Gewicht \u00e4ndern \u20ac";
  const ReportLines lines = Lines(ReportLayout::Text, v);
  const std::string bytes = ReportBytes(lines).toStdString();
#if defined(_WIN32)
  ASSERT_EQ(GetACP(), 1252u) << "run this test under a Western European code page";
  EXPECT_EQ(bytes, ReportBytesCp1252(lines));
#else
  EXPECT_EQ(bytes, ReportBytesUtf8(lines));
#endif
}

TEST(ReportFile, ReplacesAnExistingLongerFileWhole) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("report.html"));
  Put(path, QByteArray(5000, 'x'));
  WriteReport(Lines(ReportLayout::Text, DefaultValues()), path);
  EXPECT_EQ(Contents(path), Golden("defaults.txt"));
  EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("report.html")});
}

TEST(ReportFile, AnEmptyListWritesAnEmptyFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("empty.txt"));
  Put(path, "old");
  WriteReport({}, path);
  EXPECT_EQ(Contents(path), "");
}

// Every failure leaves what was at the path as it was, leaves no other file behind, and
// does not get in the way of the next write.
TEST(ReportFile, FailuresChangeNothing) {
  struct Case {
    const char* name;
    const char* target;  // relative to a fresh folder
    std::function<void(const QString& folder)> arrange;
    bool limitWrites;
    const char* message;  // with %s for the target's full path
  };
  const Case cases[] = {
      {"folder missing", "missing/report.txt", [](const QString&) {}, false,
       "Cannot create file %s"},
      {"target is a folder", "report.txt",
       [](const QString& folder) { QDir(folder).mkdir(QStringLiteral("report.txt")); }, false,
       "Cannot create file %s"},
      {"disk full after creation", "report.txt",
       [](const QString& folder) { Put(folder + QStringLiteral("/report.txt"), "old report"); },
       true, "Stream write error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.limitWrites && !testing::WriteLimit::kSupported) continue;
    QTemporaryDir folder;
    c.arrange(folder.path());
    const QString target = folder.filePath(QString::fromUtf8(c.target));
    const QStringList before = Entries(folder.path());
    const std::string contentBefore = Contents(target);

    std::string message;
    {
      testing::WriteLimit limit(c.limitWrites ? 64 : testing::WriteLimit::kNone);
      ASSERT_TRUE(limit.Active());
      message = ErrorOf([&] { WriteReport(Lines(ReportLayout::Text, DefaultValues()), target); });
    }
    std::string expected = c.message;
    if (const auto at = expected.find("%s"); at != std::string::npos) {
      expected.replace(at, 2, QDir::toNativeSeparators(target).toStdString());
    }
    EXPECT_EQ(message, expected);
    EXPECT_EQ(Entries(folder.path()), before);
    EXPECT_EQ(Contents(target), contentBefore);

    const QString next = folder.filePath(QStringLiteral("next.html"));
    WriteReport(Lines(ReportLayout::Html, CalculatedValues()), next);
    EXPECT_EQ(Contents(next), Golden("calculated.html"));
  }
}

}  // namespace
}  // namespace sveltara
