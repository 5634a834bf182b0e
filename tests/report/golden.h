#pragma once
// The golden report files and the window texts they were written for. Plain C++, so the
// same tests run wherever the report is built.
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "report/report.h"

namespace sveltara::testing {

// The date the golden files were written with.
inline const std::string kGoldenDate = "12/14/2024";

// The texts right after start, before any calculation.
inline ReportValues DefaultValues() {
  ReportValues v;
  v.date = kGoldenDate;
  v.weight = "62";
  v.height = "175";
  v.bandRange = "< 15.0";
  v.bandResult = "Very severely underweight";
  v.wrist = "16";
  v.ankle = "23";
  v.legsLength = "88";
  v.firstTabCaption = "Body Mass Index (BMI)";
  v.windowCaption = "Sveltara 1.1";
  v.productPageUrl = "https://www.example.com/sveltara/";
  return v;
}

// The same after both calculations of the defaults.
inline ReportValues CalculatedValues() {
  ReportValues v = DefaultValues();
  v.bmi = "20,2";
  v.bandRange = "18.5 - 25";
  v.bandResult = "Normal weight";
  v.idealWeight = "68,5";
  v.advice = "You have to add 6.5 kg.";
  return v;
}

// The lines of `layout` built from `values`.
inline ReportLines Lines(ReportLayout layout, const ReportValues& values) {
  ReportLines lines;
  BuildReport(layout, values, lines);
  return lines;
}

// The bytes of golden file `name` ("defaults.txt", "calculated.html", ...), with the date
// replaced by `date` when one is given; "" when it cannot be read. The folder comes from
// SVELTARA_GOLDEN_DIR, which CTest sets.
inline std::string Golden(const char* name, const std::string& date = {}) {
  const char* dir = std::getenv("SVELTARA_GOLDEN_DIR");
  if (dir == nullptr || *dir == '\0') {
    std::cerr << "SVELTARA_GOLDEN_DIR is not set: run the tests through ctest, or set it to "
                 "the folder tests/report/golden\n";
    return {};
  }
  std::ifstream file(std::string(dir) + "/" + name, std::ios::binary | std::ios::ate);
  if (!file) {
    std::cerr << "Cannot read the golden file " << dir << "/" << name << "\n";
    return {};
  }
  std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
  if (!date.empty()) {
    for (auto at = bytes.find(kGoldenDate); at != std::string::npos;
         at = bytes.find(kGoldenDate, at + date.size())) {
      bytes.replace(at, kGoldenDate.size(), date);
    }
  }
  return bytes;
}

}  // namespace sveltara::testing
