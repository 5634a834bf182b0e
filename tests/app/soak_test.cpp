// A long session through the real widgets: ten thousand clicks of both Calculate buttons,
// failures shown by the error display, and tab switches between them. Resident memory and
// the heap must level off after the first thousand clicks, and the window must still answer
// at the end.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSemaphore>
#include <QThreadPool>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "tests/app/window_fixture.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SVELTARA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SVELTARA_ASAN 1
#endif
#endif

namespace sveltara::testing {
namespace {

constexpr int kClicks = 10000;
constexpr int kWarmUpClicks = 1000;
// Growth still allowed after the warm-up (set from the measurements in README): resident
// memory moves in whole pages as the allocator and Qt's caches settle; the heap count is
// exact, so a leak of a few bytes per click shows in it long before it shows in pages.
constexpr std::int64_t kAllowedResidentGrowth = 256 * 1024;
constexpr std::int64_t kAllowedHeapGrowth = 64 * 1024;

#if defined(SVELTARA_ASAN)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#if defined(__linux__)
// Resident memory counts whole pages: where the system maps memory in huge pages wherever
// they fit (transparent huge pages "always"), one more byte touched can bring in 2 MiB, and a
// flat heap reads as growth. This process asks for base pages only, before it allocates.
[[maybe_unused]] const bool kBasePagesOnly = prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0;
#endif

// What the process holds in memory, once pending deletions have run and the allocator has
// handed its whole free pages back.
struct Memory {
  std::int64_t resident = 0;  // from /proc/self/statm
  std::int64_t heap = 0;      // allocated and not freed; -1 where it cannot be told
};

Memory Measure() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  Memory m;
#if defined(SVELTARA_ASAN)
  m.heap = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  m.heap = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#else
  m.heap = -1;
#endif
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  statm >> pages >> m.resident;
  m.resident *= sysconf(_SC_PAGESIZE);
  return m;
}

// Under AddressSanitizer resident memory is the sanitizer's own: freed memory is never
// handed back, and its records of allocation stacks and threads grow as new ones appear.
// Only the optimised build compares it; the heap count is exact in both.
constexpr bool kResidentMemoryIsComparable =
#if defined(SVELTARA_ASAN)
    false;
#else
    true;
#endif

// The raster engine spreads large fills over the global thread pool, which starts a thread
// whenever all of its threads are busy and ends one idle for 30 s. When that happens depends
// on the machine's speed and load, and each new thread brings its own stack, event
// dispatcher and allocator state (tens of KiB, more under AddressSanitizer), which read as
// growth between two measurements. Every thread the pool may have is started here, at once,
// and kept, so that the measurements count clicks only.
void StartEveryPoolThread() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int threads = pool->maxThreadCount();
  QSemaphore running;
  QSemaphore release;
  QSemaphore finished;
  for (int i = 0; i < threads; ++i) {
    pool->start([&] {
      running.release();
      release.acquire();
      finished.release();
    });
  }
  running.acquire(threads);  // all at once, so each holds a thread of its own
  release.release(threads);
  finished.acquire(threads);
}

struct BmiStep {
  const char* weight;
  const char* height;
  const char* result;  // nullptr: the click fails and keeps the earlier result
  const char* error;
};

const BmiStep kBmiSteps[] = {
    {"62", "175", "20,2", nullptr},
    {"abc", "175", nullptr, "'abc' is not a valid floating point value."},
    {"74", "200", "18,5", nullptr},
    {"62", "0", nullptr, "Floating point division by zero."},
    {"-62", "175", "-20,2", nullptr},
    {"1e20", "175", nullptr, "Invalid floating point operation."},
    {"64", "160", "25,0", nullptr},
    {"9e99", "175", nullptr, "Floating point overflow."},
};

struct IdealStep {
  const char* height;  // typed on the first page, copied over by the switch
  const char* wrist;
  const char* ankle;
  const char* legs;
  const char* weight;
  const char* idealWeight;  // nullptr: kept
  const char* advice;       // nullptr: kept
  const char* error;
};

const IdealStep kIdealSteps[] = {
    {"175", "16", "23", "88", "62", "68,5", "You have to add 6.5 kg.", nullptr},
    {"175", "16", "23", "88", "abc", "68,5", nullptr, "'abc' is not a valid floating point value."},
    {"180", "17", "24", "90", "75", "77,1", "You have to add 2.09999990463257 kg.", nullptr},
    {"0", "16", "23", "88", "62", nullptr, nullptr, "Floating point division by zero."},
    {"175", "16", "23", "88", "68.5", "68,5", "Your weight is optimal", nullptr},
    {"175", "x", "23", "88", "62", nullptr, nullptr, "'x' is not a valid floating point value."},
    {"175", "16", "23", "88", "69.1", "68,5", "You have to drop 0.600000023841858 kg.", nullptr},
};

