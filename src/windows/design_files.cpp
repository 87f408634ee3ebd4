/*
 * Moves designs and single fuzzy systems between the running simulation and files on disk. Reading
 * builds a complete Design before Apply hands it to the simulation and refreshes the window, so
 * input that fails to parse leaves the design in use as it was. Each write goes through
 * WriteFileAtomically. Design changes are also gathered by a single-shot timer into a recovery
 * file, which quitting and destruction flush. Opening or saving a design sets current_, the target
 * of the next Save, and heads the recent list; importing, exporting and restoring do neither.
 */
#include "windows/design_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "design/design_file.h"
#include "windows/main_window.h"

namespace fnav::qt {

namespace {

constexpr int MaxRecent = 8;
constexpr int RecoveryDelayMs = 400;  // a drag's changes are written together
const char* const RecentKey = "RecentDesigns";
// Designs are saved as .fuzzynav, the extension the desktop knows them by (a .json name
// would make them every JSON file's kind); designs kept as .json still open.
const char* const DesignFilter = "fuzzynav designs (*.fuzzynav *.json);;All files (*)";
const char* const SystemFilter = "FLL files (*.fll);;FIS files (*.fis);;All files (*)";
// Indexed by slot, in the order of Simulation::FuzzySystems. The leading digit keeps the entries
// of ChooseSlot distinct even when two systems share a name.
const char* const SlotNames[4] = {"0 obstacle avoidance", "1 target following", "2 speed while seeking",
                                  "3 speed while avoiding"};

// Gives the path in the file system's own encoding, so names with non-ASCII letters work in
// functions that take a std::string.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// Each call makes a fresh object, and its destructor writes out changed values. The application
// name picks the file, so it must be set before the first call.
std::unique_ptr<QSettings> DesignFiles::Settings() {
  return std::make_unique<QSettings>(QSettings::UserScope, "fuzzynav", QCoreApplication::applicationName());
}

namespace {

}  // namespace

QString WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  if (QFileInfo(path).isDir()) return "a folder of that name is in the way";
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // A short write counts as a failure. The reason is read before cancelWriting so that it
  // describes the write itself.
  if (file.write(bytes) != bytes.size()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why;
  }
  // Until commit succeeds the old file is still in place. Buffered bytes may fail only here, so
  // success cannot be reported earlier.
  if (!file.commit()) return file.errorString();
  return {};
}

// The window must have built its File menu before this runs, since the menu and the Exit action
// are looked up by object name. Each item goes in directly above Exit, so the order of the calls
// below is the order in the menu.
DesignFiles::DesignFiles(MainWindow& window) : window_(window) {
  Tell = [this](const QString& title, const QString& text) { QMessageBox::warning(&window_, title, text); };

  QMenu* file = window.findChild<QMenu*>("mnuFile");
  QAction* exit = window.findChild<QAction*>("mnuFileExit");
  const auto add = [&](const char* name, const char* text, const QKeySequence& keys, const char* tip, auto slot) {
    QAction* a = new QAction(QString::fromUtf8(text), file);
    a->setObjectName(name);
    if (!keys.isEmpty()) a->setShortcut(keys);
    a->setStatusTip(tip);
    connect(a, &QAction::triggered, this, slot);
    file->insertAction(exit, a);
    return a;
  };
  add("mnuFileOpenDesign", "&Open Design…", QKeySequence::Open, "Open a design file", [this] { Open(); });
  add("mnuFileSaveDesign", "&Save Design", QKeySequence::Save, "Save the design to its file", [this] { Save(); });
  add("mnuFileSaveDesignAs", "Save Design &As…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
      "Save the design to a new file", [this] { SaveAs(); });
  file->insertSeparator(exit);
  add("mnuFileImportSystem", "&Import System…", {}, "Put a system from an FLL or FIS file into one of the four slots",
      [this] { Import(); });
  add("mnuFileExportSystem", "&Export System…", {}, "Write one of the four systems as FLL or FIS", [this] { Export(); });
  file->insertSeparator(exit);
  recent_ = new QMenu("Open &Recent", file);
  recent_->setObjectName("mnuFileOpenRecent");
  file->insertMenu(exit, recent_);
  // The list is read from the settings again at each opening, so it also shows designs added since
  // the menu was last filled.
  connect(recent_, &QMenu::aboutToShow, this, [this] { FillRecent(); });
  FillRecent();
  add("mnuFileRestoreUnsaved", "Restore &Unsaved Design", {}, "Bring back the last design in use",
      [this] { RestoreUnsaved(); });
  file->insertSeparator(exit);

  recoveryLater_.setSingleShot(true);
  connect(&recoveryLater_, &QTimer::timeout, this, [this] { FlushRecovery(); });
  connect(&window, &MainWindow::DesignChanged, this, [this] { OnDesignChanged(); });
  // Exit and Esc end the event loop at once; the last change is written on the way out.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { FlushRecovery(); });
}

DesignFiles::~DesignFiles() { FlushRecovery(); }

QString DesignFiles::RecoveryPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/unsaved-design.json";
}

