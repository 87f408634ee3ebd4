#pragma once
// The File menu's design commands: open, save and save as (the native format), import
// and export of one system (FLL, FIS), the recently used designs, and the recovery
// file that keeps the last design in use across a crash or an exit without saving.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "design/design.h"
#include "design/system_exchange.h"

class QMenu;
class QSettings;
class QWidget;

namespace fnav::qt {

class MainWindow;

class DesignFiles final : public QObject {
  Q_OBJECT

 public:
  // Puts its commands into the window's File menu above Exit and starts watching the
  // design for the recovery file.
  explicit DesignFiles(MainWindow& window);
  ~DesignFiles() override;

  // Each returns false after telling the user why (through Tell); nothing changes then.
  // A design opened as the program starts leaves the recovery file alone: it still holds
  // what the last session left unsaved.
  bool OpenDesign(const QString& path, bool atStart = false);
  bool SaveDesignTo(const QString& path);
  bool ImportSystemFrom(int slot, const QString& path);
  bool ExportSystemTo(int slot, const QString& path, ExchangeFormat format);
  bool RestoreUnsaved();

  // The file that Save writes to: the last one opened or saved; empty before that.
  QString CurrentFile() const { return current_; }
  QStringList RecentFiles() const;
  // Where the last design in use is kept, under the user's data location.
  static QString RecoveryPath();
  // The program's own settings (~/.config/fuzzynav/<program>.conf), where the recent
  // designs are kept.
  static std::unique_ptr<QSettings> Settings();
  // Writes a pending change of the design to the recovery file now.
  void FlushRecovery();
  // Off for the program's non-interactive modes (a picture, a measurement): they keep
  // no recovery file and add nothing to the recent designs of the user's sessions.
  void SetRemembering(bool on) { remembering_ = on; }

  // How a failure reaches the user; a warning box unless a test replaces it.
  std::function<void(const QString& title, const QString& text)> Tell;

 private:
  void AddToRecent(const QString& path);
  void FillRecent();
  void OnDesignChanged();
  bool Apply(const Design& design);
  void Open();
  void Save();
  void SaveAs();
  void Import();
  void Export();
  int ChooseSlot(const QString& title);

  MainWindow& window_;
  QMenu* recent_ = nullptr;
  QTimer recoveryLater_;
  bool recoveryDue_ = false;
  bool remembering_ = true;
  QString current_;
};

// Asks where to save a design, offering the extension the desktop knows designs by;
// empty when the user cancels.
QString ChooseDesignToSave(QWidget* parent, const QString& title, const QString& suggested);

// Writes bytes whole or not at all (a temporary file renamed over the old one).
// Returns an empty string, or the reason it failed.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace fnav::qt
