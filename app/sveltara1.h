#pragma once
// The program-wide state that the window's handlers share. There is one copy for the life
// of the process; handlers talk to each other only through it and through the controls.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace sveltara {

struct UnitState {
  // The lines of a report being built (a ReportLines); empty between saves.
  std::vector<std::string> ReportLines;
  // The band (0 to 7) of the last successful BMI calculation; 0 before the first one.
  std::int32_t BmiCategory = 0;
  // The first words of the last advice that had an amount ("You have to drop ", ...).
  QString AdvicePrefix;
  // The folder of the program's own file, ending with the path delimiter.
  QString ProgramDir;
};

// The one copy.
UnitState& Sveltara1();

// Puts the state back as it is when the process starts (for a fresh start in tests).
void ResetSveltara1();

}  // namespace sveltara