// A running timer is not restarted, so a long drag cannot put the write off for ever. Changes at
// 0, 100 and 390 ms share the write at 400 ms; one at 410 ms starts a new wait.
void DesignFiles::OnDesignChanged() {
  if (!remembering_) return;
  recoveryDue_ = true;
  if (!recoveryLater_.isActive()) recoveryLater_.start(RecoveryDelayMs);
}

// Reached from the timer, from aboutToQuit and from the destructor; recoveryDue_ turns the later
// calls into no-ops. The design written is the one in use now, not the one at the time of the
// change.
void DesignFiles::FlushRecovery() {
  recoveryLater_.stop();
  if (!recoveryDue_) return;
  recoveryDue_ = false;
  const QString path = RecoveryPath();
  // The data folder may not exist on a first run, and QSaveFile does not create folders.
  QDir().mkpath(QFileInfo(path).path());
  const QString why = WriteFileAtomically(path, QByteArray::fromStdString(WriteDesign(window_.Sim().TakeDesign())));
  if (!why.isEmpty()) qWarning("fuzzynav: cannot keep the unsaved design in %s: %s", qPrintable(path), qPrintable(why));
}

// The simulation takes the design first, then Mirror brings the window into line with it. Once the
// loop is ending nothing is applied, and the caller gets false without a message.
bool DesignFiles::Apply(const Design& design) {
  if (window_.Loop().Ending()) return false;
  window_.Sim().ApplyDesign(design);
  window_.Mirror();
  return true;
}

bool DesignFiles::OpenDesign(const QString& path, bool atStart) {
  Design design;
  try {
    design = ReadDesign(ReadBoundedFile(Local(path)), Local(path));
  } catch (const DesignError& e) {
    Tell("Open Design", QString::fromStdString(e.what()));
    return false;
  }
  if (!Apply(design)) return false;
  // Applying the design may have queued a recovery write. Dropping it here keeps the previous
  // session's file until the next change of the design.
  if (atStart) {
    recoveryDue_ = false;
    recoveryLater_.stop();
  }
  current_ = path;
  AddToRecent(path);
  return true;
}

bool DesignFiles::SaveDesignTo(const QString& path) {
  const QString why = WriteFileAtomically(path, QByteArray::fromStdString(WriteDesign(window_.Sim().TakeDesign())));
  if (!why.isEmpty()) {
    Tell("Save Design", QString("Could not save %1: %2. The file was not changed.").arg(path, why));
    return false;
  }
  current_ = path;
  AddToRecent(path);
  return true;
}

// Replaces one slot in a copy of the current design and applies the whole copy, so the other three
// systems go back in unchanged. current_ stays, so a later Save puts the imported system into the
// open design's file.
bool DesignFiles::ImportSystemFrom(int slot, const QString& path) {
  if (slot < 0 || slot > 3) return false;
  Design design = window_.Sim().TakeDesign();
  try {
    design.Systems[static_cast<std::size_t>(slot)] = ImportSystem(ReadBoundedFile(Local(path)), Local(path));
  } catch (const DesignError& e) {
    Tell("Import System", QString::fromStdString(e.what()));
    return false;
  }
  return Apply(design);
}

bool DesignFiles::ExportSystemTo(int slot, const QString& path, ExchangeFormat format) {
  if (slot < 0 || slot > 3) return false;
  std::string text;
  try {
    // The text is complete before the target file is touched, so a system that the format cannot
    // express leaves an existing file alone.
    text = ExportSystem(window_.Sim().FuzzySystems[static_cast<std::size_t>(slot)], format);
  } catch (const DesignError& e) {
    Tell("Export System", QString::fromStdString(e.what()));
    return false;
  }
  const QString why = WriteFileAtomically(path, QByteArray::fromStdString(text));
  if (!why.isEmpty()) {
    Tell("Export System", QString("Could not save %1: %2. The file was not changed.").arg(path, why));
    return false;
  }
  return true;
}

