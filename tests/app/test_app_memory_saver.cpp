// Continuous memory reaches the settings store while the program runs:
// about a second after the keys settle, at once at power-off, and not while
// a program runs.

#include <QTemporaryDir>
#include <QtTest>
#include <iostream>
#include <sstream>

#include "app/app_context.h"
#include "localization/strings.h"
#include "window_fixture.h"
#include "models/calculator_model.h"
#include "replica/replica_bank.h"
#include "runtime/calculator_engines.h"

using namespace brambling;

class MemorySaverTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private slots:
  void cleanup() { harness_.reset(); }

  void writtenOnceTheKeysSettle() {
    launch({.model = "hp25c"});
    const std::string key = ReplicaBank::memoryKey(CalculatorModel::hp25c());
    press("4 5 sto 2");
    QVERIFY(!harness_->store->getBytes(key));
    QTRY_VERIFY_WITH_TIMEOUT(harness_->store->getBytes(key).has_value(), 3000);
    ReplicaBank restarted(*harness_->store);
    QCOMPARE(dynamic_cast<HP25Calculator&>(*restarted[CalculatorModel::hp25c()]).storage()[2], 45.0);
  }

  void writtenAtOnceAtPowerOff() {
    launch({.model = "hp25c"});
    const std::string key = ReplicaBank::memoryKey(CalculatorModel::hp25c());
    press("7 sto 1");
    context().engines().setPower(CalculatorModel::hp25c(), false);
    QVERIFY(harness_->store->getBytes(key).has_value());
  }

  // A program keyed just before its run is written when the run starts, so
  // a crash during the run keeps it; nothing is written while it runs (the
  // memory changes all the time), and the run's results are written at
  // once when it stops.
  void writtenWhenARunStartsAndWhenItStops() {
    launch({.model = "hp25c"});
    const std::string key = ReplicaBank::memoryKey(CalculatorModel::hp25c());
    HP25Calculator& calculator = harness_->hp25Replica(CalculatorModel::hp25c());
    // A program that loops for ever adding 1 to R1: 01 1, 02 STO + 1, 03 GTO 01.
    calculator.setProgramMode(true);
    press("1 sto + 1 gto 0 1");
    calculator.setProgramMode(false);
    press("gto 0 0 r/s");  // well within the settle time
    QVERIFY(calculator.isRunning());
    const auto atStart = harness_->store->getBytes(key);
    QVERIFY(atStart.has_value());
    {
      ReplicaBank restarted(*harness_->store);
      const auto& kept = dynamic_cast<HP25Calculator&>(*restarted[CalculatorModel::hp25c()]);
      QCOMPARE(kept.program(), calculator.program());
      QCOMPARE(kept.storage()[1], 0.0);
    }
    QTest::qWait(2000);
    QVERIFY(calculator.storage()[1] > 0);
    QCOMPARE(harness_->store->getBytes(key), atStart);
    press("r/s");
    QVERIFY(!calculator.isRunning());
    ReplicaBank restarted(*harness_->store);
    QCOMPARE(dynamic_cast<HP25Calculator&>(*restarted[CalculatorModel::hp25c()]).storage()[1],
             calculator.storage()[1]);
  }

  // A settings file that cannot be written (a full disk) is told on
  // standard error: once while the program runs, and at the last write
  // on the way out, when the changes are lost.
  void aFailedWriteIsTold() {
    class FullDisk : public MemorySettingsStore {
     public:
      bool sync() override { return false; }
      std::string location() const override { return "/full/Brambling.conf"; }
    };
    QTemporaryDir dir;
    AppContext::Options options;
    options.store = std::make_unique<FullDisk>();
    options.resources = ResourceLocator(std::vector<std::filesystem::path>{});
    options.programFolder = dir.filePath(QStringLiteral("programs")).toStdString();
    options.userResourceFolder = dir.filePath(QStringLiteral("resources")).toStdString();
    options.preferredLanguages = std::vector<std::string>{"en"};
    options.beep = [] {};
    AppContext context(std::move(options));

    std::ostringstream told;
    std::streambuf* const standardError = std::cerr.rdbuf(told.rdbuf());
    const bool first = context.saveContinuousMemory();
    const bool again = context.saveContinuousMemory();
    const std::string whileRunning = told.str();
    told.str({});
    const bool last = context.saveContinuousMemory(true);
    std::cerr.rdbuf(standardError);

    QVERIFY(!first && !again && !last);
    QCOMPARE(whileRunning, Strings::memoryNotWritten("/full/Brambling.conf", Language::english) +
                               "\n");
    QCOMPARE(told.str(),
             Strings::memoryLostAtQuit("/full/Brambling.conf", Language::english) + "\n");
  }
};

QTEST_MAIN(MemorySaverTest)
#include "test_app_memory_saver.moc"
