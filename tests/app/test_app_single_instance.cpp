// One program per user: the lock and the socket in a folder of the user's
// own, and a file handed over by a second start.

#include <QFile>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

#include "session/session_programs.h"
#include "app/calculator_window.h"
#include "app/single_instance.h"
#include "window_fixture.h"
#include "menus/program_actions.h"
#include "models/calculator_model.h"
#include "runtime/app_settings.h"

using namespace brambling;

namespace {

// A folder only its owner may enter, as the runtime folder is.
struct PrivateFolder {
  PrivateFolder() {
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString path() const { return dir.path(); }
  QString file(const QString& name, const QByteArray& content) const {
    QFile out(dir.filePath(name));
    if (out.open(QIODevice::WriteOnly)) out.write(content);
    return out.fileName();
  }
  QTemporaryDir dir;
};

const QString settings = QStringLiteral("/settings/of/the/test.conf");

// Requests as main() answers them.
void answerAsTheProgramDoes(SingleInstance& instance, Application& app) {
  instance.listen([&app](const QString& file) {
    app.bringToFront();
    if (!file.isEmpty()) app.openListing(QFile::encodeName(file).toStdString());
  });
}

// A second start's hand-over, run beside the event loop of the first.
std::optional<QString> handOverFromAnotherThread(const QString& folder, const QString& file) {
  std::optional<QString> result = QStringLiteral("not run");
  std::unique_ptr<QThread> thread(QThread::create([&] {
    SingleInstance second(settings, folder);
    result = second.becomePrimary() ? std::optional<QString>(QStringLiteral("became primary"))
                                    : second.handOver(file, 10000);
  }));
  thread->start();
  while (!thread->wait(10)) QCoreApplication::processEvents();
  return result;
}

}  // namespace

class SingleInstanceTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private slots:
  void cleanup() { harness_.reset(); }

  // A folder another user could enter, or one of another user, holds no
  // lock and no socket: the program runs alone and says why.
  void aFolderOthersCanEnterIsNotUsed() {
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::WriteOther | QFile::ExeOther));
    SingleInstance instance(settings, open.path());
    QVERIFY(instance.problem().has_value());
    QVERIFY(instance.becomePrimary());
    QVERIFY(!instance.listen([](const QString&) {}));
    QVERIFY(QDir(open.path()).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
  }

  // A lock file that holds garbage is stale at once: the start takes it,
  // and a later start finds it held.
  void aDamagedLockIsTakenOver() {
    PrivateFolder folder;
    SingleInstance probe(settings, folder.path());
    QVERIFY(!probe.problem());
    folder.file(QFileInfo(probe.lockPath()).fileName(), QByteArray("\x01garbage\n\xff", 10));
    SingleInstance first(settings, folder.path());
    QVERIFY(first.becomePrimary());
    QVERIFY(!first.problem());
    SingleInstance second(settings, folder.path());
    QVERIFY(!second.becomePrimary());
  }

  // A file that cannot be loaded, handed over: the asking program has its
  // answer and the socket is closed before the "Loading failed" warning
  // shows, so the warning's own event loop runs outside the socket's
  // handlers (the asking program ends while the warning is open, which
  // frees the socket); dismissing it leaves the program answering the next
  // start. ctest runs this under valgrind as well.
  void aFailingHandOverWarnsOnceTheSocketIsDoneWith() {
    start({.model = "hp25c"});
    PrivateFolder folder;
    SingleInstance primary(settings, folder.path());
    QVERIFY(primary.becomePrimary());
    answerAsTheProgramDoes(primary, app());
    const QString garbage = folder.file(QStringLiteral("garbage.txt"), "garbage\n");

    QLocalSocket asking;
    QByteArray answer;
    connect(&asking, &QLocalSocket::readyRead, this, [&] { answer += asking.readAll(); });
    bool doneWithBeforeTheWarning = false;
    bool warned = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString info;
    int patience = 150;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      warned = true;
      doneWithBeforeTheWarning =
          answer == "ok\n" && asking.state() == QLocalSocket::UnconnectedState;
      if (!doneWithBeforeTheWarning && --patience > 0) return;
      icon = box->icon();
      info = box->informativeText();
      watch.stop();
      // The asking program ends, as a second start does once answered.
      asking.disconnectFromServer();
      QTest::qWait(100);
      QTest::keyClick(box, Qt::Key_Return);
    });
    watch.start();
    asking.connectToServer(primary.serverName());
    QVERIFY(asking.waitForConnected(5000));
    asking.write("open " + QFile::encodeName(garbage) + "\n");
    QTRY_VERIFY_WITH_TIMEOUT(warned && !watch.isActive(), 20000);
    QVERIFY(doneWithBeforeTheWarning);
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY2(info.contains(QStringLiteral("garbage.txt")), qPrintable(info));
    QVERIFY(!QApplication::activeModalWidget());

    // The next start is answered, and its listing loads.
    const QString listing =
        folder.file(QStringLiteral("store.txt"), "HP25\nPROGRAM 1\nNAME Store\n01 STO 1\nEND\n");
    QCOMPARE(handOverFromAnotherThread(folder.path(), listing), std::nullopt);
    QTRY_VERIFY(app().programActions().session().loaded(CalculatorModel::hp25c()));
    QCOMPARE(app().programActions().session().loaded(CalculatorModel::hp25c())->name, std::string("Store"));
  }
};

QTEST_MAIN(SingleInstanceTest)
#include "test_app_single_instance.moc"
