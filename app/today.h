#pragma once
// Today's date as the report quotes it: a desktop matter, as the user's regional settings
// decide its form.
#include <QString>

namespace sveltara {

// Today's local date, without a time of day, in the user's short date format.
QString TodayText();

}  // namespace sveltara
