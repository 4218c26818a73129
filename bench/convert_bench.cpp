// Benchmark: converting the largest dump the format allows, against a plain copy of it.
//
// Builds a dump of 298 records that ends at the last offset a 24-bit entry can name (the
// largest data parts first, then small records of every kind), then measures in child
// processes, each the best of several runs:
//   - cp of the dump (the floor: reading and writing the same bytes once),
//   - zuzazo convert --dump (the whole job: header check, split, tables, clean-up), into an
//     empty folder and once more over its own tables,
//   - the same job through the library in a forked child (when no zuzazo is at hand),
//   - zuzazo report of the dump (the readout report with its charts),
//   - the dump's workbook (.xlsx), written through the library in a forked child.
// It prints wall times, the ratio to cp, the bytes written and the children's peak memory.
// Given a folder as second argument, it leaves the report there (largest.html), so that a
// browser can time its drawing. With ZR_BENCH_KEEP set, its work folder (with the dump) stays.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dump_format.h"
#include "process_routines.h"
#include "uZRControl.h"
#include "workbook.h"

namespace fs = std::filesystem;
using uZRControl::Bytes;
using uZRControl::RecordKind;
using uZRControl::RecordRow;

namespace {

constexpr int kRuns = 5;

// Rows of 21 values and a marker (48 bytes each) up to about dataPartBytes; values spread
// over the whole range but never 0xFFFF, which behind the first value would end the row.
std::vector<RecordRow> Rows(std::mt19937& random, std::size_t dataPartBytes) {
  std::uniform_int_distribution<int> value(-32767, 32767);
  std::vector<RecordRow> rows;
  const std::size_t count = std::max<std::size_t>(1, dataPartBytes / 48);
  for (std::size_t i = 0; i < count; ++i) {
    RecordRow row;
    row.first = static_cast<uint8_t>(i / 60 % 24);
    row.second = static_cast<uint8_t>(i % 60);
    for (int k = 0; k < 21; ++k) {
      int v = value(random);
      if (v == -1) v = 1;
      row.values.push_back(uZRControl::RawValue(v));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// 298 records filling the dump up to offset 16777215: as many data parts of 499968 bytes
// (10416 full rows, the most that fit the conversion's buffer) as leave room for the rest.
std::vector<Bytes> LargestDump(std::size_t* bigRecords) {
  std::mt19937 random(20240517);
  const std::size_t budget = uZRControl::kMaxDumpOffset + 1 - uZRControl::kDumpHeaderSize;
  const std::size_t smallCount = 266;
  const std::size_t bigCount = uZRControl::kMaxRecords - smallCount;
  std::vector<Bytes> records;
  std::size_t used = 0;
  for (std::size_t i = 0; i < bigCount; ++i) {
    records.push_back(uZRControl::BuildRecord("Messung " + std::to_string(i) + " Temperatur 1.5", RecordKind::kDevice,
                                              Rows(random, 499968), true));
    used += records.back().size();
  }
  const std::size_t smallBytes = (budget - used) / smallCount;
  for (std::size_t i = 0; i < smallCount; ++i) {
    Bytes r;
    if (i == 0) {
      r = uZRControl::BuildUnknownRecord("Fremdgerät", 'Q', std::string(smallBytes - 13, '.'));
    } else {
      const RecordKind kind = i % 10 == 0 ? RecordKind::kDiagnosis : RecordKind::kDevice;
      r = uZRControl::BuildRecord("Klein " + std::to_string(i), kind, Rows(random, smallBytes - 40), true, "D7\n");
    }
    used += r.size();
    records.push_back(std::move(r));
  }
  *bigRecords = bigCount;
  return records;
}

struct Run {
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user and system time of the child
  double userSeconds = 0;  // of which in the program itself
  double sysSeconds = 0;   // and in the kernel (files, folders, the disk)
  long peakKiB = 0;
  int status = 0;
};

// Runs child() in a child process; wall time and the child's peak resident memory.
Run Measure(const std::function<void()>& child) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (pid == 0) {
    child();
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKiB = usage.ru_maxrss;
  run.userSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
  run.sysSeconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  run.cpuSeconds = run.userSeconds + run.sysSeconds;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

Run Best(const std::function<void()>& child, const std::function<void()>& before) {
  Run best;
  for (int i = 0; i < kRuns; ++i) {
    before();
    const Run run = Measure(child);
    if (run.status != 0) {
      std::fprintf(stderr, "a measured run ended with status %d\n", run.status);
      std::exit(1);
    }
    if (i == 0 || run.seconds < best.seconds) best.seconds = run.seconds;
    if (i == 0 || run.cpuSeconds < best.cpuSeconds) {
      best.cpuSeconds = run.cpuSeconds;
      best.userSeconds = run.userSeconds;
      best.sysSeconds = run.sysSeconds;
    }
    best.peakKiB = std::max(best.peakKiB, run.peakKiB);
  }
  return best;
}

uint64_t BytesIn(const fs::path& folder) {
  uint64_t total = 0;
  for (const auto& entry : fs::directory_iterator(folder)) total += entry.file_size();
  return total;
}

void Exec(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  std::perror(argv[0]);
  _exit(126);
}

}  // namespace

int main(int argc, char** argv) {
  std::string zuzazo = argc > 1 ? argv[1] : "";
  const fs::path work = fs::temp_directory_path() / ("zr-bench-" + std::to_string(getpid()));
  const fs::path out = work / "out";
  const fs::path cache = work / "cache";
  const fs::path config = work / "config";
  for (const auto& p : {out, cache, config}) fs::create_directories(p);
  const fs::path dumpFile = work / "largest.bin";

  // The dump is built and described in a child of its own: a child's peak memory counts
  // what it inherits, so this process stays small before it forks the measured children.
  Measure([&] {
    std::size_t big = 0;
    {
      const std::vector<Bytes> records = LargestDump(&big);
      const Bytes dump = uZRControl::BuildDump(records);
      std::ofstream(dumpFile, std::ios::binary)
          .write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));
    }
    const uZRControl::DumpDescription d = uZRControl::DescribeDump(dumpFile.string());
    uint64_t rows = 0;
    for (const auto& r : d.records) rows += r.rows;
    std::printf("dump: %llu bytes, %zu records (%zu with data parts of 499968 bytes), %llu rows, %s\n",
                static_cast<unsigned long long>(d.fileSize), d.records.size(), big,
                static_cast<unsigned long long>(rows), uZRControl::VerdictText(d).c_str());
    std::fflush(stdout);
    _exit(0);
  });

  const auto clearOut = [&] {
    fs::remove_all(out);
    fs::create_directories(out);
  };
  const Run cp = Best([&] { Exec({"cp", dumpFile.string(), (out / "copy.bin").string()}); }, clearOut);
  std::printf("cp of the dump:             %7.3f s wall %7.3f s cpu (%.3f user %.3f sys)  peak %6ld KiB\n", cp.seconds,
              cp.cpuSeconds, cp.userSeconds, cp.sysSeconds, cp.peakKiB);

  if (!zuzazo.empty() && fs::exists(zuzazo)) {
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const auto convert = [&] {
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      Exec({zuzazo, "convert", "--dump", dumpFile.string(), "--format", "csv", "--separator", ";", "--decimal-char",
            ",", (out / "Messung.csv").string()});
    };
    const Run run = Best(convert, clearOut);
    std::printf("zuzazo convert --dump:      %7.3f s wall %7.3f s cpu (%.3f user %.3f sys)  peak %6ld KiB  %5.1f x cp (wall)"
                "  tables %llu bytes\n",
                run.seconds, run.cpuSeconds, run.userSeconds, run.sysSeconds, run.peakKiB, run.seconds / cp.seconds,
                static_cast<unsigned long long>(BytesIn(out)));
    // Once more over the tables of the run before: each new table replaces an older one, and
    // is on the disk before it does.
    const Run replacing = Best(convert, [] {});
    std::printf("  the same, replacing tables: %7.3f s wall %7.3f s cpu (%.3f user %.3f sys)  %5.1f x cp (wall)\n",
                replacing.seconds, replacing.cpuSeconds, replacing.userSeconds, replacing.sysSeconds,
                replacing.seconds / cp.seconds);
  } else {
    std::printf("zuzazo convert --dump:      (no zuzazo given)\n");
  }

  if (!zuzazo.empty() && fs::exists(zuzazo)) {
    const fs::path report = out / "largest.html";
    const Run run = Best(
        [&] {
          const int null = ::open("/dev/null", O_WRONLY);
          dup2(null, 1);
          Exec({zuzazo, "report", dumpFile.string(), "-o", report.string(), "--decimals-device", "100000000000000120000",
                "--decimals-diagnosis", "100000000000000120000", "--decimal-char", ","});
        },
        clearOut);
    std::printf("zuzazo report:              %7.3f s wall %7.3f s cpu  peak %6ld KiB  report %llu bytes (target: under 1 s)\n",
                run.seconds, run.cpuSeconds, run.peakKiB, static_cast<unsigned long long>(fs::file_size(report)));
    if (argc > 2) fs::copy_file(report, fs::path(argv[2]) / "largest.html", fs::copy_options::overwrite_existing);
    // The summary as a PDF: a page for the dump's records, then one per record.
    const fs::path pdf = out / "largest.pdf";
    const Run summary = Best(
        [&] {
          const int null = ::open("/dev/null", O_WRONLY);
          dup2(null, 1);
          Exec({zuzazo, "report", "--pdf", dumpFile.string(), "-o", pdf.string(), "--decimals-device",
                "100000000000000120000", "--decimals-diagnosis", "100000000000000120000", "--decimal-char", ","});
        },
        clearOut);
    std::printf("zuzazo report --pdf:        %7.3f s wall %7.3f s cpu  peak %6ld KiB  summary %llu bytes\n", summary.seconds,
                summary.cpuSeconds, summary.peakKiB, static_cast<unsigned long long>(fs::file_size(pdf)));
    if (argc > 2) fs::copy_file(pdf, fs::path(argv[2]) / "largest.pdf", fs::copy_options::overwrite_existing);
  }

  const Run lib = Best(
      [&] {
        static uGlobal::SilentFrame frame;
        frame.Language = 1;
        uGlobal::MainFrm = &frame;
        uGlobal::SetScratchFolder(cache.string());
        uGlobal::FieldSeparator = ";";
        uGlobal::DecimalChar = ",";
        const std::string digits = "100000000000000120000";
        for (std::size_t k = 0; k < 21; ++k) {
          uGlobal::DecimalsDevice[k] = static_cast<uint8_t>(digits[k] - '0');
          uGlobal::DecimalsDiagnosis[k] = static_cast<uint8_t>(digits[k] - '0');
        }
        const uZRControl::JobResult job =
            uZRControl::ConvertDumpFile(dumpFile.string(), (out / "Messung.csv").string(), 2);
        _exit(job.outcome == uZRControl::JobOutcome::kDone ? 0 : 1);
      },
      clearOut);
  std::printf("library job (forked child): %7.3f s wall %7.3f s cpu (%.3f user %.3f sys)  peak %6ld KiB  %5.1f x cp (wall)"
              "  tables %llu bytes\n",
              lib.seconds, lib.cpuSeconds, lib.userSeconds, lib.sysSeconds, lib.peakKiB, lib.seconds / cp.seconds,
              static_cast<unsigned long long>(BytesIn(out)));

  // The workbook: every row of every record a row of typed numbers, a chart per record.
  const fs::path workbook = out / "Messung.xlsx";
  const Run book = Best(
      [&] {
        uZRControl::TableSettings settings;
        settings.filterIndex = 3;
        settings.fieldSeparator = ";";
        settings.decimalChar = ",";
        const std::string digits = "100000000000000120000";
        for (std::size_t k = 0; k < 21; ++k) {
          settings.decimalsDevice[k] = static_cast<uint8_t>(digits[k] - '0');
          settings.decimalsDiagnosis[k] = static_cast<uint8_t>(digits[k] - '0');
        }
        fs::create_directories(out / "work");
        uZRControl::WriteWorkbookOfDumpFile(dumpFile.string(), settings, 1, (out / "work").string(), workbook.string());
        _exit(0);
      },
      clearOut);
  std::printf("workbook (forked child):    %7.3f s wall %7.3f s cpu (%.3f user %.3f sys)  peak %6ld KiB  workbook %llu bytes"
              " (target: under 2 s)\n",
              book.seconds, book.cpuSeconds, book.userSeconds, book.sysSeconds, book.peakKiB,
              static_cast<unsigned long long>(fs::file_size(workbook)));

  if (!std::getenv("ZR_BENCH_KEEP")) fs::remove_all(work);
  return 0;
}