class SoakTest : public WindowTest {
 protected:
  void SwitchTo(int page) {
    QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(page).center());
  }
  void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void Type(const char* box, const char* text) {
    Set(box, "");
    QTest::keyClicks(Box(box), QString::fromLatin1(text));
  }
  // The error display showed exactly `expected` (or nothing); the record starts afresh.
  void ExpectShown(const char* expected, int click) {
    if (expected == nullptr) {
      ASSERT_TRUE(errors.empty()) << "click " << click << ": " << errors[0].text.toStdString();
    } else {
      ASSERT_EQ(errors.size(), 1u) << "click " << click;
      ASSERT_EQ(errors[0].text, QString::fromLatin1(expected)) << "click " << click;
    }
    errors.clear();
  }

  void ClickBmi(const BmiStep& step, int click) {
    SwitchTo(0);
    Type("EnterWeight", step.weight);
    Set("EnterHeight", step.height);
    const QString before = Text("BMIResult");
    Press("ButtonCalcBMI");
    QCoreApplication::processEvents();
    ExpectShown(step.error, click);
    const QString expected = step.result != nullptr ? QString::fromLatin1(step.result) : before;
    ASSERT_EQ(Text("BMIResult"), expected) << "click " << click;
  }

  void ClickIdealWeight(const IdealStep& step, int click) {
    SwitchTo(0);
    Set("EnterHeight", step.height);
    Type("EnterWeight", step.weight);
    SwitchTo(1);
    ASSERT_EQ(Text("EnterHeight2"), QString::fromLatin1(step.height)) << "click " << click;
    Set("EnterWrist", step.wrist);
    Set("EnterAnkle", step.ankle);
    Set("EnterLegsLength", step.legs);
    const QString idealBefore = Text("SVResult");
    const QString adviceBefore = Text("EditWeightDiff");
    Press("ButtonCalcWeight");
    QCoreApplication::processEvents();
    ExpectShown(step.error, click);
    ASSERT_EQ(Text("SVResult"),
              step.idealWeight != nullptr ? QString::fromLatin1(step.idealWeight) : idealBefore)
        << "click " << click;
    ASSERT_EQ(Text("EditWeightDiff"),
              step.advice != nullptr ? QString::fromLatin1(step.advice) : adviceBefore)
        << "click " << click;
  }

  // Click i: the BMI and the ideal weight in turn, each from its own table; every tenth
  // click first visits the About page.
  void RunClick(int i) {
    if (i % 10 == 0) SwitchTo(2);
    const auto n = static_cast<std::size_t>(i / 2);
    if (i % 2 == 0) {
      ClickBmi(kBmiSteps[n % std::size(kBmiSteps)], i);
    } else {
      ClickIdealWeight(kIdealSteps[n % std::size(kIdealSteps)], i);
    }
  }
};

TEST_F(SoakTest, TenThousandClicksLeaveMemoryFlatAndTheWindowAnswering) {
  StartEveryPoolThread();
  ShowActive();
  for (int i = 0; i < kWarmUpClicks; ++i) {
    ASSERT_NO_FATAL_FAILURE(RunClick(i));
  }
  const Memory afterWarmUp = Measure();
  for (int i = kWarmUpClicks; i < kClicks; ++i) {
    ASSERT_NO_FATAL_FAILURE(RunClick(i));
  }
  const Memory atEnd = Measure();

  // Still answering: the defaults give the worked examples.
  SwitchTo(0);
  Type("EnterWeight", "62");
  Set("EnterHeight", "175");
  Press("ButtonCalcBMI");
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));
  SwitchTo(1);
  Set("EnterWrist", "16");
  Set("EnterAnkle", "23");
  Set("EnterLegsLength", "88");
  Press("ButtonCalcWeight");
  EXPECT_EQ(Text("SVResult"), QStringLiteral("68,5"));
  EXPECT_EQ(Text("EditWeightDiff"), QStringLiteral("You have to add 6.5 kg."));
  EXPECT_TRUE(errors.empty());

  std::printf("After %d clicks and after %d: resident %lld and %lld KiB, heap %lld and %lld KiB\n",
              kWarmUpClicks, kClicks, static_cast<long long>(afterWarmUp.resident / 1024),
              static_cast<long long>(atEnd.resident / 1024),
              static_cast<long long>(afterWarmUp.heap / 1024),
              static_cast<long long>(atEnd.heap / 1024));
  if (kResidentMemoryIsComparable) {
    EXPECT_LE(atEnd.resident - afterWarmUp.resident, kAllowedResidentGrowth)
        << "resident memory grew over " << kClicks - kWarmUpClicks << " clicks";
  } else {
    std::printf(
        "NOTE: resident memory not compared: under AddressSanitizer it is the "
        "sanitizer's own\n");
  }
  if (afterWarmUp.heap >= 0) {
    EXPECT_LE(atEnd.heap - afterWarmUp.heap, kAllowedHeapGrowth)
        << "the heap grew over " << kClicks - kWarmUpClicks << " clicks: a leak";
  }
}

}  // namespace
}  // namespace sveltara::testing