// Leaves current_ as it is, so Save after a restore writes to the file opened or saved before, or
// asks for a name if there is none.
bool DesignFiles::RestoreUnsaved() {
  const QString path = RecoveryPath();
  if (!QFileInfo::exists(path)) {
    Tell("Restore Unsaved Design", "There is no unsaved design to restore.");
    return false;
  }
  try {
    return Apply(ReadDesign(ReadBoundedFile(Local(path)), Local(path)));
  } catch (const DesignError& e) {
    Tell("Restore Unsaved Design", QString::fromStdString(e.what()));
    return false;
  }
}

QStringList DesignFiles::RecentFiles() const {
  return Settings()->value(RecentKey).toStringList();
}

void DesignFiles::AddToRecent(const QString& path) {
  if (!remembering_) return;
  QStringList files = RecentFiles();
  const QString full = QFileInfo(path).absoluteFilePath();
  // Comparing absolute paths gives one entry per path however it was typed, and removing before
  // prepending moves a known design to the front: A, B, C becomes C, A, B when C is opened. A
  // ninth entry pushes out the oldest.
  files.removeAll(full);
  files.prepend(full);
  while (files.size() > MaxRecent) files.removeLast();
  Settings()->setValue(RecentKey, files);
}

void DesignFiles::FillRecent() {
  recent_->clear();
  const QStringList files = RecentFiles();
  for (const QString& f : files) {
    QAction* a = recent_->addAction(f);
    connect(a, &QAction::triggered, this, [this, f] { OpenDesign(f); });
  }
  if (files.isEmpty()) recent_->addAction("(none)")->setEnabled(false);
}

// Returns 0 to 3, or -1 on cancel. The list is not editable, so the chosen text is one of the
// names and its position is the slot.
int DesignFiles::ChooseSlot(const QString& title) {
  QStringList names;
  for (int k = 0; k < 4; ++k)
    names << QString("%1: %2").arg(SlotNames[k], QString::fromStdString(window_.Sim().FuzzySystems[k].SystemName()));
  bool ok = false;
  const QString chosen = QInputDialog::getItem(&window_, title, "System:", names, 0, false, &ok);
  return ok ? static_cast<int>(names.indexOf(chosen)) : -1;
}

void DesignFiles::Open() {
  const QString path = QFileDialog::getOpenFileName(&window_, "Open Design", QFileInfo(current_).path(), DesignFilter);
  if (!path.isEmpty()) OpenDesign(path);
}

void DesignFiles::Save() {
  if (current_.isEmpty())
    SaveAs();
  else
    SaveDesignTo(current_);
}

QString ChooseDesignToSave(QWidget* parent, const QString& title, const QString& suggested) {
  QFileDialog dialog(parent, title, suggested, DesignFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Added only to a name typed without an extension: "robot" becomes "robot.fuzzynav", while
  // "robot.json" stays.
  dialog.setDefaultSuffix("fuzzynav");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void DesignFiles::SaveAs() {
  const QString path = ChooseDesignToSave(&window_, "Save Design As", current_);
  if (!path.isEmpty()) SaveDesignTo(path);
}

void DesignFiles::Import() {
  const int slot = ChooseSlot("Import System");
  if (slot < 0) return;
  const QString path = QFileDialog::getOpenFileName(&window_, "Import System", QString(), SystemFilter);
  if (!path.isEmpty()) ImportSystemFrom(slot, path);
}

void DesignFiles::Export() {
  const int slot = ChooseSlot("Export System");
  if (slot < 0) return;
  QFileDialog dialog(&window_, "Export System", QString(), "FLL files (*.fll);;FIS files (*.fis)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("fll");
  connect(&dialog, &QFileDialog::filterSelected, &dialog,
          [&dialog](const QString& filter) { dialog.setDefaultSuffix(filter.contains("fis") ? "fis" : "fll"); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  // The final name decides the format, not the chosen filter: "a.fll" typed under the FIS filter
  // is written as FLL, and so is a name with neither extension.
  const ExchangeFormat format = path.endsWith(".fis", Qt::CaseInsensitive) ? ExchangeFormat::Fis : ExchangeFormat::Fll;
  ExportSystemTo(slot, path, format);
}

}  // namespace fnav::qt
