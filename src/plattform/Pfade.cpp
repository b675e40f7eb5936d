#include "plattform/Pfade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {
QString GesetzterPfad;
std::atomic<quint64> Aufloesungen{0};

QString MitSchraegstrich(QString p) {
  p.replace('\\', '/');
  if (!p.endsWith('/')) p += '/';
  return p;
}
} // namespace

QString ProgrammPfad() {
  if (!GesetzterPfad.isEmpty()) return GesetzterPfad;
  const QString env = qEnvironmentVariable("KALVATRON_PROGRAMMPFAD");
  if (!env.isEmpty()) return MitSchraegstrich(env);
  if (QCoreApplication::instance()) return MitSchraegstrich(QCoreApplication::applicationDirPath());
  return MitSchraegstrich(QDir::currentPath());
}

void ProgrammPfadSetzen(const QString &Pfad) {
  GesetzterPfad = Pfad.isEmpty() ? QString() : MitSchraegstrich(Pfad);
}

quint64 PfadAufloesungen() { return Aufloesungen.load(std::memory_order_relaxed); }

QString PfadAufloesen(const QString &Pfad) {
  Aufloesungen.fetch_add(1, std::memory_order_relaxed);
  QString p = Pfad;
  p.replace('\\', '/');
  QString basis;
  if (p.startsWith('/')) {
    basis = "/";
    p = p.mid(1);
  } else {
    basis = ProgrammPfad();
    const QString pp = ProgrammPfad();
    if (p.startsWith(pp)) p = p.mid(pp.size());
  }
  const QStringList teile = p.split('/', Qt::SkipEmptyParts);
  QString aktuell = basis;
  bool vorhanden = QFileInfo(aktuell).isDir();
  for (int i = 0; i < teile.size(); ++i) {
    QString teil = teile[i];
    if (vorhanden && teil != "." && teil != "..") {
      QDir d(aktuell);
      if (!QFileInfo::exists(aktuell + teil)) {
        const QStringList eintraege = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &e : eintraege)
          if (e.compare(teil, Qt::CaseInsensitive) == 0) { teil = e; break; }
      }
    }
    aktuell += teil;
    const bool letzter = i == teile.size() - 1;
    vorhanden = vorhanden && QFileInfo(aktuell).isDir();
    if (!letzter) aktuell += '/';
  }
  if (teile.isEmpty()) return basis;
  if (Pfad.endsWith('/') || Pfad.endsWith('\\')) aktuell += '/';
  return aktuell;
}

bool IstEinfacherPfadteil(const QString &Name) {
  if (Name.trimmed().isEmpty()) return false;
  if (Name == "." || Name == "..") return false;
  for (QChar c : Name) {
    if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  return true;
}

bool OrdnerAnlegen(const QString &Pfad) {
  return QDir().mkpath(PfadAufloesen(Pfad));
}
