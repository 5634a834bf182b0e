/*
 * Helps programs that compare many answers: it holds and describes an answer, lists input texts,
 * runs work on several threads with a progress line, and reads the command line. RunParallel
 * starts the threads and calls Progress::Show about once a second until the last one has finished.
 * Progress goes to stderr and mismatches to stdout, so the two can be kept apart. Arguments marks
 * what has been asked for, so AllUsed belongs after the last Flag, Text or Number call.
 */
#include "verify/sweep_support.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

namespace sveltara::verify {

void Answer::SetFailure(Fault f, std::string_view m) {
  fault = f;
  message.assign(m);
  text.clear();
  band = -1;
  prefix.clear();
}

// Band and prefix are left as they were, so a caller that reuses an Answer has to set them itself.
void Answer::SetText(std::string_view t) {
  fault = Fault::kNone;
  message.clear();
  text.assign(t);
}

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string Describe(const Answer& answer) {
  if (answer.fault != Fault::kNone || !answer.message.empty()) {
    return std::string(oracle::FaultName(answer.fault)) + ": " + answer.message;
  }
  std::string out = Quote(answer.text);
  if (answer.band >= 0) out += " band " + std::to_string(answer.band);
  if (!answer.prefix.empty()) out += " prefix " + Quote(answer.prefix);
  return out;
}

std::string TypeableCharacters(char separator) {
  return std::string("0123456789") + separator + "+-eE ";
}

std::vector<std::string> TypeableTexts(int maxLength, char separator) {
  const std::string alphabet = TypeableCharacters(separator);
  std::vector<std::string> texts{""};
  std::size_t begin = 0;  // the texts one character shorter than the next ones
  for (int length = 1; length <= maxLength; ++length) {
    const std::size_t end = texts.size();
    // Each round extends just the texts of the previous length. The 16 characters give 1 + 16 +
    // 256 = 273 texts for a maximum length of 2, so the list grows sixteenfold with each further
    // length.
    for (std::size_t i = begin; i < end; ++i) {
      for (const char c : alphabet)
        texts.push_back(texts[i] + c);
    }
    begin = end;
  }
  return texts;
}

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
  // then 1,234,567. Stopping above 0 avoids a leading comma.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

Progress::Progress(std::string label, std::uint64_t total)
    : label_(std::move(label)),
      total_(total),
      start_(std::chrono::steady_clock::now()),
      lastShown_(start_),
      terminal_(isatty(STDERR_FILENO) != 0) {}

double Progress::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::Show(bool last) {
  const auto now = std::chrono::steady_clock::now();
  // Away from a terminal, as in a log, progress lines come at least 30 seconds apart.
  if (!last && !terminal_ && now - lastShown_ < std::chrono::seconds(30)) return;
  lastShown_ = now;
  const std::uint64_t done = checked();
  const double seconds = Seconds();
  char line[256];
  if (last) {
    std::snprintf(line, sizeof line, "%s: %s checked, %s mismatches, %.1f s", label_.c_str(),
                  Grouped(done).c_str(), Grouped(mismatches()).c_str(), seconds);
  } else {
    const double fraction =
        total_ == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total_);
    // Assumes a steady pace: 25% after 10 s gives 10 / 0.25 - 10 = 30 s left. Before the first
    // check there is no pace, and 0 is shown.
    const double eta = fraction > 0 ? seconds / fraction - seconds : 0.0;
    std::snprintf(line, sizeof line, "%s: %5.1f%%  %s of %s, %s mismatches, %.0f s, ETA %.0f s",
                  label_.c_str(), 100.0 * fraction, Grouped(done).c_str(), Grouped(total_).c_str(),
                  Grouped(mismatches()).c_str(), seconds, eta);
  }
  if (terminal_) {
    // The return to the line's start and the padding to 110 columns let each line overwrite a
    // longer one before it. The final line is written on a terminal alone.
    std::fprintf(stderr, "\r%-110s%s", line, last ? "\n" : "");
  } else if (!last) {
    std::fprintf(stderr, "%s\n", line);
  }
  std::fflush(stderr);
}

void RunParallel(int threads, Progress& progress, const std::function<void()>& work) {
  std::mutex mutex;
  std::condition_variable finished;
  int running = threads;
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) {
    pool.emplace_back([&] {
      // Each thread calls the same function once, so work must share out the items itself. An
      // exception that leaves it ends the program.
      work();
      // MPFR's caches belong to the thread, so the worker has to free them itself before it ends.
      oracle::ReleaseThreadCaches();
      const std::lock_guard<std::mutex> lock(mutex);
      --running;
      finished.notify_one();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    // A timeout with threads still running returns false and shows progress; with no threads the
    // wait ends at once.
    while (!finished.wait_for(lock, std::chrono::seconds(1), [&] { return running == 0; })) {
      progress.Show(false);
    }
  }
  // The mutex and the condition variable live on this stack, so all workers must be joined before
  // returning.
  for (std::thread& t : pool)
    t.join();
  progress.Show(true);
}

void PrintMismatch(const std::string& line) {
  static std::mutex mutex;
  // Keeps lines from different threads from mixing.
  const std::lock_guard<std::mutex> lock(mutex);
  std::cout << "MISMATCH " << line << std::endl;
}

Arguments::Arguments(int argc, char** argv)
    : args_(argv + 1, argv + argc), used_(args_.size(), false) {}

bool Arguments::Flag(const std::string& name) {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (args_[i] == name) {
      // Marks the first match alone, so a repeated flag is reported by AllUsed.
      used_[i] = true;
      return true;
    }
  }
  return false;
}

std::string Arguments::Text(const std::string& name, const std::string& fallback) {
  // A name in last place has no value: the fallback is returned and the name stays unmarked.
  for (std::size_t i = 0; i + 1 < args_.size(); ++i) {
    if (args_[i] == name) {
      used_[i] = used_[i + 1] = true;
      return args_[i + 1];
    }
  }
  return fallback;
}

std::uint64_t Arguments::Number(const std::string& name, std::uint64_t fallback) {
  const std::string text = Text(name, "");
  if (text.empty()) return fallback;
  // Throws when the text does not start with a number or the number is too large.
  return std::stoull(text);
}

bool Arguments::AllUsed() const {
  bool all = true;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (!used_[i]) {
      std::cerr << "unknown argument: " << args_[i] << "\n";
      all = false;
    }
  }
  return all;
}

int DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // The library returns 0 when it cannot tell the number of cores.
  return cores == 0 ? 2 : static_cast<int>(cores);
}

}  // namespace sveltara::verify
