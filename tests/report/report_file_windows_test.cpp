// Saves over a report that Windows will not let anyone replace: one another program holds
// open without sharing (a report open in an editor), and one marked read-only. Either fails
// as a file that cannot be created and leaves the old bytes and no other file.
#include <gtest/gtest.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "golden.h"
#include "report/report.h"
#include "report/report_file.h"
#include "report_files.h"

namespace sveltara {
namespace {

using testing::Contents;
using testing::DefaultValues;
using testing::Entries;
using testing::Lines;

std::wstring Native(const QString& path) {
  return QDir::toNativeSeparators(path).toStdWString();
}

TEST(ReportFileOnWindows, TargetsThatCannotBeReplacedChangeNothing) {
  struct Case {
    const char* name;
    // Makes the target unreplaceable; returns what undoes it.
    std::function<std::function<void()>(const QString& path)> lock;
  };
  const Case cases[] = {
      {"held open without sharing",
       [](const QString& path) -> std::function<void()> {
         HANDLE held = CreateFileW(Native(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(held, INVALID_HANDLE_VALUE);
         return [held] { CloseHandle(held); };
       }},
      {"read-only",
       [](const QString& path) -> std::function<void()> {
         EXPECT_TRUE(SetFileAttributesW(Native(path).c_str(), FILE_ATTRIBUTE_READONLY));
         return [path] { SetFileAttributesW(Native(path).c_str(), FILE_ATTRIBUTE_NORMAL); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("report.txt"));
    {
      QFile old(target);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old report");
    }
    const QStringList before = Entries(folder.path());

    std::string message;
    const std::function<void()> unlock = c.lock(target);
    try {
      WriteReport(Lines(ReportLayout::Text, DefaultValues()), target);
    } catch (const Exception& error) {
      message = error.Message();
    }
    EXPECT_EQ(Entries(folder.path()), before);
    unlock();

    EXPECT_EQ(message, "Cannot create file " + QDir::toNativeSeparators(target).toStdString());
    EXPECT_EQ(Contents(target), "old report");
  }
}

}  // namespace
}  // namespace sveltara
