// Serial benchmark: `zuzazo read` on one end of a pty pair, a paced logger on the other.
// Prints the bytes lost in a 1 MiB dump at 115200 baud, the reception's time against the
// line time of the bytes, and the processor share of a 30-second wait with no logger: of the
// native zuzazo, and, given a Windows zuzazo.exe and a wine prefix (WINEPREFIX), of zuzazo.exe
// under wine with wine's server, on a COM port linked to a pty.
//
// usage: serial_bench PATH/TO/zuzazo [DUMP_BYTES] [BAUD] [PATH/TO/zuzazo.exe]
// (the wine loader is $WINE, else wine)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  int status = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts `zuzazo read --port device --baud baud OUT` with its own scratch, settings and
// archive folders under work; stdout and stderr go to work/read.log.
pid_t StartReader(const std::string& zuzazo, const std::string& device, unsigned baud, const std::string& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CACHE_HOME", (work + "/cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work + "/data").c_str(), 1);
    const int log = open((work + "/read.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, 1);
    dup2(log, 2);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    const std::string baudText = std::to_string(baud);
    const std::string out = work + "/out/Messung.txt";
    execl(zuzazo.c_str(), zuzazo.c_str(), "read", "--port", device.c_str(), "--baud", baudText.c_str(), out.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits until the reader shows that it is ready (its port is open and purged).
bool WaitUntilReady(const std::string& work) {
  for (int i = 0; i < 1000; ++i) {
    if (Slurp(work + "/read.log").find("empfangsbereit") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

Run Finish(pid_t pid, Clock::time_point from) {
  Run run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - from).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return run;
}

// Writes bytes to fd at the line speed: byte i is due i * 10 / baud seconds after the start.
void SendPaced(int fd, const std::vector<unsigned char>& bytes, unsigned baud) {
  const auto start = Clock::now();
  const std::size_t chunk = 64;
  for (std::size_t sent = 0; sent < bytes.size();) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(sent * 10.0 / baud)));
    const std::size_t n = std::min(chunk, bytes.size() - sent);
    const ssize_t w = write(fd, bytes.data() + sent, n);
    if (w > 0) {
      sent += static_cast<std::size_t>(w);
    } else {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 10);
    }
  }
}

std::string MakeWork(const char* name) {
  std::string pattern = std::string("/tmp/zr-bench-") + name + "-XXXXXX";
  const std::string work = mkdtemp(pattern.data());
  mkdir((work + "/out").c_str(), 0700);
  return work;
}

// Processor seconds that process pid has used so far (user and system); 0 when it is gone.
double ProcessCpuSeconds(pid_t pid) {
  const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::size_t at = close + 2;
  while (at < stat.size()) {
    const auto space = stat.find(' ', at);
    fields.push_back(stat.substr(at, space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  // Fields from the state on: utime and stime are the 12th and 13th.
  if (fields.size() < 13) return 0;
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The wine server of prefix: the process named wineserver whose working folder is the
// prefix's server folder, .../server-DEV-INODE (in hexadecimal). -1 when none runs.
pid_t WineServerOf(const std::string& prefix) {
  struct stat info {};
  if (stat(prefix.c_str(), &info) != 0) return -1;
  char folder[128];
  std::snprintf(folder, sizeof folder, "/server-%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  const std::string suffix = folder;
  pid_t found = -1;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const std::string pid = entry->d_name;
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      if (Slurp("/proc/" + pid + "/comm").rfind("wineserver", 0) != 0) continue;
      std::error_code error;
      const std::string cwd = std::filesystem::read_symlink("/proc/" + pid + "/cwd", error).string();
      if (cwd.size() >= suffix.size() && cwd.compare(cwd.size() - suffix.size(), suffix.size(), suffix) == 0) {
        found = std::stoi(pid);
      }
    }
    closedir(proc);
  }
  return found;
}

// The wait of zuzazo.exe under wine for a logger that never sends, on COM port 9 of the
// prefix linked to a pty: processor share of the program and of wine's server. Returns false
// when it could not be measured (and says why).
bool MeasureWineWait(const std::string& exe, double* programShare, double* serverShare) {
  const char* prefixEnv = std::getenv("WINEPREFIX");
  if (!prefixEnv) {
    std::printf("  (no WINEPREFIX: the wait under wine is not measured)\n");
    return false;
  }
  const std::string prefix = prefixEnv;
  int master = -1, slave = -1;
  char device[256] = {};
  if (openpty(&master, &slave, device, nullptr, nullptr) != 0) return false;
  const std::string link = prefix + "/dosdevices/com9";
  std::filesystem::remove(link);
  std::filesystem::create_symlink(device, link);
  const std::string work = MakeWork("wine-idle");
  // A first run starts wine's server and loads the program once; the second is measured.
  auto start = [&](const char* port) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int log = open((work + "/read.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(log, 1);
      dup2(log, 2);
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      const std::string out = "Z:" + work + "/out/Messung.txt";
      // $WINE names the loader when plain "wine" would pick another one (a 32-bit loader beside the 64-bit one).
      const char* wine = std::getenv("WINE") ? std::getenv("WINE") : "wine";
      execlp(wine, wine, exe.c_str(), "read", "--port", port, out.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  };
  Finish(start("COM199"), Clock::now());
  const pid_t server = WineServerOf(prefix);
  const auto from = Clock::now();
  const pid_t program = start("COM9");
  // The steady wait, from 5 s after the start (wine has loaded the program) to 25 s.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const double programBefore = ProcessCpuSeconds(program);
  const double serverBefore = server > 0 ? ProcessCpuSeconds(server) : 0;
  std::this_thread::sleep_for(std::chrono::seconds(20));
  const double programAfter = ProcessCpuSeconds(program);
  const double serverAfter = server > 0 ? ProcessCpuSeconds(server) : 0;
  const Run run = Finish(program, from);
  std::filesystem::remove(link);
  close(master);
  close(slave);
  std::filesystem::remove_all(work);
  if (run.status != 5) {
    std::printf("  (zuzazo.exe under wine ended with status %d instead of 5: not measured)\n", run.status);
    return false;
  }
  *programShare = 100.0 * (programAfter - programBefore) / 20.0;
  *serverShare = server > 0 ? 100.0 * (serverAfter - serverBefore) / 20.0 : -1;
  std::printf("  whole run of zuzazo.exe:    %.2f s wall, %.3f s CPU (wine's start included)\n", run.wallSeconds,
              run.cpuSeconds);
  std::printf("  20 s of the wait measured, from 5 s after the start:\n");
  return true;
}

// The share of wine's server of prefix while a program that waits for good on a pipe, wine's
// own `cmd /c pause`, runs in it: what the server costs with any program at rest (its own
// services and desktop included), measured from 5 s to 25 s after the start as for zuzazo.exe.
// -1 when it could not be measured.
double WineServerAtRest(const std::string& prefix) {
  int input[2];
  if (pipe(input) != 0) return -1;
  const auto from = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], 0);
    close(input[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const char* wine = std::getenv("WINE") ? std::getenv("WINE") : "wine";
    execlp(wine, wine, "cmd", "/c", "pause", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const pid_t server = WineServerOf(prefix);
  const double before = server > 0 ? ProcessCpuSeconds(server) : 0;
  std::this_thread::sleep_for(std::chrono::seconds(20));
  const double after = server > 0 ? ProcessCpuSeconds(server) : 0;
  // A key for the pause, and the end of its input.
  if (write(input[1], "\n", 1) != 1) kill(pid, SIGTERM);
  close(input[1]);
  Finish(pid, from);
  return server > 0 ? 100.0 * (after - before) / 20.0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH/TO/zuzazo [DUMP_BYTES] [BAUD]\n", argv[0]);
    return 2;
  }
  const std::string zuzazo = argv[1];
  const std::size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1024 * 1024;
  const unsigned baud = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 115200;
  signal(SIGPIPE, SIG_IGN);
  int failures = 0;

  {
    // Every byte value at random; header byte 0 is 0, so the job does not accept the dump; the
    // archive keeps it to be compared.
    std::vector<unsigned char> dump(size);
    std::mt19937 random(20240514);
    for (auto& b : dump) b = static_cast<unsigned char>(random());
    dump[0] = 0;
    int master = -1, slave = -1;
    char device[256] = {};
    if (openpty(&master, &slave, device, nullptr, nullptr) != 0) return 1;
    const std::string work = MakeWork("transfer");
    const pid_t reader = StartReader(zuzazo, device, baud, work);
    if (!WaitUntilReady(work)) {
      std::fprintf(stderr, "the reader never became ready:\n%s\n", Slurp(work + "/read.log").c_str());
      return 1;
    }
    const auto start = Clock::now();
    SendPaced(master, dump, baud);
    const double sendSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Run run = Finish(reader, start);
    std::string got;
    std::error_code noArchive;
    for (const auto& entry : std::filesystem::directory_iterator(work + "/data/vazorevuviz/archive", noArchive)) {
      if (entry.path().extension() == ".dat") got = Slurp(entry.path().string());
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(got.size(), dump.size()); ++i)
      differing += static_cast<unsigned char>(got[i]) != dump[i];
    const long lost = static_cast<long>(dump.size()) - static_cast<long>(got.size());
    const double lineSeconds = dump.size() * 10.0 / baud;
    std::printf("transfer of %zu bytes at %u baud through a pty pair\n", dump.size(), baud);
    std::printf("  bytes lost:                 %ld (received %zu, %zu differing)\n", lost, got.size(), differing);
    std::printf("  line time of the bytes:     %.2f s (sender took %.2f s)\n", lineSeconds, sendSeconds);
    std::printf("  reader, first byte to end:  %.2f s, of which 3.0 s are the 2 s silence and the 1 s pause\n",
                run.wallSeconds);
    std::printf("  reader beyond line time:    %.2f s\n", run.wallSeconds - 3.0 - lineSeconds);
    std::printf("  reader CPU:                 %.2f s (%.1f %% of one core)\n", run.cpuSeconds,
                100.0 * run.cpuSeconds / run.wallSeconds);
    std::printf("  exit status:                %d (4: header not accepted, as intended)\n", run.status);
    if (lost != 0 || differing != 0) ++failures;
    std::filesystem::remove_all(work);
    close(master);
    close(slave);
  }

  {
    int master = -1, slave = -1;
    char device[256] = {};
    if (openpty(&master, &slave, device, nullptr, nullptr) != 0) return 1;
    const std::string work = MakeWork("idle");
    const auto start = Clock::now();
    const pid_t reader = StartReader(zuzazo, device, baud, work);
    const Run run = Finish(reader, start);
    std::printf("waiting with no logger (the 30 s limit, then the 1 s pause)\n");
    std::printf("  reader wall time:           %.2f s, exit status %d (5: no data)\n", run.wallSeconds, run.status);
    std::printf("  reader CPU:                 %.3f s = %.3f %% of one core (target under 0.3 %%)\n", run.cpuSeconds,
                100.0 * run.cpuSeconds / run.wallSeconds);
    if (100.0 * run.cpuSeconds / run.wallSeconds >= 0.3) ++failures;
    std::filesystem::remove_all(work);
    close(master);
    close(slave);
  }

  if (argc > 4) {
    std::printf("waiting with no logger under wine (zuzazo.exe on COM9, linked to a pty)\n");
    double program = 0, server = 0;
    if (MeasureWineWait(argv[4], &program, &server)) {
      std::printf("  zuzazo.exe CPU:             %.3f %% of one core\n", program);
      if (server >= 0) {
        std::printf("  wine's server CPU:          %.3f %% of one core\n", server);
        const double rest = WineServerAtRest(std::getenv("WINEPREFIX"));
        if (rest >= 0) {
          // The server serves the prefix's own services and desktop too: what it costs with a
          // program at rest is no cost of the wait.
          const double added = std::max(0.0, server - rest);
          std::printf("  wine's server, cmd /c pause: %.3f %% of one core (the same 20 s of wine at rest)\n", rest);
          std::printf("  the wait's cost:            %.3f %% of one core, zuzazo.exe and what it adds to the server "
                      "(target under 0.3 %%)\n", program + added);
          if (program + added >= 0.3) ++failures;
        } else {
          std::printf("  together:                   %.3f %% of one core (target under 0.3 %%; wine at rest not measured)\n",
                      program + server);
          if (program + server >= 0.3) ++failures;
        }
      } else {
        std::printf("  wine's server was not found: its share is not measured\n");
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
