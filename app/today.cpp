/*
 * Formats today's date, asking the clock and system locale at each call.
 */
#include "app/today.h"

#include <QDate>
#include <QLocale>

namespace sveltara {

QString TodayText() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

}  // namespace sveltara
