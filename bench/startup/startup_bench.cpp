// Measures how long the calculator takes from process start to its first
// painted frame, and how much CPU the idle window then uses over ten seconds
// while the display does not change. Settings go to a temporary file, so the
// user's settings stay untouched; ROM files are found as the program finds
// them.
//
//   bench_startup [model-id]      e.g. bench_startup hp29c
//
// Targets: first frame under 0.3 s, idle CPU under 1 % of one core.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "app/application.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "app/qsettings_store.h"
#include "runtime/app_settings.h"

namespace {

// Seconds the process has existed, from /proc (Linux); none elsewhere.
std::optional<double> processAge() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // Field 22 (start time in clock ticks after boot) follows the command name,
  // which is in parentheses and may hold spaces.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) {
      std::ifstream uptimeFile("/proc/uptime");
      double uptime = 0;
      if (!(uptimeFile >> uptime)) return std::nullopt;
      return uptime - std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
  }
  return std::nullopt;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char* argv[]) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  const std::optional<double> ageAtMain = processAge();

  QApplication app(argc, argv);
  QTemporaryDir settingsDir;
  auto store = std::make_unique<brambling::QSettingsStore>(settingsDir.filePath("settings.ini"));
  if (argc > 1) store->setString("model", argv[1]);

  brambling::AppContext::Options options;
  options.store = std::move(store);
  options.resources = brambling::ResourceLocator::standard(argv[0]);
  options.programFolder = settingsDir.filePath("programs").toStdString();
  brambling::Application brambling(std::move(options));
  brambling::CalculatorView& view = brambling.window().view();

  constexpr int idleSeconds = 10;
  double firstFrame = 0;
  double cpuAtIdleStart = 0;
  QObject::connect(&view, &brambling::CalculatorView::framePainted, &app, [&] {
    if (firstFrame > 0) return;
    firstFrame = static_cast<double>(sinceMain.nsecsElapsed()) / 1e9;
    // Let the start-up settle, then measure the idle window.
    QTimer::singleShot(1000, &app, [&] {
      cpuAtIdleStart = cpuSeconds();
      QTimer::singleShot(idleSeconds * 1000, &app, [&] { app.quit(); });
    });
  });
  brambling.show();
  const int status = QApplication::exec();
  const double idleCPU = (cpuSeconds() - cpuAtIdleStart) / idleSeconds * 100;

  const auto& model = brambling.context().appSettings().model();
  std::printf("model                  %s (%s engine)\n", model.name.c_str(),
              view.usingMicrocode() ? "microcode" : "replica");
  std::printf("first frame after main %.3f s\n", firstFrame);
  if (ageAtMain) {
    std::printf("first frame after exec %.3f s (target < 0.3 s)\n", firstFrame + *ageAtMain);
  }
  std::printf("idle CPU over %d s     %.2f %% of one core (target < 1 %%)\n", idleSeconds,
              idleCPU);
  return status;
}
